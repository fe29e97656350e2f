/*
 * Runs the processor block by block against a scripted host and checks the sound, MIDI, timing and
 * real-time behaviour of its audio callback. Tests place chords as clips, set the play head,
 * render blocks and judge the output by spectrum, peak or messages. The audio buffer, MIDI buffer
 * and play head belong to the fixture and are shared by successive blocks, so what one block
 * leaves there can reach the next unless it is cleared. Sound files have to be on disk before a
 * processor is built. The last test processes on a separate thread and counts allocations and
 * locks there.
 */
#include "Support/AllocationCounter.h"
#include "Support/LockCounter.h"
#include "Support/OpenEditor.h"
#include "Support/AudioFixtures.h"
#include "Support/ProcessorFixture.h"
#include "Support/Spectrum.h"
#include "Support/TaskThread.h"
#include "Utilities/FileLocations.h"

#include <gtest/gtest.h>

using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::ProcessorFixture;

namespace
{
// Sound 41 as sines must be in place before the instance's engines load it.
struct SineSound
{
    Tonvia::Test::ScopedFixtureSound files { Tonvia::Test::builtInSineSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory() };
};

// Bases are built left to right and destroyed in reverse: the sine files exist before
// ProcessorFixture creates its processor and are released only after it is gone. Swapping the two
// would let the engines load before the files are there.
class PluginProcessorAudioTest : public ::testing::Test, public SineSound, public ProcessorFixture
{
protected:
    static constexpr double samplesPerBeat = sampleRate / 2.0; // 120 BPM

    void roll()
    {
        playHead.position.setIsPlaying (true);
        playHead.position.setPpqPosition (0.0);
        playHead.position.setTimeInSamples (0);
    }

    // Asks for three peaks, one for each note of a triad. The beat becomes the sample where the
    // analysis starts, which holds only at 120 BPM.
    std::vector<double> peaksAtBeat (const std::vector<float>& samples, double beat) const
    {
        return Tonvia::Test::findStrongestPeaks (samples.data(), static_cast<int> (samples.size()), static_cast<int> (beat * samplesPerBeat),
                                                 sampleRate, 3);
    }

    static float peakOf (const std::vector<float>& samples, size_t from, size_t to)
    {
        float peak = 0.0f;
        for (auto i = from; i < std::min (to, samples.size()); ++i)
            peak = std::max (peak, std::abs (samples[i]));
        return peak;
    }
};

TEST_F (PluginProcessorAudioTest, ARollingHostHearsTheClipsExportedPitchesFromTheirStart)
{
    ASSERT_TRUE (files.wasWritten());
    addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    // At 960 ticks a beat, 3840 ticks are four beats, so this chord begins as the first one ends,
    // and beat 4.25 below lies just inside it.
    addChord ({ 57, 60, 64 }, 3840.0, 3840.0);
    roll();

    const auto samples = render (static_cast<int> (5.0 * samplesPerBeat / blockSize));

    // The exported notes are the reference, not the keys passed to addChord, so playback and
    // export are held to the same pitches, within 15 cents.
    const auto first = exportedNotesAt (0.0), second = exportedNotesAt (3840.0);
    ASSERT_EQ (first.size(), 3u);
    ASSERT_EQ (second.size(), 3u);
    EXPECT_TRUE (Tonvia::Test::peaksMatchNotes (peaksAtBeat (samples, 1.0), first, 15.0));
    EXPECT_TRUE (Tonvia::Test::peaksMatchNotes (peaksAtBeat (samples, 4.25), second, 15.0));
    EXPECT_GT (peakOf (samples, 0, blockSize), 1.0e-3f) << "the chord sounds from the first block";
}

// A preset loaded while the host plays sounds the chords under the play head at once; a host that
// starts inside a chord still hears from the next chord on, as before.
TEST_F (PluginProcessorAudioTest, ARestoreWhileTheHostPlaysSoundsTheChordsUnderThePlayHead)
{
    // The chord lasts 16 beats, so the play head at beat 2 below is inside it, with the chord's
    // start already past.
    addChord ({ 60, 64, 67 }, 0.0, 4.0 * 3840.0);
    const auto saved = save (*processor);

    struct Row
    {
        const char* name;
        bool playingDuringRestore;
        bool sounds;
    };
    // The row's transport state covers the block before and the block after the restore; the last
    // block plays in both rows. So only the first row has a running host when the chords arrive.
    for (const auto& row : { Row { "restored while playing", true, true }, Row { "started after a stopped block", false, false } })
    {
        PluginAudioProcessor restored;
        prepare (restored);
        // Without the MIDI the engines forward, which would come back as played notes.
        const auto block = [&]
        {
            midi.clear();
            runBlock (restored);
        };
        roll();
        playHead.position.setIsPlaying (row.playingDuringRestore);
        playHead.position.setPpqPosition (2.0);
        block();
        restore (restored, saved);
        block();
        playHead.position.setIsPlaying (true);
        block();
        EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize) > 1.0e-3f, row.sounds) << row.name;
    }
}

TEST_F (PluginProcessorAudioTest, AStoppedHostHearsSilenceAndALiveNoteAt440Hertz)
{
    addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    const auto stopped = render (40);
    EXPECT_EQ (peakOf (stopped, 0, stopped.size()), 0.0f);

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);
    runBlock();
    auto samples = render (60);
    const auto peaks = Tonvia::Test::findStrongestPeaks (samples.data(), static_cast<int> (samples.size()), 0, sampleRate, 1);
    ASSERT_EQ (peaks.size(), 1u);
    // Key 69 is 440 Hz, and 15 cents allow about 3.8 Hz either way.
    EXPECT_LT (std::abs (Tonvia::Test::centsBetween (peaks[0], 440.0)), 15.0) << peaks[0];

    float left = 0.0f, right = 0.0f;
    processor->getOutputLevels (left, right);
    EXPECT_GT (left, 0.0f);
    EXPECT_GT (right, 0.0f);
}

TEST_F (PluginProcessorAudioTest, PanicSendsAllNotesOffOnEveryChannelThenOnlyTheEnginesMidi)
{
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 10);
    // Two requests before one block must merge: 16 messages are expected below, one for each MIDI
    // channel, not 32.
    processor->midiPanic();
    processor->midiPanic();
    runBlock();

    // The engines forward them, on their own channel.
    int allNotesOff = 0;
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        EXPECT_FALSE (message.isNoteOn()) << "the incoming note never reaches the host";
        if (message.isAllNotesOff())
        {
            EXPECT_EQ (metadata.samplePosition, 0);
            ++allNotesOff;
        }
    }
    EXPECT_EQ (allNotesOff, 16);

    // The buffer carries MIDI out as well as in; left uncleared, the 16 messages would go back in
    // and could pass for a second panic.
    midi.clear();
    runBlock();
    for (const auto metadata : midi)
        EXPECT_FALSE (metadata.getMessage().isAllNotesOff()) << "two requests, one panic";
}

TEST_F (PluginProcessorAudioTest, ABusyLockGivesSilenceAndNoMidi)
{
    addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    roll();
    // A few blocks run first, so that the chord is under way when the lock is taken and silence is
    // not simply the starting state.
    render (4);

    for (auto* lock : { &Tonvia::Test::ProcessorLocks::stateLock (*processor), &Tonvia::Test::ProcessorLocks::prepareLock (*processor) })
    {
        Tonvia::Test::TaskThread holder;
        // The lock is taken on a second thread because a re-entrant lock such as
        // juce::CriticalSection would let its own thread through. It is released there only after
        // processBlock has returned, so a callback that waited for it would hang the test.
        holder.run ([lock] { lock->enter(); });

        // The side-chain input would otherwise come back out.
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, blockSize);
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0);
        processor->processBlock (buffer, midi);

        EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
        EXPECT_TRUE (midi.isEmpty());
        holder.run ([lock] { lock->exit(); });
    }
}

TEST_F (PluginProcessorAudioTest, WithAMonoOutputTheSidechainChannelIsLeftAlone)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor->setBusesLayout (layout));
    prepare (*processor);
    addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    roll();

    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.5f, blockSize);
        midi.clear();
        processor->processBlock (buffer, midi);
        playHead.advance (blockSize);
        // A largest magnitude of 0.5 and a minimum of 0.5 together mean that each sample is still
        // 0.5; the magnitude alone would miss one that dropped to 0.
        ASSERT_EQ (buffer.getMagnitude (1, 0, blockSize), 0.5f) << "block " << block;
        ASSERT_EQ (buffer.findMinMax (1, 0, blockSize).getStart(), 0.5f);
    }
    EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.0f) << "the output channel sounds";

    float left = 0.0f, right = 0.0f;
    processor->getOutputLevels (left, right);
    EXPECT_EQ (left, right) << "one output channel: both levels are its level";
}

TEST_F (PluginProcessorAudioTest, TheProjectTakesOnlyAUsableHostTempoAndTimeSignature)
{
    struct Row
    {
        double bpm;
        int numerator, denominator;
    };
    // A time signature is taken whole or not at all: 3/0 must not bring in its 3, nor 0/8 its 8.
    // One processor sees all the rows, so 120 BPM and 4/4 have to survive each of them.
    const Row rows[] { { std::numeric_limits<double>::quiet_NaN(), 0, 0 }, { 0.0, -3, 4 }, { -90.0, 3, 0 },
                       { std::numeric_limits<double>::infinity(), 0, 8 } };

    for (const auto& row : rows)
    {
        playHead.position.setBpm (row.bpm);
        playHead.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { row.numerator, row.denominator });
        runBlock();

        const auto& project = processor->getProject();
        EXPECT_EQ (project.bpm.load(), 120.0) << row.bpm;
        EXPECT_EQ (project.timeSigNumerator.load(), 4) << row.numerator;
        EXPECT_EQ (project.timeSigDenominator.load(), 4) << row.denominator;
    }

    playHead.position.setBpm (96.0);
    playHead.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 6, 8 });
    runBlock();
    EXPECT_EQ (processor->getProject().bpm.load(), 96.0);
    EXPECT_EQ (processor->getProject().timeSigNumerator.load(), 6);
    EXPECT_EQ (processor->getProject().timeSigDenominator.load(), 8);
}

TEST_F (PluginProcessorAudioTest, AMidiCaptureIsTimedInTicksAtThePreparedRateAndTheHostTempo)
{
    struct Row
    {
        double sampleRate, bpm;
        std::vector<double> ticks; // of the samples 32000, 64000 and 128000
    };
    // Ticks are samples / rate x BPM / 60 x 960. At 48000 Hz, 32000 samples last 0.667 s, which at
    // 90 BPM is one beat or 960 ticks and at 150 BPM 1600; at 96000 Hz and 120 BPM they make 640.
    const Row rows[] { { 48000.0, 90.0, { 960.0, 1920.0, 3840.0 } },
                       { 48000.0, 150.0, { 1600.0, 3200.0, 6400.0 } },
                       { 96000.0, 120.0, { 640.0, 1280.0, 2560.0 } } };

    for (const auto& row : rows)
    {
        processor->prepareToPlay (row.sampleRate, blockSize);
        playHead.position.setBpm (row.bpm);

        // The pedal at sample 0 starts the recording's time there.
        const auto recording = captureMidi ({ { juce::MidiMessage::controllerEvent (1, 64, 127), 0 },
                                              { juce::MidiMessage::noteOn (1, 60, 0.8f), 32000 },
                                              { juce::MidiMessage::noteOff (1, 60), 64000 },
                                              { juce::MidiMessage::noteOn (1, 64, 0.8f), 64000 },
                                              { juce::MidiMessage::noteOff (1, 64), 128000 } });

        ASSERT_NE (recording, nullptr) << row.bpm;
        std::vector<double> times;
        for (const auto* event : *recording)
            times.push_back (event->message.getTimeStamp());

        const auto& t = row.ticks;
        // t[1] appears twice because the first note ends and the second begins at sample 64000.
        EXPECT_EQ (times, (std::vector<double> { 0.0, t[0], t[1], t[1], t[2] })) << row.sampleRate << " Hz, " << row.bpm << " BPM";
    }
}

TEST_F (PluginProcessorAudioTest, SteadyBlocksAllocateNothing)
{
    addChord ({ 60, 64, 67, 71 }, 0.0, 3840.0);
    addChord ({ 57, 60, 64, 67 }, 3840.0, 3840.0);
    roll();
    // Eight uncounted blocks come first, so memory claimed when playback starts is not charged to
    // the steady state.
    render (8);

    midi.ensureSize (4096);
    Tonvia::Test::AllocationCounts counts;
    for (int block = 0; block < 200; ++block)
    {
        // Message-thread work between blocks: parameter changes whose callbacks run in the block.
        static const char* const changed[] { "grid_size", "main_tabs", "create_mode", "rec_mode_component", "rec_modes", "detect_rec", "time_sig_den" };
        // Every third block changes one of the seven parameters. Seven is odd, so the value
        // alternates from visit to visit: grid_size gets 0 in block 0 and 1 in block 21.
        if (block % 3 == 0)
            processor->getParameterManager().setValueFloat (changed[(block / 3) % 7], static_cast<float> (block % 2), true);

        midi.clear();
        if (block % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.5f), 0);
        if (block % 5 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 72), 0);

        buffer.clear();
        // The counter starts after the test's own parameter and MIDI work and is read straight
        // after the call, so the totals cover processBlock alone.
        const Tonvia::Test::ScopedAllocationCounter counter;
        processor->processBlock (buffer, midi);
        const auto blockCounts = counter.getCounts();
        counts.allocations += blockCounts.allocations;
        counts.deallocations += blockCounts.deallocations;
        playHead.advance (blockSize);
    }

    EXPECT_EQ (counts.allocations, 0u);
    EXPECT_EQ (counts.deallocations, 0u);
}

// The default sound as the sample-library generator makes it, in place before the instance loads it.
struct RenderedSound41
{
    ~RenderedSound41() { folder.deleteRecursively(); }

    const juce::File folder = Tonvia::Utilities::FileLocations::getSamplesDirectory().getChildFile ("FeltPiano");
    // The result is kept because a member initialiser cannot end a test with an assertion; the
    // test checks it before it plays.
    const bool rendered = Tonvia::Test::renderLibrarySound (41, Tonvia::Utilities::FileLocations::getSamplesDirectory());
};

class PluginProcessorLevelTest : public ::testing::Test, public RenderedSound41, public ProcessorFixture
{
protected:
    // The loudest sample of both channels while the keys are held for two seconds and after they
    // are let go.
    float peakOfLivePlayed (const std::vector<int>& keys)
    {
        constexpr int heldBlocks = static_cast<int> (2.0 * sampleRate / blockSize), allBlocks = 2 * heldBlocks;
        float peak = 0.0f;

        for (int block = 0; block < allBlocks; ++block)
        {
            midi.clear();
            // All keys go down at the start of block 0 and come up at the start of block
            // heldBlocks, the first of the second half. The uint8 cast picks JUCE's noteOn
            // overload for velocities of 0 to 127; the float one expects 0 to 1.
            for (const auto key : keys)
                if (block == 0 || block == heldBlocks)
                    midi.addEvent (block == 0 ? juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (100))
                                              : juce::MidiMessage::noteOff (1, key),
                                   0);
            runBlock();
            peak = std::max (peak, buffer.getMagnitude (0, blockSize));
        }
        return peak;
    }
};

TEST_F (PluginProcessorLevelTest, ChordsOfTheDefaultSoundAtVelocity100PeakBelowMinusOneDecibel)
{
    ASSERT_TRUE (rendered);
    const std::vector<int> chords[] { { 60, 64, 67 }, { 60, 64, 67, 71 }, { 48, 52, 55, 60 }, { 36, 43, 48, 52 }, { 72, 76, 79, 84 } };

    for (const auto& keys : chords)
    {
        const auto peak = juce::Decibels::gainToDecibels (peakOfLivePlayed (keys));
        EXPECT_LT (peak, -1.0f) << "keys from " << keys.front();
    }
}

// A click changes a parameter on the message thread. The next block only reads it: whatever the
// listeners (the editor's pages, the key binding) and the reactions do with it happens on the
// message thread, and no such block allocates, frees or waits more than a quiet one.
TEST_F (PluginProcessorAudioTest, ABlockAfterAClickAllocatesNothingAndWaitsNoMoreThanAQuietOne)
{
    // The fixture's processor serves only to list the host's parameters; the measured instances
    // are built in the loop. An identifier found in both lists is simply tried twice.
    const auto host = processor->getParameters();
    std::vector<juce::String> changed { "main_tabs", "create_mode", "create_mod_mode", "key_fret_mode", "arrange_edit_mode",
                                        "rec_mode_component", "rec_modes", "detect_rec", "suggestOpen", "bpm", "time_sig_num",
                                        "time_sig_den", "grid_size", "show_tooltips", "show_bass_inversion", "display_chord_notes",
                                        "chord_set_lock", "fold_keys", "explore_scale_lock", "sec_scale_voicing",
                                        "globalPlayback_chordDuration", "globalPlayback_defaultVelocity", "midiInput_latch",
                                        "midiInput_chordsOnly", "bind_mode", "bind_octave", "keys_lock_chord_mute", "suggestmode",
                                        "suggestautodetect", "suggestlive" };
    for (const auto* parameter : host)
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            changed.push_back (ranged->getParameterID());

    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        // JUCE gives this type to the next processor constructed, so it is set just before the
        // instance and reset right after, or later processors would get it too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        PluginAudioProcessor instance;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        prepare (instance);
        Tonvia::Test::OpenEditor editor (instance);
        Tonvia::Test::TaskThread audioThread;
        auto& parameters = instance.getParameterManager();

        struct Counts
        {
            Tonvia::Test::AllocationCounts allocations;
            std::size_t locks = 0;
        };
        const auto block = [&]
        {
            Counts counts;
            // run has to return after the lambda has finished, since counts is a local captured by
            // reference. The counters start after the two clears, so those are left out.
            audioThread.run ([&]
                             {
                                 buffer.clear();
                                 midi.clear();
                                 const Tonvia::Test::ScopedAllocationCounter allocations;
                                 const Tonvia::Test::ScopedLockCounter locks;
                                 instance.processBlock (buffer, midi);
                                 counts = { allocations.getCounts(), locks.getCount() };
                             });
            return counts;
        };
        // Carries a change through to its end: posted messages, pending reactions, 50 ms of the
        // message loop, one block for the audio side, then whatever that block posted. Without it,
        // leftovers of one parameter could be counted against the next.
        const auto settle = [&]
        {
            Tonvia::Test::drainPostedMessages();
            Tonvia::Test::ProcessorLocks::runPendingReactions (instance);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            block();
            Tonvia::Test::drainPostedMessages();
        };

        settle();
        settle();
        // The baseline is taken once per wrapper. It must be free of allocations, while its number
        // of locks is only the figure that later blocks have to match.
        const auto quiet = block();
        ASSERT_EQ (quiet.allocations.total(), 0u);

        for (const auto& identifier : changed)
        {
            const auto& description = parameters.getParamData (identifier);
            ASSERT_EQ (description.paramID, identifier);
            const auto now = parameters.getValue (identifier);
            // Goes to the end of the range from its start, and to the start from anywhere else.
            // With a range of 0 to 1, 0 becomes 1 and 0.4 becomes 0, so the value changes whenever
            // the two ends differ.
            parameters.setValueFloat (identifier, now == description.range.start ? description.range.end : description.range.start, true);

            // No messages are pumped between the change and this block, so reactions still waiting
            // for the message thread have not run yet. Changes are not undone afterwards; later
            // parameters are tried on top of them.
            const auto counts = block();
            EXPECT_EQ (counts.allocations.allocations, 0u) << identifier << " in wrapper " << wrapper;
            EXPECT_EQ (counts.allocations.deallocations, 0u) << identifier << " in wrapper " << wrapper;
            EXPECT_EQ (counts.locks, quiet.locks) << identifier << " in wrapper " << wrapper;
            settle();
        }
    }
}
} // namespace
