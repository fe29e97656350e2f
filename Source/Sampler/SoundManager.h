#pragma once

#include "Sampler/SyncedDelay.h"
#include "Sampler/TonviaSynthesiser.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tonvia::Sampler
{
/** The built-in instrument: the list of the built-in sounds, and one loaded sound played by a synthesiser of
    72 voices through synced delay, reverb, low-pass filter, a fixed output gain and the bypass gain.

    Construction, loading and the list queries run on the message thread; prepareToPlay() before rendering;
    setPlayhead(), processBlock() and the setters on the audio thread. The samples come from the process-wide
    sample cache, so managers that load the same sound share its audio.
*/
class SoundManager
{
public:
    /** A sound's display name and uid. */
    using SoundEntry = std::pair<juce::String, int>;
    using SoundList = std::vector<SoundEntry>;

    /** The embedded sound list over the sample library's folder. */
    SoundManager();

    /** A sound list in the embedded JSON form over a sample folder of the library's layout. */
    SoundManager (const juce::String& soundListJson, const juce::File& samplesDirectory);

    /** Frees the loaded sounds; their cache entries go with the last manager that holds them. */
    ~SoundManager();

    /** Records the largest id of the list as the highest uid. */
    void recordHighestUid();

    /** Builds the categories, their sorted sound lists, the uid map and the all-sounds list. */
    void parseSoundFolders();

    /** Rebuilds the sorted category names, each with an empty list. */
    void initCategories();

    /** Replaces the voices and sounds by 72 voices and the samples of one sound; a uid outside 1 to the
        highest uid loads 41. The files are read before the synthesiser's lock is taken.
    */
    void loadSelectedSoundSamples (int uid);

    /** Prepares the synthesiser, reverb, filter, gain ramps, the delay and its buffer. Not the audio thread. */
    void prepareToPlay (double sampleRate, int blockSize, int numChannels);

    /** Hands the host position to the delay, whose synced times follow its tempo. */
    void setPlayhead (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);

    /** Adds the synthesiser's rendering of the MIDI to the buffer and runs the effect chain over it.
        While idle, a silent block that starts no voice is left untouched. Allocates nothing.
    */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** True once no voice sounds and the echo and the output have stayed below -100 dB for as long as
        the delay can hold (every tail has rung out), and after preparation with no voice sounding.
        A note or input ends it at once. Audio thread.
    */
    bool isIdle() const noexcept { return idle; }

    /** Reverb wet level in percent; the dry level is the rest. */
    void setReverbAmount (float percent);

    /** Level of the echo in percent, reached over 20 ms. */
    void setDelayAmount (float percent);

    /** The low-pass cutoff; ignored unless 0 < hz < half the sample rate. */
    void setFilterFreq (float hz);

    /** Fades the output out (true) or in (false) over 20 ms. */
    void setIsBypassed (bool shouldBeBypassed);

    /** The synthesiser, whose loaded sounds take the playback engine's envelope. */
    TonviaSynthesiser& getSynth() noexcept { return synth; }

    /** The reverb of the effect chain. */
    juce::Reverb& getReverb() noexcept { return reverb; }

    /** Every listed sound, category by category. */
    const SoundList& getSounds() const noexcept { return allSounds; }

    /** The sorted category names. */
    const juce::StringArray& getCategoryNames() const noexcept { return categoryNames; }

    /** The sounds of a category, empty for an index outside the categories. */
    SoundList getCategory (int index) const;

    /** The category index of a listed uid, -1 for another. */
    int getCategoryForSoundUid (int uid) const;

    /** The sound's name, empty for a uid that is not listed. */
    juce::String getNameForUid (int uid) const;

    /** The uid of the loaded sound, 0 before the first load. */
    int getSelectedUid() const noexcept { return selectedUid; }

    /** The largest id of the list. */
    int getHighestUid() const noexcept { return highestUid; }

    /** The sample rate the manager renders at. */
    float getSampleRate() const noexcept { return sampleRate; }

    /** "TONVIA3-INTERNAL-" followed by the decimal uid. */
    static std::string getIdStrForInternalUid (int uid);

    /** True when the text holds "TONVIA3-INTERNAL-" anywhere. */
    static bool isInternalUidStr (const std::string& idStr);

    /** The decimal number after the text's first 17 characters, when the text holds the prefix; 0 when it
        does not, when no digits follow, or when the number does not fit an int.
    */
    static int getUidFromInternalUidStr (const std::string& idStr);

    /** The embedded sound list. */
    static juce::String getEmbeddedSoundList();

private:
    using Filter = juce::dsp::ProcessorDuplicator<juce::dsp::StateVariableFilter::Filter<float>,
                                                  juce::dsp::StateVariableFilter::Parameters<float>>;

    // One sound of the list, as its JSON entry gives it.
    struct ListedSound
    {
        int id = 0;
        juce::String name, group, folder, filename, extension;
        double attack = 0.0, release = 0.0, gain = 0.0, maxSampleLength = 0.0;
        int crossfadeMode = 0;
        juce::StringArray notes;
        std::optional<std::pair<int, int>> octaveRange;
        // Loop start, loop end and crossfade length of each sample, where the entry gives all three.
        std::vector<std::optional<std::array<int, 3>>> loopPoints;
        std::optional<juce::Reverb::Parameters> reverb;
    };

    SoundManager (std::vector<ListedSound> sounds, const juce::File& samplesDirectory);

    static std::vector<ListedSound> readSoundList (const juce::String& json);
    static const std::vector<ListedSound>& getEmbeddedSounds();
    const ListedSound* findSound (int uid) const;
    juce::ReferenceCountedArray<juce::SynthesiserSound> buildSounds (const ListedSound& sound);
    void applyPendingReverb();
    void updateFilter();
    float processDelay (juce::AudioBuffer<float>& buffer);
    void updateIdle (float echoLevel, float outputLevel, int numSamples);
    void wake();
    int getTailSamples() const noexcept;

    TonviaSynthesiser synth;
    int selectedUid = 0;
    std::vector<ListedSound> soundList;
    juce::StringArray categoryNames;
    std::vector<SoundList> categories;
    std::map<int, int> categoryOfUid;
    SoundList allSounds;
    int highestUid = 0;
    float filterFrequency = 20000.0f;
    juce::Reverb reverb;
    Filter filter;
    juce::dsp::Gain<float> bypassGain;
    juce::AudioBuffer<float> delayBuffer;
    juce::dsp::Gain<float> delayGain;
    SyncedDelay delay;
    float sampleRate = 44100.0f;
    int silentSamples = 0;
    bool idle = false;
    juce::AudioFormatManager formatManager;

    juce::File samplesDirectory;
    juce::SpinLock reverbLock;
    std::optional<juce::Reverb::Parameters> pendingReverb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundManager)
};
} // namespace Tonvia::Sampler
