#pragma once

#include "Utilities/Constants.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace Tonvia::Playback
{
/** The time base that converts between the samples of audio blocks and sequence ticks. */
struct TimeInfo
{
    /** 44100 Hz, the default tempo, 960 ticks per quarter note, no looping. */
    TimeInfo() = default;

    TimeInfo (double rate, double tempo, double ticksPerQuarter, double loopPeriod) noexcept
        : sampleRate (rate), bpm (tempo), ticksPerQuarterNote (ticksPerQuarter), loopQuantization (loopPeriod)
    {
    }

    /** The ticks that `numSamples` samples last, or nothing when the time base gives no
        positive, finite amount (a rate or tempo of 0, a block of no samples). One rounding at
        the end, so a whole number of ticks comes out whole. */
    std::optional<double> getTicksForSamples (std::int64_t numSamples) const noexcept
    {
        const auto ticks = sampleRate != 0.0 ? static_cast<double> (numSamples) * bpm * ticksPerQuarterNote / (60.0 * sampleRate) : 0.0;
        return ticks > 0.0 && std::isfinite (ticks) ? std::optional<double> { ticks } : std::nullopt;
    }

    /** Samples per second. */
    double sampleRate = 44100.0;

    /** Quarter notes per minute. */
    double bpm = Constants::DEFAULT_BPM;

    double ticksPerQuarterNote = Constants::TICKS_PER_QUARTER_NOTE;

    /** The loop period in ticks; 0 or less plays once. */
    double loopQuantization = -1.0;
};
} // namespace Tonvia::Playback
