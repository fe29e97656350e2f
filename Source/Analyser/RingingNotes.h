#pragma once

#include "Analyser/ChromaPeaks.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace Tonvia
{
/** Follows the treble pitch classes from frame to frame and tells which may be notes of the
    chord before still ringing into a new one: at an onset, where the frame's loudest peak
    jumps, a pitch class that was sounding, had been decaying, still sounds and does not rise
    with the others may be the last chord's string or damper still sounding. It stays such a
    candidate until it rises again. Steady notes (an organ's, a pad's) never count as ringing,
    nor does anything without an onset (a held chord decaying). */
class RingingNotes
{
public:
    /** Takes the frame's profile (scaled to a strongest bin of 1) and the magnitude of its
        loudest peak; returns the pitch classes (0 = C) that ring on from the chord before. */
    std::bitset<12> follow (const ChromaPeaks::Profile& treble, float loudest);

    /** Forgets the frames seen so far, as after a gap in the input. */
    void reset() noexcept;

private:
    static constexpr std::size_t historySize = 7;

    // The frame `back` frames before the newest one (0 = the newest).
    const ChromaPeaks::Profile& levelsBefore (std::size_t back) const noexcept;
    float loudestBefore (std::size_t back) const noexcept;
    bool isAnOnset() const noexcept;
    bool wasRinging (std::size_t bin) const noexcept;
    bool isPlayedAgain (std::size_t bin) const noexcept;

    std::array<ChromaPeaks::Profile, historySize> levels {};
    std::array<float, historySize> loudness {};
    std::size_t newest = 0, numFrames = 0;
    ChromaPeaks::Profile ringingLevel {}; // a ringing note's level before the onset, 0 for none
};
} // namespace Tonvia
