#pragma once

#include <vector>

namespace Tonvia::Midi
{
/** The pitch class 0-11 of any pitch; a pitch below 0 counts down from C (-1 is B). */
int getPitchClass (int pitch);

/** The distinct values of pitch % 12, in order of first appearance. The remainder keeps the
    sign of a negative pitch, so -1 and 11 are two classes here. */
std::vector<int> getPitchClasses (const std::vector<int>& pitches);
} // namespace Tonvia::Midi
