/*
 * Tests the sound manager from its sound list to its audio output. The first tests read the list
 * and load sounds from the fixture library, checking which keys each sample covers and what
 * happens with unknown uids and unreadable files. Later ones play notes, either through the
 * synthesiser alone to measure voices and envelopes, or through processBlock to measure the
 * filter, echo, reverb and output gain together. The rest cover allocation in the audio block, the
 * idle state after the tails, loading during rendering and malformed lists. Levels are compared
 * with 0.2512, the output gain of -12 dB.
 */
#include "Sampler/SoundManager.h"

#include "Sampler/TonviaSamplerSound.h"
#include "Sampler/TonviaSamplerVoice.h"
#include "SamplerTestFixture.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

namespace Tonvia::Sampler
{
namespace
{
using namespace Fixture;

struct KeyRange
{
    juce::String name;
    int lowest;
    int highest;
    int root;
};

// Only the two ends of the key set are reported, so a hole between them would not show here. An
// empty set gives -1 for both ends.
KeyRange rangeOf (const TonviaSamplerSound& sound)
{
    return { sound.getName(), sound.getKeys().findNextSetBit (0), sound.getKeys().getHighestBit(), sound.getMidiRootNote() };
}

const TonviaSamplerSound* soundNamed (juce::Synthesiser& synth, const juce::String& name)
{
    for (auto* sound : getSounds (synth))
        if (sound->getName() == name)
            return sound;

    return nullptr;
}

// Renders the synthesiser alone (no effects) into a cleared buffer.
juce::AudioBuffer<float> renderSynth (juce::Synthesiser& synth, int numSamples, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // The synthesiser adds its voices to what the buffer already holds, and a new AudioBuffer is
    // not zeroed.
    buffer.clear();
    juce::MidiBuffer none;
    synth.renderNextBlock (buffer, none, 0, numSamples);
    return buffer;
}

// Frames until the voice stops sounding, rendered in blocks of 64.
int framesUntilSilent (juce::Synthesiser& synth, const juce::SynthesiserVoice& voice, int limit)
{
    int frames = 0;

    // The limit is tested only between groups of 64, so a voice that never ends returns slightly
    // more than the limit: 100032 for a limit of 100000.
    while (voice.isVoiceActive() && frames < limit)
    {
        juce::AudioBuffer<float> buffer (2, 1);

        // Each render call covers a single frame, which makes the count exact to the frame; the 64
        // only sets how often the outer loop and its buffer come round.
        for (int i = 0; i < 64 && voice.isVoiceActive(); ++i, ++frames)
        {
            buffer.clear();
            juce::MidiBuffer none;
            synth.renderNextBlock (buffer, none, 0, 1);
        }
    }

    return frames;
}

// A manager over the fixture, prepared, with sound 41 loaded.
std::unique_ptr<SoundManager> makeLoadedManager (double sampleRate)
{
    auto manager = makeManager();
    manager->prepareToPlay (sampleRate, 512, 2);
    manager->loadSelectedSoundSamples (41);
    return manager;
}

// The same, with the reverb dry at unity and no echo.
std::unique_ptr<SoundManager> makeDryManager (double sampleRate)
{
    auto manager = makeLoadedManager (sampleRate);
    juce::Reverb::Parameters dry;
    dry.wetLevel = 0.0f;
    dry.dryLevel = 0.5f; // the framework's reverb doubles its dry level
    manager->getReverb().setParameters (dry);
    manager->setIsBypassed (false);
    return manager;
}

// Input samples pass through the manager's effects along with the voices, so a constant level
// measures the gain of the chain without playing a note.
juce::AudioBuffer<float> processConstant (SoundManager& manager, float level, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), level, numSamples);

    juce::MidiBuffer none;
    manager.processBlock (buffer, none);
    return buffer;
}
} // namespace

TEST (SoundManager, EmbeddedListHasTheFiftySoundsInSixCategories)
{
    SoundManager manager;
    EXPECT_EQ (manager.getSounds().size(), 50u);
    // The highest uid is above the number of sounds, so uids have gaps and cannot serve as
    // indices.
    EXPECT_EQ (manager.getHighestUid(), 66);
    EXPECT_EQ (manager.getCategoryNames(), juce::StringArray ({ "Bass", "Guitar", "Hybrid", "Orchestra", "Piano", "Synth" }));

    // The sizes add up to the 50 sounds of the list, so every sound is in exactly one category.
    const std::vector<std::pair<int, size_t>> sizes { { 0, 10 }, { 1, 6 }, { 2, 3 }, { 3, 5 }, { 4, 6 }, { 5, 20 } };

    for (const auto& [index, size] : sizes)
        EXPECT_EQ (manager.getCategory (index).size(), size) << index;

    EXPECT_EQ (manager.getNameForUid (41), "Felt Piano");
    EXPECT_EQ (manager.getCategoryForSoundUid (41), 4);
    EXPECT_EQ (manager.getCategory (4).front(), (SoundManager::SoundEntry { "Digital Piano", 25 }));
    EXPECT_EQ (manager.getSounds().front(), (SoundManager::SoundEntry { "808 Bass", 63 }));
}

TEST (SoundManager, CategoriesAreSortedByNameThenUidAndJoinedInOrder)
{
    const auto manager = makeManager();
    EXPECT_EQ (manager->getCategoryNames(), juce::StringArray ({ "Guitar", "Piano", "Synth" }));
    EXPECT_EQ (manager->getCategory (1), (SoundManager::SoundList { { "Felt Piano", 41 }, { "Grand Piano", 33 } }));
    // The joined list follows the category order first, which is why Dusty Nostalgia in Synth
    // comes after Grand Piano.
    EXPECT_EQ (manager->getSounds(), (SoundManager::SoundList { { "Electric Guitar", 59 }, { "Felt Piano", 41 },
                                                                { "Grand Piano", 33 }, { "Dusty Nostalgia", 11 } }));
    // An index past either end gives an empty list, and an unlisted uid gives an empty name.
    EXPECT_TRUE (manager->getCategory (3).empty());
    EXPECT_TRUE (manager->getCategory (-1).empty());
    EXPECT_EQ (manager->getCategoryForSoundUid (11), 2);
    EXPECT_EQ (manager->getNameForUid (15), juce::String());
    EXPECT_EQ (manager->getSelectedUid(), 0);
    EXPECT_EQ (manager->getSynth().getNumSounds(), 0);
}

TEST (SoundManager, EverySampleCoversItsRootAndTheKeysAroundItWithoutGapOrOverlap)
{
    const auto manager = makeManager();
    manager->loadSelectedSoundSamples (41);
    const auto sounds = getSounds (manager->getSynth());
    // Six octaves with the notes C, D#, F# and A make 24 samples.
    ASSERT_EQ (sounds.size(), 24u);

    // A root is 12 * (octave + 2) plus the semitone of the note, so C3 is 60 and A5 is 84 + 9 =
    // 93. Roots lie three keys apart and each sample takes one key on either side, while the first
    // also reaches down to key 0 and the last up to 127.
    const std::vector<KeyRange> expected { { "C0", 0, 25, 24 }, { "D#0", 26, 28, 27 }, { "F#0", 29, 31, 30 },
                                           { "C3", 59, 61, 60 }, { "A5", 92, 127, 93 } };

    for (const auto& range : expected)
    {
        SCOPED_TRACE (range.name);
        const auto* sound = soundNamed (manager->getSynth(), range.name);
        ASSERT_NE (sound, nullptr);
        const auto actual = rangeOf (*sound);
        EXPECT_EQ (actual.lowest, range.lowest);
        EXPECT_EQ (actual.highest, range.highest);
        EXPECT_EQ (actual.root, range.root);
    }

    // The ranges above are spot checks; this proves for each MIDI key that exactly one sound
    // answers, so a note cannot start two voices or none.
    for (int key = 0; key < 128; ++key)
        EXPECT_EQ (std::count_if (sounds.begin(), sounds.end(), [key] (auto* s) { return s->appliesToNote (key); }), 1) << key;
}

TEST (SoundManager, UnknownNoteNamesAreSkippedWithTheirKeys)
{
    auto entry = dustyNostalgia().toListEntry();
    // H replaces D#, so each of the two octaves loses one of its four samples and six remain.
    entry.getDynamicObject()->setProperty ("notes", juce::Array<juce::var> { "C", "H", "F#", "A" });
    SoundManager manager (Tonvia::Test::toSoundListJson ({ entry }), getSamplesDirectory());
    manager.loadSelectedSoundSamples (11);

    ASSERT_EQ (manager.getSynth().getNumSounds(), 6);
    const auto* sharp = soundNamed (manager.getSynth(), "F#2");
    ASSERT_NE (sharp, nullptr);
    // F#2 has root 54 and still begins at 53, and C2 with root 48 still ends at 49. Keys 50 to 52,
    // which D#2 would have covered, are not handed to the neighbours.
    EXPECT_EQ (rangeOf (*sharp).lowest, 53);
    EXPECT_EQ (rangeOf (*getSounds (manager.getSynth()).front()).highest, 49);
}

TEST (SoundManager, NoteSixtyPlaysTheC3SampleAtTheRatioOfTheRates)
{
    auto manager = makeLoadedManager (48000.0);
    auto& synth = manager->getSynth();
    synth.noteOn (1, 60, 1.0f);

    const auto voices = getActiveVoices (synth);
    ASSERT_EQ (voices.size(), 1u);
    const auto* sound = dynamic_cast<TonviaSamplerSound*> (voices.front()->getCurrentlyPlayingSound().get());
    ASSERT_NE (sound, nullptr);
    EXPECT_EQ (sound->getName(), "C3");
    // The file runs at 44100 Hz and the output at 48000 Hz, and 44100 / 48000 is 0.91875. Key 60
    // is the root of C3, so no transposition is added to that.
    EXPECT_DOUBLE_EQ (dynamic_cast<TonviaSamplerVoice*> (voices.front())->getPitchRatio(), 0.91875);

    // Past the 30 ms attack the voice plays the C3 file's level (file 12 of 24) on both sides.
    const auto output = renderSynth (synth, 4800);
    // The attack takes 1440 frames at 48 kHz, so frame 4000 is well into the sustain. The fixture
    // files differ in level, which lets the level identify the file that is playing.
    EXPECT_NEAR (output.getSample (0, 4000), Tonvia::Test::getFixtureLevel (12), 1.0e-5f);
    EXPECT_NEAR (output.getSample (1, 4000), Tonvia::Test::getFixtureLevel (12), 1.0e-5f);
}

TEST (SoundManager, OctaveMinusOneFilesAreReadWithRootTwelve)
{
    const auto manager = makeManager();
    manager->loadSelectedSoundSamples (59);
    const auto* sound = soundNamed (manager->getSynth(), "C-1");
    ASSERT_NE (sound, nullptr);
    EXPECT_EQ (sound->getMidiRootNote(), 12);
    EXPECT_EQ (sound->getSampleData().data.getNumChannels(), 2);
    // Octaves -1 and 0 with four notes each give eight sounds.
    EXPECT_EQ (manager->getSynth().getNumSounds(), 8);
}

TEST (SoundManager, UidsOutsideTheListRangeLoadFeltPianoAndUnlistedOnesNothing)
{
    // Each row holds the uid asked for, the uid then selected and the number of sounds loaded. The
    // highest uid of the fixture is 59, so 60 falls back to 41, whereas 15 lies inside the range
    // and stays selected without any sound.
    const std::vector<std::tuple<int, int, int>> cases { { 0, 41, 24 }, { 999, 41, 24 }, { 60, 41, 24 },
                                                         { 15, 15, 0 },  { 11, 11, 8 },   { 41, 41, 24 } };
    // One manager serves all rows, so the row for 15 also shows that the 24 sounds of the row
    // before it are removed.
    const auto manager = makeManager();

    for (const auto& [uid, selected, numSounds] : cases)
    {
        SCOPED_TRACE (uid);
        manager->loadSelectedSoundSamples (uid);
        EXPECT_EQ (manager->getSelectedUid(), selected);
        EXPECT_EQ (manager->getSynth().getNumSounds(), numSounds);
        EXPECT_EQ (manager->getSynth().getNumVoices(), 72);
    }
}

TEST (SoundManager, UnreadableFileIsLoggedAndMissingFileSkippedSilently)
{
    const auto manager = makeManager();
    // The capture has to be in place before loading, which is when the log line is written.
    ScopedLogCapture log;
    manager->loadSelectedSoundSamples (33);

    const auto folder = getSamplesDirectory().getChildFile ("GrandPiano");
    // The exact comparison with a single line also shows that the absent D#3 file logs nothing.
    EXPECT_EQ (log.lines, juce::StringArray ("SoundManager::Reader Creation Failed: " + folder.getFullPathName()
                                             + " GrandPiano-F#3.flac"));

    // The keys of the two files that did not load stay silent; the others keep their ranges.
    auto& synth = manager->getSynth();
    ASSERT_EQ (synth.getNumSounds(), 2);
    // C3 ends at 61 and A3 starts at 68, which leaves 62 to 67 without a sound.
    EXPECT_EQ (rangeOf (*getSounds (synth)[0]).highest, 61);
    EXPECT_EQ (rangeOf (*getSounds (synth)[1]).lowest, 68);
}

TEST (SoundManager, LoopedNotesSoundUntilReleasedAndUnloopedOnesEndWithTheirSample)
{
    // Sound 11 loops, sound 33's C3 (4410 frames at the output rate) does not.
    for (const auto& [uid, stillSounding] : { std::pair { 11, true }, std::pair { 33, false } })
    {
        SCOPED_TRACE (uid);
        auto manager = makeManager();
        manager->loadSelectedSoundSamples (uid);
        auto& synth = manager->getSynth();
        synth.noteOn (1, 60, 1.0f);
        (void) renderSynth (synth, 4500);
        // The 4500 frames rendered go 90 past the end of the unlooped C3, while no note-off is
        // sent, so only the loop can keep a voice active.
        EXPECT_EQ (getActiveVoices (synth).size(), stillSounding ? 1u : 0u);
    }
}

TEST (SoundManager, ReleaseTimesCountAtTheOutputRateAndHalveOnRetrigger)
{
    auto manager = makeLoadedManager (48000.0);
    auto& synth = manager->getSynth();

    // A 0.75 s release at 48 kHz lasts 36000 frames.
    synth.noteOn (1, 60, 1.0f);
    (void) renderSynth (synth, 4800);
    const auto* first = getActiveVoices (synth).front();
    // The last argument allows a tail; with false the voice would stop at once and there would be
    // no release to measure.
    synth.noteOff (1, 60, 0.0f, true);
    // The voice has used about 37500 of its 66150 file frames when the release ends, so it is the
    // envelope and not the end of the sample that stops it.
    EXPECT_NEAR (framesUntilSilent (synth, *first, 100000), 36000, 4);

    // Retriggering releases the sounding voice in half that while the new one starts.
    synth.noteOn (1, 60, 1.0f);
    (void) renderSynth (synth, 4800);
    // The old voice has to be picked out now, while it is the only active one.
    const auto* old = getActiveVoices (synth).front();
    synth.noteOn (1, 60, 1.0f);
    const auto voices = getActiveVoices (synth);
    ASSERT_EQ (voices.size(), 2u);
    EXPECT_NEAR (framesUntilSilent (synth, *old, 100000), 18000, 4);
    // The retriggered note is still held, so one voice remains after the old one has faded.
    EXPECT_EQ (getActiveVoices (synth).size(), 1u);
}

TEST (SoundManager, OutputGainIsMinusTwelveDecibelsAndBypassRampsOverTwentyMilliseconds)
{
    auto manager = makeDryManager (48000.0);
    (void) processConstant (*manager, 1.0f, 48000); // settles the ramps and the filter

    // The gain is 10^(-12 / 20), about 0.2512, for an input of 1.
    auto steady = processConstant (*manager, 1.0f, 512);
    EXPECT_NEAR (steady.getSample (0, 100), 0.2512f, 1.0e-4f);

    // Bypass fades out over 960 samples, then back in over as many.
    for (const auto& [bypassed, from, to] : { std::tuple { true, 0.2512f, 0.0f }, std::tuple { false, 0.0f, 0.2512f } })
    {
        SCOPED_TRACE (bypassed);
        manager->setIsBypassed (bypassed);
        const auto ramp = processConstant (*manager, 1.0f, 1024);
        // At frame 480 of 960 the ramp is halfway, about 0.1256 in both directions.
        EXPECT_NEAR (ramp.getSample (0, 480), (from + to) * 0.5f, 2.0e-3f);
        // Two frames before the end the target must not be reached yet, which catches a ramp that
        // is too short.
        EXPECT_GT (std::abs (ramp.getSample (0, 958) - to), 1.0e-5f);
        EXPECT_NEAR (ramp.getSample (1, 960), to, 1.0e-4f);
        EXPECT_NEAR (ramp.getSample (1, 1023), to, 1.0e-4f);
    }
}

TEST (SoundManager, FilterFrequencyOutsideTheRateIsIgnored)
{
    const auto levelOfTone = [] (SoundManager& manager, double sampleRate)
    {
        juce::AudioBuffer<float> buffer (2, 8192);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, std::sin (juce::MathConstants<float>::twoPi * 12000.0f * static_cast<float> (i / sampleRate)));

        juce::MidiBuffer none;
        manager.processBlock (buffer, none);
        // Only the second half is measured, so the ramps and the filter have settled. Dividing by
        // 0.2512 removes the output gain, and a sine of amplitude 1 that passes unchanged then
        // gives about 0.707, hence the limit of 0.6 below.
        return buffer.getRMSLevel (0, 4096, 4096) / 0.2512f;
    };

    // 30000 Hz at 48 kHz is ignored: a 12 kHz tone stays cut by the 1 kHz filter.
    auto at48k = makeDryManager (48000.0);
    // Setting 1000 Hz first makes the outcome audible. 30000 lies above half the rate, 24000, and
    // must leave the 1000 in force, while 20000 lies below the 22050 of the second manager and
    // replaces it.
    at48k->setFilterFreq (1000.0f);
    at48k->setFilterFreq (30000.0f);
    EXPECT_LT (levelOfTone (*at48k, 48000.0), 0.05f);

    // 20000 Hz at 44.1 kHz is accepted: the tone passes.
    auto at44k = makeDryManager (44100.0);
    at44k->setFilterFreq (1000.0f);
    at44k->setFilterFreq (20000.0f);
    EXPECT_GT (levelOfTone (*at44k, 44100.0), 0.6f);
}

TEST (SoundManager, InternalIdStrings)
{
    EXPECT_EQ (SoundManager::getIdStrForInternalUid (41), "TONVIA3-INTERNAL-41");

    // Digits are read up to the first other character, so 12abc gives 12. No digits, a number too
    // large for an int or a prefix that is not at the very start gives 0.
    const std::vector<std::pair<std::string, int>> uids {
        { "TONVIA3-INTERNAL-41", 41 }, { "abc", 0 },  { "TONVIA3-INTERNAL-", 0 },       { "TONVIA3-INTERNAL-x", 0 },
        { "TONVIA3-INTERNAL-99999999999", 0 },         { "TONVIA3-INTERNAL-12abc", 12 }, { "x-TONVIA3-INTERNAL-5", 0 },
    };

    for (const auto& [text, uid] : uids)
        EXPECT_EQ (SoundManager::getUidFromInternalUidStr (text), uid) << text;

    // This check accepts the prefix anywhere in the text, so it can be true for a string whose uid
    // reads as 0. The closing hyphen is part of the prefix.
    EXPECT_TRUE (SoundManager::isInternalUidStr ("x-TONVIA3-INTERNAL-5"));
    EXPECT_FALSE (SoundManager::isInternalUidStr ("TONVIA3-INTERNAL"));

    // An overflowing uid becomes 0, which loads the fallback sound.
    const auto manager = makeManager();
    manager->loadSelectedSoundSamples (SoundManager::getUidFromInternalUidStr ("TONVIA3-INTERNAL-99999999999"));
    EXPECT_EQ (manager->getSelectedUid(), 41);
}

TEST (SoundManager, BlockAllocatesNothingWithNotesDelayReverbAndLongerBlocks)
{
    auto manager = makeLoadedManager (48000.0);
    manager->setIsBypassed (false);
    manager->setDelayAmount (50.0f);
    manager->setReverbAmount (30.0f);

    juce::MidiBuffer chord;

    for (const auto note : { 48, 52, 55, 59, 62, 65, 69, 72 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 10);

    juce::MidiBuffer none;
    // The buffers and the events allocate when they are built, so they must exist before the
    // counter starts.
    juce::AudioBuffer<float> buffer (2, 2048);
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (96.0);

    const Tonvia::Test::ScopedAllocationCounter counter;

    // The blocks of 2048 exceed the 512 given to prepareToPlay. The second 512 sends the chord
    // again while its first notes are still held, so retriggering is counted too.
    for (const auto numSamples : { 512, 2048, 100, 512 })
    {
        // The block only refers to the memory of the buffer and allocates no samples.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, numSamples);
        block.clear();
        manager->setPlayhead (position);
        manager->processBlock (block, numSamples == 512 ? chord : none);
    }

    EXPECT_EQ (counter.getCounts().total(), 0u);
    // Shows that the blocks really rendered notes, without which a count of zero would prove
    // nothing.
    EXPECT_GT (buffer.getMagnitude (0, 0, 100), 0.0f);
}

TEST (SoundManager, ChordAtOneHundredAndTwentyBpmEchoesAfter375Milliseconds)
{
    auto manager = makeDryManager (48000.0);
    manager->setDelayAmount (100.0f);

    // Short notes, so that the echo stands alone.
    for (auto* sound : getSounds (manager->getSynth()))
        sound->setEnvelopeParameters ({ 0.0f, 0.1f, 1.0f, 0.001f });

    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (120.0);
    juce::MidiBuffer chord;

    for (const auto note : { 48, 52, 55, 59, 62, 65, 69, 72 })
    {
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
        chord.addEvent (juce::MidiMessage::noteOff (1, note), 2400);
    }

    juce::AudioBuffer<float> output (2, 48000);
    output.clear();

    for (int start = 0; start < output.getNumSamples(); start += 480)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, 480);
        juce::MidiBuffer midi;
        // Takes the events that fall in this block and shifts them to its start: the note-offs at
        // 2400 land in the block starting there, at offset 0.
        midi.addEvents (chord, start, 480, -start);
        manager->setPlayhead (position);
        manager->processBlock (block, midi);
    }

    // Frame 1200 is the middle of the 2400-frame notes, so the same offset into each echo can be
    // compared with it.
    const auto dry = output.getSample (0, 1200);
    ASSERT_GT (dry, 0.1f);
    // Frames 3000 to 16999 lie between the end of the notes and the first echo at 18000.
    EXPECT_LT (output.getMagnitude (0, 3000, 14000), 1.0e-3f * dry);

    const auto* left = output.getReadPointer (0);
    // At 120 BPM a dotted eighth lasts 375 ms, which is 18000 frames at 48 kHz. The search starts
    // at 3000 to skip the dry notes, and would give 48000 if no echo came.
    const auto onset = std::find_if (left + 3000, left + 48000, [dry] (float s) { return s > 0.5f * dry; }) - left;
    EXPECT_NEAR (static_cast<double> (onset), 18000.0, 3.0);
    EXPECT_NEAR (output.getSample (0, 18000 + 1200), dry, 0.01f * dry);
    // The second echo comes after another 18000 frames at half the level of the first.
    EXPECT_NEAR (output.getSample (0, 36000 + 1200), 0.5f * dry, 0.01f * dry);
}

TEST (SoundManager, TailsRingOutThenSilentBlocksAreSkippedUntilTheNextNote)
{
    constexpr int blockSize = 480;
    constexpr int blocksPerSecond = 100;
    const auto silence = 1.0e-5f * 0.2512f; // -100 dB before the output gain

    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (120.0);

    const auto makeWet = []
    {
        auto manager = makeLoadedManager (48000.0);
        manager->setIsBypassed (false);
        manager->setDelayAmount (50.0f);
        manager->setReverbAmount (30.0f);
        return manager;
    };

    const auto render = [&position] (SoundManager& manager, const juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        // processBlock takes the events by non-const reference, so it gets a copy and the caller's
        // buffers can be sent again.
        auto events = midi;
        manager.setPlayhead (position);
        manager.processBlock (buffer, events);
        return buffer;
    };

    auto manager = makeWet();
    EXPECT_TRUE (manager->isIdle()) << "nothing sounds after preparation";

    // A 50 ms note, then its 0.75 s release, the echoes and the reverb.
    juce::MidiBuffer on, off, none;
    on.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

    int lastVoiceBlock = -1, lastAudibleBlock = -1, idleBlock = -1;
    float tailAfterVoices = 0.0f;

    // A block lasts 10 ms, so the note-off in block 5 comes after 50 ms. The loop gives up after
    // 30 seconds, leaving idleBlock at -1, which fails the check below.
    for (int block = 0; block < 30 * blocksPerSecond && idleBlock < 0; ++block)
    {
        const auto level = render (*manager, block == 0 ? on : block == 5 ? off : none).getMagnitude (0, blockSize);

        if (! getActiveVoices (manager->getSynth()).empty())
            lastVoiceBlock = block;
        else if (lastVoiceBlock >= 0)
            tailAfterVoices = juce::jmax (tailAfterVoices, level);

        if (level > silence)
            lastAudibleBlock = block;

        if (manager->isIdle())
            idleBlock = block;
    }

    ASSERT_GT (lastVoiceBlock, 5);
    EXPECT_GT (tailAfterVoices, 1.0e-3f) << "the echo and the reverb sound on after the voice";
    ASSERT_GT (idleBlock, lastVoiceBlock) << "the chain rests once the tails have rung out";
    // The manager waits at least four seconds, 400 blocks, after the last audible one before it
    // rests.
    EXPECT_GE (idleBlock - lastAudibleBlock, 4 * blocksPerSecond) << "an echo could return for as long as the delay holds";

    // At rest a silent block runs nothing, a controller alone included: the buffer is not even written.
    juce::MidiBuffer controller;
    controller.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);

    for (const auto* midi : { &none, &controller })
    {
        // render clears the buffer, which sets a flag that taking a write pointer resets, so a
        // flag still set shows that processBlock did not touch the samples.
        EXPECT_TRUE (render (*manager, *midi).hasBeenCleared());
        EXPECT_TRUE (manager->isIdle());
    }

    // A note sounds at once, from its sample, as from a fresh manager.
    auto fresh = makeWet();
    (void) render (*fresh, none);
    juce::MidiBuffer late;
    late.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 100);
    const auto woken = render (*manager, late);
    const auto expected = render (*fresh, late);
    EXPECT_FALSE (manager->isIdle());
    // A silent reference would let the comparison below pass for two silent outputs.
    ASSERT_GT (expected.getMagnitude (0, 100, blockSize - 100), 1.0e-2f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (woken.getSample (channel, i), expected.getSample (channel, i), 1.0e-5f) << channel << " " << i;
}

TEST (SoundManager, LoadingWhileTheAudioThreadRenders)
{
    auto manager = makeManager();
    manager->prepareToPlay (48000.0, 256, 2);
    manager->setIsBypassed (false);
    std::atomic<bool> done { false };

    // The thread works on locals by reference, so it has to be joined before they go out of scope.
    // A note starts in every block, which keeps voices reading sample data while the main thread
    // swaps the sounds.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);

        while (! done.load())
        {
            buffer.clear();
            manager->processBlock (buffer, midi);
        }
    });

    for (const auto uid : { 41, 11, 59, 41 })
        manager->loadSelectedSoundSamples (uid);

    done = true;
    audio.join();
    // Reaching this point without a crash or a deadlock is most of the test; the uid shows that
    // the last load won.
    EXPECT_EQ (manager->getSelectedUid(), 41);
}

TEST (SoundManager, AListThatIsNotAnArrayOfObjectsListsNothingAndABrokenEntryPlaysNothing)
{
    for (const auto* text : { "", "not JSON", "{\"id\": 41}", "[1, \"two\", null]", "[{\"id\": 41" })
    {
        SoundManager manager (text, getSamplesDirectory());
        EXPECT_TRUE (manager.getSounds().empty()) << text;
        EXPECT_EQ (manager.getHighestUid(), 0) << text;
        manager.loadSelectedSoundSamples (41);
        // The highest uid is 0 here, so 41 is selected as the fallback, but it is not in the list
        // and nothing loads.
        EXPECT_EQ (manager.getSynth().getNumSounds(), 0) << text;
    }

    auto broken = dustyNostalgia().toListEntry();
    // An octave range needs two numbers. With three the sound keeps its place in the list but
    // loads no samples, and the 7 beside it is dropped because it is not an object.
    broken.getDynamicObject()->setProperty ("octaveRange", juce::Array<juce::var> { 0, 1, 2 });
    SoundManager manager (Tonvia::Test::toSoundListJson ({ broken, 7 }), getSamplesDirectory());
    EXPECT_EQ (manager.getSounds(), (SoundManager::SoundList { { "Dusty Nostalgia", 11 } }));
    manager.loadSelectedSoundSamples (11);
    EXPECT_EQ (manager.getSynth().getNumSounds(), 0);
}
} // namespace Tonvia::Sampler
