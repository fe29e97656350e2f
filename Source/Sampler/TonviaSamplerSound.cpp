/*
 * Binds shared sample data to a set of keys, a root note, a gain and an envelope for the
 * synthesiser to match against incoming notes. The reader constructor delegates to the shared-data
 * one and replaces a failed read with silence, so the voice can rely on having data.
 */
#include "Sampler/TonviaSamplerSound.h"

namespace Tonvia::Sampler
{
namespace
{
    std::shared_ptr<const SampleData> readOrSilence (juce::AudioFormatReader& source, const SampleSettings& settings)
    {
        if (auto data = SampleData::read (source, settings))
            return data;

        auto silence = std::make_shared<SampleData>();
        // The voice multiplies its step by this rate, so 0 would leave the note standing on its
        // first frame.
        silence->sourceSampleRate = source.sampleRate > 0.0 ? source.sampleRate : 44100.0;
        // The voice reads a frame and its successor before testing for the end, so even silence
        // needs real frames.
        silence->data.setSize (1, 4);
        silence->data.clear();
        return silence;
    }
} // namespace

TonviaSamplerSound::TonviaSamplerSound (const juce::String& soundName, juce::AudioFormatReader& source, const juce::BigInteger& keys,
                                        int rootNote, double attack, double release, double maxSampleLength, float soundGain,
                                        int loopStart, int loopEnd, int crossfadeLength, int crossfadeMode)
    : TonviaSamplerSound (soundName,
                          readOrSilence (source, { maxSampleLength, loopStart, loopEnd, crossfadeLength, crossfadeMode }),
                          keys, rootNote, attack, release, soundGain)
{
}

TonviaSamplerSound::TonviaSamplerSound (const juce::String& soundName, std::shared_ptr<const SampleData> data,
                                        const juce::BigInteger& keys, int rootNote, double attack, double release, float soundGain)
    : name (soundName),
      sample (std::move (data)),
      midiNotes (keys),
      midiRootNote (rootNote),
      gain (soundGain),
      params { static_cast<float> (attack), 0.1f, 1.0f, static_cast<float> (release) }
{
    // Checks the member, since the parameter has been moved from.
    jassert (sample != nullptr);
}

bool TonviaSamplerSound::appliesToNote (int midiNoteNumber)
{
    return midiNotes[midiNoteNumber];
}

bool TonviaSamplerSound::appliesToChannel (int)
{
    return true;
}
} // namespace Tonvia::Sampler
