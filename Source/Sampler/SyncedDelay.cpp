/*
 * Turns the buffer into its echo through two delay lines, timed by cached tempo-based milliseconds
 * or by free times. setPlayhead() and setSyncTime() refresh the cache, and each block converts the
 * time in use to samples, clamped to the line. Each side feeds back only into itself; the width
 * mix and the low-pass come after the lines, so neither alters the repeats. Until initialize() has
 * run, processBuffer() only clears.
 */
#include "Sampler/SyncedDelay.h"

#include <array>

namespace Tonvia::Sampler
{
namespace
{
    // Quarter notes per note length, in the order of SyncTime.
    constexpr std::array<double, 18> quartersPerSyncTime {
        0.125 * 2.0 / 3.0, 0.125, 0.125 * 1.5, 0.25 * 2.0 / 3.0, 0.25, 0.25 * 1.5,
        0.5 * 2.0 / 3.0,   0.5,   0.75,        2.0 / 3.0,        1.0,  1.5,
        4.0 / 3.0,         2.0,   3.0,         4.0,              8.0,  16.0
    };

    constexpr double widthRampSeconds = 0.02;
    constexpr double initialCapacitySeconds = 4.0;
} // namespace

SyncedDelay::SyncedDelay() = default;

void SyncedDelay::initialize (const juce::dsp::ProcessSpec& spec)
{
    // Set first, because ensureCapacity() below converts milliseconds to samples with it.
    sampleRate = static_cast<float> (spec.sampleRate);

    for (auto& line : lines)
    {
        line.setMaximumDelayInSamples (static_cast<int> (initialCapacitySeconds * spec.sampleRate));
        line.prepare ({ spec.sampleRate, spec.maximumBlockSize, 2 });
    }

    // Preparing again keeps the chosen width and starts on it instead of ramping towards it.
    const auto target = width.getTargetValue();
    width.reset (static_cast<int> (std::floor (spec.sampleRate * widthRampSeconds)));
    width.setCurrentAndTargetValue (target);

    filter.prepare (spec);
    preparedChannels = spec.numChannels;
    filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    ensureCapacity();
}

void SyncedDelay::setPlayhead (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    if (position.hasValue())
        if (const auto bpm = position->getBpm(); bpm.hasValue())
            tempo = static_cast<float> (*bpm);

    updateSyncedTime (Left);
    updateSyncedTime (Right);
}

void SyncedDelay::setSyncTime (SyncTime syncTime, Channel channel)
{
    syncTimes[channel] = syncTime;
    updateSyncedTime (channel);
    ensureCapacity();
}

void SyncedDelay::setIsSynced (bool shouldBeSynced)
{
    isSynced = shouldBeSynced;
    ensureCapacity();
}

void SyncedDelay::setFeedback (float percent)
{
    feedback = percent / 100.0f;
}

void SyncedDelay::setLowPassCutoff (float hz)
{
    filter.setCutoffFrequency (hz);
}

void SyncedDelay::setWidth (float percent)
{
    // Maps 0 to 100 percent onto a weight of 0.5 to 1: 50 percent gives 0.75 of a side's own echo
    // and 0.25 of the other's.
    width.setTargetValue (percent / 100.0f * 0.5f + 0.5f);
}

void SyncedDelay::processBuffer (juce::AudioBuffer<float>& buffer)
{
    const auto numChannels = buffer.getNumChannels();

    if (preparedChannels == 0 || numChannels == 0)
    {
        buffer.clear();
        return;
    }

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (numChannels > 1 ? 1 : 0);
    // The times change only between blocks, so the lines take them once rather than every sample.
    lines[Left].setDelay (getDelayInSamples (Left));
    lines[Right].setDelay (getDelayInSamples (Right));

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Both inputs are pushed before any output is written, because in a mono buffer left and
        // right are the same memory.
        const auto yl = lines[Left].popSample (0);
        const auto yr = lines[Right].popSample (0);
        lines[Left].pushSample (0, left[i] + feedback * yl);
        lines[Right].pushSample (0, right[i] + feedback * yr);

        const auto w = width.getNextValue();
        left[i] = w * yl + (1.0f - w) * yr;
        right[i] = w * yr + (1.0f - w) * yl;
    }

    // The filter holds state only for the channels it was prepared with, so further ones are left
    // out.
    auto block = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (
        0, juce::jmin (static_cast<size_t> (numChannels), static_cast<size_t> (preparedChannels)));
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
}

double SyncedDelay::getSyncTimeMs (SyncTime syncTime, double bpm)
{
    if (syncTime < 0 || static_cast<size_t> (syncTime) >= quartersPerSyncTime.size())
        return 0.0;

    // A dotted eighth at 120 BPM lasts 500 ms * 0.75 = 375 ms.
    return 60000.0 / bpm * quartersPerSyncTime[static_cast<size_t> (syncTime)];
}

float SyncedDelay::getCurrentTimeMs (Channel channel) const noexcept
{
    return isSynced ? syncedTimesMs[channel] : freeTimesMs[channel];
}

int SyncedDelay::getCapacity (Channel channel) const noexcept
{
    return lines[channel].getMaximumDelayInSamples();
}

// The upper limit matters when the tempo drops during playback: setPlayhead() lengthens the time
// but must not allocate, so the echo comes early rather than reading past the line.
float SyncedDelay::getDelayInSamples (Channel channel) const noexcept
{
    // The line is read before the new sample is pushed, so a delay below one sample would read the
    // oldest sample of the line instead.
    return juce::jlimit (1.0f, static_cast<float> (getCapacity (channel) - 3), getCurrentTimeMs (channel) * sampleRate / 1000.0f);
}

void SyncedDelay::updateSyncedTime (Channel channel)
{
    if (tempo <= 0.0f)
        return;

    // A result of 0 means a note length outside the table; the previous time then stays in use.
    if (const auto ms = getSyncTimeMs (syncTimes[channel], tempo); ms > 0.0)
        syncedTimesMs[channel] = static_cast<float> (ms);
}

void SyncedDelay::ensureCapacity()
{
    for (auto channel : { Left, Right })
    {
        // Sixteen quarters at 120 BPM are 8000 ms, or 352800 samples at 44.1 kHz, twice the
        // initial four seconds.
        const auto needed = static_cast<int> (getCurrentTimeMs (channel) * 0.001f * sampleRate);

        if (needed > getCapacity (channel) - 2)
            lines[channel].setMaximumDelayInSamples (needed);
    }
}
} // namespace Tonvia::Sampler
