#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Tonvia::Sampler
{
/** How one sample file is read: the length that is kept, the loop and its crossfade. Two reads of the same
    file with equal settings give equal data, which is what lets the sample cache share it.
*/
struct SampleSettings
{
    /** Seconds of the file that are kept. */
    double maxSampleLength = 0.0;

    /** Loop start, loop end and crossfade length in frames; a negative start means no loop. */
    int loopStart = -1;
    int loopEnd = -1;
    int crossfadeLength = -1;

    /** 1 blends linearly, anything else with equal power. */
    int crossfadeMode = 1;

    /** Settings compare member by member, so that they can key the sample cache. */
    auto operator<=> (const SampleSettings&) const = default;
};

/** The immutable audio of one sample: the frames that are kept, with the loop crossfade already blended in.

    It is shared, read-only, by every sound made from the same file with the same settings.
*/
struct SampleData
{
    /** Reads the kept frames of a reader (at most two channels) and blends the loop crossfade into them.
        Returns nothing for a reader with no frames or no positive rate.
    */
    static std::shared_ptr<const SampleData> read (juce::AudioFormatReader& reader, const SampleSettings& settings);

    /** At most two channels of length + 4 frames; the frames past the length are silent. */
    juce::AudioBuffer<float> data;

    /** The file's sample rate. */
    double sourceSampleRate = 0.0;

    /** Frames that play. */
    int length = 0;

    /** Loop start, end and length after clamping to the length; the start is -1 when the sample does not loop. */
    int loopStart = -1;
    int loopEnd = -1;
    int loopLength = 0;

    /** The bytes of sample memory this data holds. */
    size_t getSizeInBytes() const noexcept;

    /** True when the sample has a loop. */
    bool isLooping() const noexcept { return loopStart >= 0; }
};
} // namespace Tonvia::Sampler
