#pragma once

namespace Tonvia
{
/** The input's own level, by which silence is judged: the loudest frame heard lately, falling
    slowly while the input stays quieter. A frame is quiet or silent some decibels below it, so
    soft playing and a quiet track read as loud playing does; a frame below the level of true
    silence is silent whatever came before. */
class InputLevel
{
public:
    /** Takes the mean square of the newest frame (frames one hop apart). */
    void follow (double meanSquare) noexcept;

    /** Whether the newest frame lies the decibels or more below the input's level, or below
        true silence. */
    bool isBelow (double decibels) const noexcept;

    /** Forgets the level, as at the start of a new input. */
    void reset() noexcept;

    /** The frames followed since the level was reset. */
    long getNumFrames() const noexcept { return numFrames; }

    /** The number (from getNumFrames) of the last frame that held or raised the level: a
        frame as loud as the input lately, 0 for none. */
    long getLastFrameAtTheLevel() const noexcept { return lastAtTheLevel; }

private:
    double reference = 0.0, newest = 0.0;
    long numFrames = 0, lastAtTheLevel = 0;
};
} // namespace Tonvia
