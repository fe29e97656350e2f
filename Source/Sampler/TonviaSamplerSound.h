#pragma once

#include "Sampler/SampleData.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Tonvia::Sampler
{
/** One sample of a built-in sound, mapped to a range of MIDI keys, on every MIDI channel.

    The audio is shared, read-only, with every other sound made from the same file and settings; the
    envelope is this sound's own, so a playback engine may overwrite it.
*/
class TonviaSamplerSound : public juce::SynthesiserSound
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<TonviaSamplerSound>;

    /** Reads the sample from the reader (see SampleData::read); a reader with no frames gives a silent sound
        of no length.
    */
    TonviaSamplerSound (const juce::String& name, juce::AudioFormatReader& source, const juce::BigInteger& keys, int rootNote,
                        double attack, double release, double maxSampleLength, float gain, int loopStart, int loopEnd,
                        int crossfadeLength, int crossfadeMode);

    /** A sound over sample data that is already read; the data must not be empty. */
    TonviaSamplerSound (const juce::String& name, std::shared_ptr<const SampleData> data, const juce::BigInteger& keys,
                        int rootNote, double attack, double release, float gain);

    /** True for the keys the sample plays. */
    bool appliesToNote (int midiNoteNumber) override;

    /** True for every channel. */
    bool appliesToChannel (int midiChannel) override;

    /** The note name followed by the octave ("D#3"). */
    const juce::String& getName() const noexcept { return name; }

    /** The shared sample data. */
    const SampleData& getSampleData() const noexcept { return *sample; }
    const std::shared_ptr<const SampleData>& getSharedSampleData() const noexcept { return sample; }

    /** The MIDI keys the sample plays. */
    const juce::BigInteger& getKeys() const noexcept { return midiNotes; }

    /** The key at which the sample plays at its own pitch. */
    int getMidiRootNote() const noexcept { return midiRootNote; }

    /** The sound's level, applied after the envelope. */
    float getGain() const noexcept { return gain; }

    /** The envelope a note of this sound starts with: the list's attack and release, decay 0.1 s,
        sustain 1. The playback engine may overwrite it between blocks.
    */
    const juce::ADSR::Parameters& getEnvelopeParameters() const noexcept { return params; }
    void setEnvelopeParameters (const juce::ADSR::Parameters& newParams) noexcept { params = newParams; }

private:
    juce::String name;
    std::shared_ptr<const SampleData> sample;
    juce::BigInteger midiNotes;
    int midiRootNote = 0;
    float gain = 1.0f;
    juce::ADSR::Parameters params;

    JUCE_LEAK_DETECTOR (TonviaSamplerSound)
};
} // namespace Tonvia::Sampler
