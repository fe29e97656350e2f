#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Tonvia::Test
{
/** A host play head whose position a test sets, and which moves on per block while playing,
    as a host's would. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    /** Stopped at ppq 0 and sample 0, at 120 BPM in 4/4. */
    explicit FakePlayHead (double hostSampleRate);

    /** The position, or nothing while `hasPosition` is false. */
    juce::Optional<PositionInfo> getPosition() const override;

    /** While playing, moves the time and the ppq on by the block's samples at the position's
        tempo. */
    void advance (int numSamples);

    /** What the host reports; set fields freely. */
    PositionInfo position;

    /** False makes the host report no position at all. */
    bool hasPosition = true;

private:
    double sampleRate;
};
} // namespace Tonvia::Test
