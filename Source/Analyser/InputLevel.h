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

private:
    double reference = 0.0, newest = 0.0;
};
} // namespace Tonvia
