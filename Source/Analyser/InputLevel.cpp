#include "Analyser/InputLevel.h"

#include <algorithm>
#include <cmath>

namespace Tonvia
{
namespace
{
// The level follows a quieter passage by 3 dB a second (frames 46 ms apart): a chord's own
// decay leaves it near the attack, a softer part of the music brings it down within seconds.
const double fallPerFrame = std::pow (10.0, -3.0 * 2048.0 / 44100.0 / 10.0);

// A mean square below -100 dBFS is no playing: a 24-bit file's dither, a track left silent.
constexpr double trueSilence = 1.0e-10;
} // namespace

void InputLevel::follow (double meanSquare) noexcept
{
    newest = meanSquare;
    ++numFrames;

    if (meanSquare >= reference * fallPerFrame && meanSquare > trueSilence)
        lastAtTheLevel = numFrames;

    reference = std::max (meanSquare, reference * fallPerFrame);
}

bool InputLevel::isBelow (double decibels) const noexcept
{
    return newest < trueSilence || newest <= reference * std::pow (10.0, -decibels / 10.0);
}

void InputLevel::reset() noexcept
{
    reference = newest = 0.0;
    numFrames = lastAtTheLevel = 0;
}
} // namespace Tonvia
