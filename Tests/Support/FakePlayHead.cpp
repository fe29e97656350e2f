/*
 * Keeps a settable transport position that advance moves by one block, so a test calls it after
 * each block it processes.
 */
#include "Support/FakePlayHead.h"

namespace Tonvia::Test
{
FakePlayHead::FakePlayHead (double hostSampleRate) : sampleRate (hostSampleRate)
{
    position.setBpm (120.0);
    position.setTimeSignature (TimeSignature { 4, 4 });
    position.setPpqPosition (0.0);
    position.setTimeInSamples (0);
    position.setTimeInSeconds (0.0);
}

juce::Optional<FakePlayHead::PositionInfo> FakePlayHead::getPosition() const
{
    if (! hasPosition)
        return {};

    return position;
}

void FakePlayHead::advance (int numSamples)
{
    if (! position.getIsPlaying())
        return;

    const auto samples = position.getTimeInSamples().orFallback (0) + numSamples;
    position.setTimeInSamples (samples);
    position.setTimeInSeconds (static_cast<double> (samples) / sampleRate);

    // At 48 kHz and 120 BPM, 24000 samples are half a second and add 1.0. A missing tempo counts
    // as 0 and holds the ppq still; a missing ppq stays missing.
    if (const auto ppq = position.getPpqPosition(); ppq.hasValue())
        position.setPpqPosition (*ppq + numSamples / sampleRate * position.getBpm().orFallback (0.0) / 60.0);
}
} // namespace Tonvia::Test
