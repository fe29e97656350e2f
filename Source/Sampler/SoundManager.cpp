/*
 * Plays the sampled sounds of a JSON list through a fixed effect chain. Construction indexes the
 * list by group and prepares the chain; loadSelectedSoundSamples then builds one sound's samples
 * through SampleCache and swaps them into the synth. processBlock renders the synth and runs
 * delay, reverb, filter and gains in that order, resting once everything has rung out. A sound's
 * reverb settings travel from the loading side to processBlock through pendingReverb, guarded by
 * reverbLock.
 */
#include "Sampler/SoundManager.h"

#include "MusicTheory/NotesData.h"
#include "Sampler/SampleCache.h"
#include "Sampler/TonviaSamplerSound.h"
#include "Sampler/TonviaSamplerVoice.h"
#include "Utilities/Constants.h"
#include "Utilities/JsonReading.h"

#include <MusicData.h>

#include <charconv>
#include <set>

namespace Tonvia::Sampler
{
namespace
{
    constexpr int numVoices = 72;
    constexpr int fallbackUid = 41;
    constexpr double rampSeconds = 0.02;
    const std::string internalPrefix { "TONVIA3-INTERNAL-" };

    // 10^-0.6, about 0.2512.
    const float outputGain = juce::Decibels::decibelsToGain (-12.0f);

    // -100 dB: below it the tails of the effect chain count as rung out.
    constexpr float silenceLevel = 1.0e-5f;

    // The keys a sample plays: the first sample everything up to its root + 1, the last everything from the
    // running lowest key up, every other its root ± 1.
    int keyCountOf (bool isFirst, bool isLast, int root, int lowestKey)
    {
        // A first sample with root 48 takes 50 keys, 0 to 49. The next, with root 51, takes 50 to
        // 52. A last one that begins at key 95 takes 33, up to 127. The fixed three fits roots
        // that lie three semitones apart.
        if (isFirst)
            return root + 2;

        return isLast ? 128 - lowestKey : 3;
    }

    // A number of the JSON entry as an int, truncated as the list's other readers do.
    int intOf (const rapidjson::Value& value)
    {
        return value.IsNumber() ? static_cast<int> (value.GetDouble()) : 0;
    }

    std::optional<juce::Reverb::Parameters> reverbOf (const rapidjson::Value& entry)
    {
        const auto* settings = Utilities::Json::getObject (entry, "reverb");

        // An entry without a room size counts as having no reverb of its own. When it has one, the
        // other fields that are missing keep juce::Reverb's defaults.
        if (settings == nullptr || ! settings->HasMember ("roomSize"))
            return std::nullopt;

        juce::Reverb::Parameters params;
        const auto read = [settings] (const char* key, float fallback)
        { return static_cast<float> (Utilities::Json::getNumber (*settings, key, fallback)); };
        params.roomSize = read ("roomSize", params.roomSize);
        params.damping = read ("damping", params.damping);
        params.wetLevel = read ("wetLevel", params.wetLevel);
        params.dryLevel = read ("dryLevel", params.dryLevel);
        params.width = read ("width", params.width);
        params.freezeMode = read ("freezeMode", params.freezeMode);
        return params;
    }
} // namespace

SoundManager::SoundManager()
    : SoundManager (getEmbeddedSounds(), Plugin::Constants::getSamplesDirectory())
{
}

SoundManager::SoundManager (const juce::String& soundListJson, const juce::File& samplesFolder)
    : SoundManager (readSoundList (soundListJson), samplesFolder)
{
}

SoundManager::SoundManager (std::vector<ListedSound> sounds, const juce::File& samplesFolder)
    : soundList (std::move (sounds)),
      samplesDirectory (samplesFolder)
{
    filter.state->type = juce::dsp::StateVariableFilter::Parameters<float>::Type::lowPass;
    bypassGain.setRampDurationSeconds (rampSeconds);
    // Both gains start at zero, so the output stays silent until setIsBypassed (false) and the
    // echo until setDelayAmount.
    bypassGain.setGainLinear (0.0f);
    delayGain.setRampDurationSeconds (rampSeconds);
    delayGain.setGainLinear (0.0f);

    formatManager.registerBasicFormats();

    delay.setIsSynced (true);
    delay.setSyncTime (SyncedDelay::EighthDotted, SyncedDelay::Left);
    delay.setSyncTime (SyncedDelay::EighthDotted, SyncedDelay::Right);
    delay.setFeedback (50.0f);
    delay.setLowPassCutoff (10000.0f);
    delay.setWidth (100.0f);

    // Ready to render at 44100 Hz before the first preparation.
    prepareToPlay (sampleRate, 512, 2);

    recordHighestUid();
    parseSoundFolders();
}

SoundManager::~SoundManager() = default;

std::vector<SoundManager::ListedSound> SoundManager::readSoundList (const juce::String& json)
{
    namespace Json = Utilities::Json;
    std::vector<ListedSound> sounds;
    rapidjson::Document document;

    // A text that does not parse, or is not an array, gives an empty list rather than an error.
    if (! Json::parse (document, json.toStdString()) || ! document.IsArray())
        return sounds;

    for (const auto& entry : document.GetArray())
    {
        if (! entry.IsObject())
            continue;

        ListedSound sound;
        sound.id = Json::getInt (entry, "id");
        sound.name = Json::getText (entry, "name");
        sound.group = Json::getText (entry, "group");
        sound.folder = Json::getText (entry, "folder");
        sound.filename = Json::getText (entry, "filename");
        sound.extension = Json::getText (entry, "extension");

        if (const auto* params = Json::getObject (entry, "params"))
        {
            sound.attack = Json::getNumber (*params, "attack");
            sound.release = Json::getNumber (*params, "release");
            sound.gain = Json::getNumber (*params, "gain");
            sound.maxSampleLength = Json::getNumber (*params, "maxSampleLength");
            sound.crossfadeMode = static_cast<int> (Json::getNumber (*params, "crossfadeMode"));
        }

        // A note that is not text still takes its place as an empty name. The notes after it keep
        // their positions, which buildSounds counts to find their loop points.
        if (const auto* notes = Json::getArray (entry, "notes"))
            for (const auto& note : notes->GetArray())
                sound.notes.add (note.IsString() ? juce::String::fromUTF8 (note.GetString(), static_cast<int> (note.GetStringLength()))
                                                 : juce::String());

        // Without exactly two values the range stays unset, and buildSounds then returns no
        // sounds.
        if (const auto* octaves = Json::getArray (entry, "octaveRange"); octaves != nullptr && octaves->Size() == 2)
            sound.octaveRange = std::pair { intOf ((*octaves)[0]), intOf ((*octaves)[1]) };

        // A malformed loop is stored as an empty slot, again so that the later ones stay at the
        // index of their sample.
        if (const auto* loops = Json::getArray (entry, "loopPoints"))
            for (const auto& loop : loops->GetArray())
                sound.loopPoints.push_back (loop.IsArray() && loop.Size() == 3
                                                ? std::optional (std::array { intOf (loop[0]), intOf (loop[1]), intOf (loop[2]) })
                                                : std::nullopt);

        sound.reverb = reverbOf (entry);
        sounds.push_back (std::move (sound));
    }

    return sounds;
}

// Read once: every engine's sampler starts from it, and a restore builds a dozen at a time.
const std::vector<SoundManager::ListedSound>& SoundManager::getEmbeddedSounds()
{
    static const auto sounds = readSoundList (getEmbeddedSoundList());
    return sounds;
}

// With duplicate ids the first entry wins. The pointer leads into soundList, so it holds only
// while that vector is unchanged.
const SoundManager::ListedSound* SoundManager::findSound (int uid) const
{
    const auto found = std::find_if (soundList.begin(), soundList.end(), [uid] (const auto& sound) { return sound.id == uid; });
    return found != soundList.end() ? &*found : nullptr;
}

void SoundManager::recordHighestUid()
{
    // An empty list leaves this at 0, and loadSelectedSoundSamples then replaces every uid with
    // the fallback.
    highestUid = 0;

    for (const auto& sound : soundList)
        highestUid = juce::jmax (highestUid, sound.id);
}

void SoundManager::parseSoundFolders()
{
    initCategories();
    categoryOfUid.clear();
    allSounds.clear();

    for (const auto& sound : soundList)
    {
        // The index is always found, because initCategories has just collected the groups from
        // this same list. It has to run first.
        const auto index = categoryNames.indexOf (sound.group);
        categories[static_cast<size_t> (index)].emplace_back (sound.name, sound.id);
        categoryOfUid[sound.id] = index;
    }

    for (auto& category : categories)
    {
        // Each category is sorted before it is appended, so allSounds runs category by category,
        // in name order within each.
        std::sort (category.begin(), category.end());
        allSounds.insert (allSounds.end(), category.begin(), category.end());
    }
}

void SoundManager::initCategories()
{
    // The set removes duplicates and sorts, which fixes the category indices: the groups Piano,
    // Bass, Piano give Bass 0 and Piano 1.
    std::set<juce::String> names;

    for (const auto& sound : soundList)
        names.insert (sound.group);

    categoryNames.clear();

    for (const auto& name : names)
        categoryNames.add (name);

    categories.assign (names.size(), {});
}

void SoundManager::loadSelectedSoundSamples (int uid)
{
    // Only the range is checked here. A uid inside it that the list lacks stays selected but loads
    // no sounds, so the synth is left with voices and nothing to play.
    selectedUid = (uid < 1 || uid > highestUid) ? fallbackUid : uid;

    const auto* listed = findSound (selectedUid);
    auto sounds = listed != nullptr ? buildSounds (*listed) : juce::ReferenceCountedArray<juce::SynthesiserSound> {};

    juce::OwnedArray<juce::SynthesiserVoice> voices;

    // The files have been read and the voices are allocated before the swap, so the synth is not
    // kept waiting for either.
    for (int i = 0; i < numVoices; ++i)
        voices.add (new TonviaSamplerVoice());

    // Afterwards the arrays hold the old voices and sounds, freed here after the lock rather than under it.
    synth.replaceVoicesAndSounds (voices, sounds);

    // A sound without its own reverb leaves the current settings alone. If two loads come before
    // the next block, the later one's reverb replaces the earlier.
    if (listed != nullptr && listed->reverb.has_value())
    {
        const juce::SpinLock::ScopedLockType lock (reverbLock);
        pendingReverb = listed->reverb;
    }
}

// Walks the octaves and the notes within each, laying the key ranges end to end from key 0;
// lowestKey is the next free key. A sample that is missing or unreadable leaves its keys silent
// and does not shift those of the others.
juce::ReferenceCountedArray<juce::SynthesiserSound> SoundManager::buildSounds (const ListedSound& listed)
{
    juce::ReferenceCountedArray<juce::SynthesiserSound> sounds;
    const auto folder = samplesDirectory.getChildFile (listed.folder);
    const auto& notes = listed.notes;

    if (! listed.octaveRange.has_value())
        return sounds;

    const auto [lowOctave, highOctave] = *listed.octaveRange;
    const auto& catalogue = MusicTheory::NotesData::get();
    int lowestKey = 0;
    int sampleIndex = 0;

    for (int octave = lowOctave; octave <= highOctave; ++octave)
    {
        for (int n = 0; n < notes.size(); ++n, ++sampleIndex)
        {
            const auto& noteName = notes[n];
            const auto note = catalogue.getNoteFromName (noteName);
            const auto isFirst = octave == lowOctave && n == 0;
            const auto isLast = octave == highOctave && n == notes.size() - 1;

            // An unknown note name plays nothing, but its keys are counted as if it sat where expected.
            const auto root = note != nullptr ? note->getPitch() + 12 * octave + 24 : lowestKey + 1;
            // For a note of pitch 9 in octave 1 the root is 9 + 12 + 24 = 45.
            const auto keyCount = keyCountOf (isFirst, isLast, root, lowestKey);
            juce::BigInteger keys;
            // The clamps keep the range within keys 0 to 127: a lowest key of 126 with a count of
            // 3 sets only 126 and 127.
            keys.setRange (juce::jlimit (0, 128, lowestKey), juce::jlimit (0, 128 - juce::jlimit (0, 128, lowestKey), keyCount), true);
            // This must come before the skip below, or a missing file would pull every later
            // sample down the keyboard.
            lowestKey += keyCount;

            // Nothing is put between the parts, so the listed extension has to bring its own dot.
            const auto file = folder.getChildFile (listed.filename + noteName + juce::String (octave) + listed.extension);

            if (note == nullptr || ! file.existsAsFile())
                continue;

            SampleSettings settings;
            settings.maxSampleLength = listed.maxSampleLength;
            settings.crossfadeMode = listed.crossfadeMode;

            // The index runs on across octaves and counts skipped samples too: with four notes per
            // octave, the third note of the second octave has index 6. Samples past the end of the
            // loop list do not loop.
            if (const auto index = static_cast<size_t> (sampleIndex); index < listed.loopPoints.size() && listed.loopPoints[index].has_value())
            {
                const auto& [loopStart, loopEnd, crossfadeLength] = *listed.loopPoints[index];
                settings.loopStart = loopStart;
                settings.loopEnd = loopEnd;
                settings.crossfadeLength = crossfadeLength;
            }
            // The loader runs only when the cache has no live entry, and before getOrLoad returns,
            // so capturing locals by reference is sound. It returns null for a file that cannot be
            // read, which then adds no sound.
            auto data = SampleCache::getInstance().getOrLoad (file, settings, [&]() -> std::shared_ptr<const SampleData>
            {
                const std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));

                if (reader == nullptr)
                {
                    juce::Logger::writeToLog ("SoundManager::Reader Creation Failed: " + folder.getFullPathName() + " "
                                              + file.getFileName());
                    return nullptr;
                }

                auto read = SampleData::read (*reader, settings);

                if (read == nullptr)
                    juce::Logger::writeToLog ("SoundManager::Empty Sample Skipped: " + folder.getFullPathName() + " "
                                              + file.getFileName());

                return read;
            });

            if (data != nullptr)
                sounds.add (new TonviaSamplerSound (noteName + juce::String (octave), std::move (data), keys, root, listed.attack,
                                                    listed.release, static_cast<float> (listed.gain)));
        }
    }

    return sounds;
}

// Resizes buffers that processBlock uses without a lock, so the two must not run at the same time.
void SoundManager::prepareToPlay (double newSampleRate, int blockSize, int numChannels)
{
    sampleRate = static_cast<float> (newSampleRate);
    synth.setCurrentPlaybackSampleRate (newSampleRate);
    reverb.setSampleRate (sampleRate); // as wake() does, so that it finds the sizes unchanged

    // At least one channel and one frame are prepared even for a size of zero. processDelay
    // advances by the size of delayBuffer, and a step of 0 would never reach the end of a block.
    const juce::dsp::ProcessSpec spec { newSampleRate, static_cast<juce::uint32> (juce::jmax (1, blockSize)),
                                        static_cast<juce::uint32> (juce::jmax (1, numChannels)) };
    filter.prepare (spec);
    filter.reset();
    bypassGain.prepare (spec);
    delayGain.prepare (spec);
    delayBuffer.setSize (static_cast<int> (spec.numChannels), static_cast<int> (spec.maximumBlockSize));
    delay.initialize (spec);

    // Preparing empties the delay lines, the reverb and the filter.
    idle = ! synth.isAnyVoiceActive();
    // With no voice active the count starts full, so the chain rests from the first block;
    // otherwise the silence is counted from zero.
    silentSamples = idle ? getTailSamples() : 0;
}

void SoundManager::setPlayhead (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    delay.setPlayhead (position);
}

// Runs the chain in place on the buffer. Resting saves the effects' work, and with no MIDI the
// synth's as well, since no voice is active and none can start.
void SoundManager::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = juce::jmin (buffer.getNumChannels(), delayBuffer.getNumChannels());

    if (numSamples == 0 || numChannels == 0)
        return;

    applyPendingReverb();

    if (! idle || ! midi.isEmpty())
        synth.renderNextBlock (buffer, midi, 0, numSamples);

    if (idle)
    {
        // MIDI that starts no voice, a controller or a clock, leaves the chain resting.
        if (! synth.isAnyVoiceActive() && buffer.getMagnitude (0, numSamples) == 0.0f)
            return;

        wake();
    }

    const auto echoLevel = processDelay (buffer);

    if (buffer.getNumChannels() > 1)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    else
        reverb.processMono (buffer.getWritePointer (0), numSamples);

    auto block = juce::dsp::AudioBlock<float> (buffer);
    // The filter was prepared for as many channels as delayBuffer has. Further channels of a wider
    // buffer pass unfiltered, though the gains below still apply to them.
    auto filtered = block.getSubsetChannelBlock (0, juce::jmin (block.getNumChannels(), static_cast<size_t> (delayBuffer.getNumChannels())));
    // A new sample rate reaches the cutoff here, as prepareToPlay changes the rate without setting
    // the filter.
    updateFilter();
    filter.process (juce::dsp::ProcessContextReplacing<float> (filtered));
    // Measured before the output gain and the bypass fade; otherwise a bypassed chain whose tail
    // still rings would count as silent.
    updateIdle (echoLevel, buffer.getMagnitude (0, numSamples), numSamples);

    buffer.applyGain (outputGain);
    bypassGain.process (juce::dsp::ProcessContextReplacing<float> (block));
}

float SoundManager::processDelay (juce::AudioBuffer<float>& buffer)
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), delayBuffer.getNumChannels());
    const auto capacity = delayBuffer.getNumSamples();
    auto echoLevel = 0.0f;

    // A block longer than the prepared size is echoed in pieces, so the copy never reallocates.
    for (int start = 0; start < buffer.getNumSamples(); start += capacity)
    {
        // Prepared for 512 frames, a block of 1200 is handled as 512, 512 and 176.
        const auto length = juce::jmin (capacity, buffer.getNumSamples() - start);
        // This buffer refers to delayBuffer's memory and owns no samples of its own.
        juce::AudioBuffer<float> wet (delayBuffer.getArrayOfWritePointers(), numChannels, 0, length);

        for (int channel = 0; channel < numChannels; ++channel)
            wet.copyFrom (channel, 0, buffer, channel, start, length);

        delay.processBuffer (wet);
        echoLevel = juce::jmax (echoLevel, wet.getMagnitude (0, length));
        auto wetBlock = juce::dsp::AudioBlock<float> (wet);
        // Only the wet copy is scaled. The dry signal stays in the buffer at full level and the
        // echo is added to it.
        delayGain.process (juce::dsp::ProcessContextReplacing<float> (wetBlock));

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.addFrom (channel, start, wet, channel, 0, length);
    }

    // Measured before the delay's level, which may hide an echo that is still circulating.
    return echoLevel;
}

void SoundManager::updateIdle (float echoLevel, float outputLevel, int numSamples)
{
    // The silence has to be unbroken: one block above the level, or one active voice, starts the
    // count again.
    if (echoLevel > silenceLevel || outputLevel > silenceLevel || synth.isAnyVoiceActive())
    {
        silentSamples = 0;
        idle = false;
        return;
    }

    // Once nothing above the level has entered the delay for as long as it holds, no echo can return.
    const auto tail = getTailSamples();
    // With a tail of 96000 samples and blocks of 512, the 188th silent block brings the count to
    // its cap of 96000 and the chain goes idle.
    silentSamples = juce::jmin (tail, silentSamples + numSamples);
    idle = silentSamples >= tail;
}

void SoundManager::wake()
{
    // The ramps and the reverb's smoothing would have reached their targets in the silence; with the
    // sizes unchanged the reverb only clears what is left of its rung-out tail.
    bypassGain.reset();
    delayGain.reset();
    reverb.setSampleRate (sampleRate);
    idle = false;
}

int SoundManager::getTailSamples() const noexcept
{
    // The longer side decides, so that neither channel can still hold an echo when the chain goes
    // idle.
    return juce::jmax (delay.getCapacity (SyncedDelay::Left), delay.getCapacity (SyncedDelay::Right));
}

void SoundManager::applyPendingReverb()
{
    // The audio callback does not wait. If a load holds the lock, the settings stay pending and a
    // later block picks them up.
    const juce::SpinLock::ScopedTryLockType lock (reverbLock);

    if (lock.isLocked() && pendingReverb.has_value())
    {
        reverb.setParameters (*pendingReverb);
        pendingReverb.reset();
    }
}

void SoundManager::setReverbAmount (float percent)
{
    // Starting from the current settings keeps the room size, damping and width. An amount of 30
    // gives 0.3 wet and 0.7 dry; a sound's own reverb applied afterwards replaces both.
    auto params = reverb.getParameters();
    params.wetLevel = percent / 100.0f;
    params.dryLevel = 1.0f - params.wetLevel;
    reverb.setParameters (params);
}

void SoundManager::setDelayAmount (float percent)
{
    // The new level is reached over the ramp of 20 ms, so a change does not click.
    delayGain.setGainLinear (percent / 100.0f);
}

void SoundManager::setFilterFreq (float hz)
{
    // A frequency outside the open range from 0 to half the sample rate is ignored and the
    // previous one stays. At 44100 Hz that means anything from 22050 up.
    if (hz <= 0.0f || hz >= 0.5f * sampleRate)
        return;

    filterFrequency = hz;
    updateFilter();
}

void SoundManager::updateFilter()
{
    // The cap matters when the rate drops after the frequency was accepted: 30000 Hz set at 96000
    // Hz becomes 23520 Hz at 48000. A resonance of 1 / sqrt 2 gives a flat passband with no peak
    // at the cutoff.
    filter.state->setCutOffFrequency (sampleRate, juce::jmin (0.49f * sampleRate, filterFrequency),
                                      1.0f / juce::MathConstants<float>::sqrt2);
}

void SoundManager::setIsBypassed (bool shouldBeBypassed)
{
    // Bypassing fades the output to silence and does not stop the chain, so voices and tails go on
    // underneath.
    bypassGain.setGainLinear (shouldBeBypassed ? 0.0f : 1.0f);
}

SoundManager::SoundList SoundManager::getCategory (int index) const
{
    return juce::isPositiveAndBelow (index, static_cast<int> (categories.size())) ? categories[static_cast<size_t> (index)]
                                                                                    : SoundList {};
}

int SoundManager::getCategoryForSoundUid (int uid) const
{
    const auto found = categoryOfUid.find (uid);
    // An unknown uid gives -1, for which getCategory returns an empty list.
    return found != categoryOfUid.end() ? found->second : -1;
}

juce::String SoundManager::getNameForUid (int uid) const
{
    const auto* listed = findSound (uid);
    return listed != nullptr ? listed->name : juce::String();
}

std::string SoundManager::getIdStrForInternalUid (int uid)
{
    return internalPrefix + std::to_string (uid);
}

bool SoundManager::isInternalUidStr (const std::string& idStr)
{
    // The prefix counts wherever it occurs, not just at the start.
    return idStr.find (internalPrefix) != std::string::npos;
}

int SoundManager::getUidFromInternalUidStr (const std::string& idStr)
{
    // This check also ensures that the text is at least as long as the prefix, so the pointer
    // below cannot pass its end.
    if (! isInternalUidStr (idStr))
        return 0;

    // The prefix is read from where it usually stands, the start of the text.
    const auto* first = idStr.data() + internalPrefix.size();
    int uid = 0;

    // Reading stops at the first character that is not a digit, so 41 followed by letters still
    // gives 41. Text with no number there, or one too large for an int, gives 0, which
    // loadSelectedSoundSamples turns into the fallback.
    if (const auto [end, error] = std::from_chars (first, idStr.data() + idStr.size(), uid); error != std::errc())
        return 0;

    return uid;
}

juce::String SoundManager::getEmbeddedSoundList()
{
    return juce::String::fromUTF8 (Assets::MusicData::sounds_json, Assets::MusicData::sounds_jsonSize);
}
} // namespace Tonvia::Sampler
