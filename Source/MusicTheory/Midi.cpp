/*
 * Folds MIDI pitches into pitch classes.
 */
#include "MusicTheory/Midi.h"

#include <algorithm>

namespace Tonvia::Midi
{
int getPitchClass (int pitch)
{
    // In C++ -1 % 12 is -1; adding 12 and reducing again gives 11.
    return (pitch % 12 + 12) % 12;
}

std::vector<int> getPitchClasses (const std::vector<int>& pitches)
{
    std::vector<int> classes;

    for (const auto pitch : pitches)
        if (const auto pitchClass = pitch % 12; std::find (classes.begin(), classes.end(), pitchClass) == classes.end())
            classes.push_back (pitchClass);

    return classes;
}
} // namespace Tonvia::Midi
