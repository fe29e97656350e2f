#pragma once

#include "Analyser/ChromaPeaks.h"

#include <array>
#include <cstddef>
#include <tuple>

namespace Tonvia
{
/** Follows the treble and bass pitch classes from frame to frame and tells how long ago a note
    last started or stopped: a pitch class rising to a sounding level from well below it, or
    falling from a sounding level to well below it. A chord changes only at such a change; between
    them the notes sounding merely decay or hold, and a reading that changes there is the same
    chord heard differently as its notes fade at their own rates. It also tells how long ago a
    note last started or was cut off, since a note fading out stops too. */
class NoteChanges
{
public:
    /** Takes the frame's treble and bass profiles, each scaled to a strongest bin of 1 (the
        bass all 0 without a bass note). */
    void follow (const ChromaPeaks::Profile& treble, const ChromaPeaks::Profile& bass) noexcept;

    /** The frames since the last one in which a note started or stopped; 0 when it is the
        newest or too few frames were seen to tell. */
    int framesSinceAChange() const noexcept { return sinceAChange; }

    /** The frames since the last one in which a note started, from its first frame at a
        sounding level, or was cut off, falling from a sounding level to well below it within two
        frames as a released or damped note does; a note fading out stops but is not cut off. 0
        as for `framesSinceAChange`. */
    int framesSinceAStartOrCut() const noexcept { return sinceAStartOrCut; }

    /** Forgets the frames seen so far, as after a gap in the input. */
    void reset() noexcept;

private:
    static constexpr std::size_t span = 8;

    // A frame's treble bins, then its bass bins.
    using Levels = std::array<float, 2 * std::tuple_size_v<ChromaPeaks::Profile>>;

    float level (std::size_t back, std::size_t bin) const noexcept;
    float mostOfTheOlder (std::size_t bin) const noexcept;
    bool hasStarted (std::size_t bin) const noexcept;
    bool hasStopped (std::size_t bin) const noexcept;
    bool hasRisen (std::size_t bin) const noexcept;
    bool isCutOff (std::size_t bin) const noexcept;

    std::array<Levels, span + 1> levels {};
    std::size_t newest = 0, numFrames = 0;
    int sinceAChange = 0, sinceAStartOrCut = 0;
};
} // namespace Tonvia
