/*
 * Checks a fretboard shape first for consistency in itself and then against an instrument, and
 * shifts shapes along the neck; the instrument check runs the plain one first and adds its own
 * limits.
 */
#include "Data/ChordPositionData.h"

#include <algorithm>

namespace Tonvia::Data
{
namespace
{
bool allWithin (const std::vector<int>& values, int low, int high)
{
    return std::all_of (values.begin(), values.end(), [low, high] (int v) { return v >= low && v <= high; });
}
} // namespace

bool ChordPositionData::validate() const
{
    const auto size = frets.size();

    // Equal lengths come first because the loop below reads every list with one index.
    if (fingers.size() != size || openFingers.size() != size || barres.size() != size)
        return false;

    if (! allWithin (frets, -1, 24) || ! allWithin (barres, -1, 24) || ! allWithin (fingers, -1, 4) || ! allWithin (openFingers, -1, 4))
        return false;

    for (size_t s = 0; s < size; ++s)
        if (frets[s] == -1 && (fingers[s] != -1 || openFingers[s] != -1 || barres[s] != -1))
            return false;

    return tonicString > 0 && ! uuid.isNull();
}

bool ChordPositionData::validate (const InstrumentData& instrument) const
{
    return validate() && static_cast<int> (frets.size()) == instrument.strings && tonicString <= instrument.strings
           && std::all_of (frets.begin(), frets.end(), [&] (int fret) { return fret - baseFret <= instrument.fretsOnChord; });
}

void ChordPositionData::offsetFrets (int numFrets)
{
    // Open strings rise too: {-1, 0, 2} moved by 3 becomes {-1, 3, 5}. The range is checked by
    // validate(), not here.
    for (auto* list : { &frets, &barres })
        for (auto& value : *list)
            if (value != -1)
                value += numFrets;
}
} // namespace Tonvia::Data
