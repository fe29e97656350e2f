/*
 * Turns an audio reader into the block of frames that a sampler sound plays. It rejects an empty
 * reader, limits the length, copies the frames, clamps the loop to them and blends the crossfade
 * in place, all before the result is handed out as const.
 */
#include "Sampler/SampleData.h"

namespace Tonvia::Sampler
{
namespace
{
    // Blends the frames that end at the loop end with those that end at the loop start, so that the frame at
    // the loop end equals the frame at the loop start and the wrap is seamless.
    void blendCrossfade (juce::AudioBuffer<float>& data, int loopStart, int loopEnd, int length, int mode)
    {
        for (int channel = 0; channel < data.getNumChannels(); ++channel)
        {
            auto* samples = data.getWritePointer (channel);

            for (int j = 0; j < length; ++j)
            {
                // With a length of 4, j = 0 gives back = 3 and r = 0.75, so a linear blend keeps
                // three quarters of the frame. At j = 3, r is 0 and the frame at the loop end
                // becomes the one at the loop start.
                const auto back = length - 1 - j;
                const auto r = static_cast<float> (back) / static_cast<float> (length);
                auto& frame = samples[loopEnd - back];
                const auto other = samples[loopStart - back];
                frame = mode == 1 ? r * frame + (1.0f - r) * other
                                  : std::sqrt (r) * frame + std::sqrt (1.0f - r) * other;
            }
        }
    }
} // namespace

std::shared_ptr<const SampleData> SampleData::read (juce::AudioFormatReader& reader, const SampleSettings& settings)
{
    if (reader.lengthInSamples <= 0 || reader.sampleRate <= 0.0 || reader.numChannels == 0)
        return nullptr;

    auto sample = std::make_shared<SampleData>();
    sample->sourceSampleRate = reader.sampleRate;
    const auto kept = static_cast<juce::int64> (reader.sampleRate * settings.maxSampleLength);
    // The upper limit leaves room for the 4 extra frames, so length + 4 still fits an int.
    sample->length = static_cast<int> (juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max() - 4,
                                                                  juce::jmin (kept, reader.lengthInSamples)));

    if (sample->length < 1)
        return nullptr;

    const auto channels = static_cast<int> (juce::jmin (reader.numChannels, 2u));
    sample->data.setSize (channels, sample->length + 4);
    sample->data.clear();
    reader.read (&sample->data, 0, sample->length, 0, true, channels > 1);

    if (settings.loopStart >= 0)
    {
        const auto loopEnd = juce::jmin (settings.loopEnd, sample->length);
        const auto loopLength = loopEnd - settings.loopStart;

        if (loopLength >= 1)
        {
            sample->loopStart = settings.loopStart;
            sample->loopEnd = loopEnd;
            sample->loopLength = loopLength;

            // The blend reads backwards from the loop start, so it may not be longer than that: a
            // start of 100 cuts a crossfade of 250 to 100, which reads frames 1 to 100.
            if (const auto crossfade = juce::jmin (settings.crossfadeLength, settings.loopStart); crossfade >= 1)
                blendCrossfade (sample->data, sample->loopStart, loopEnd, crossfade, settings.crossfadeMode);
        }
    }

    return sample;
}

size_t SampleData::getSizeInBytes() const noexcept
{
    return static_cast<size_t> (data.getNumChannels()) * static_cast<size_t> (data.getNumSamples()) * sizeof (float);
}
} // namespace Tonvia::Sampler
