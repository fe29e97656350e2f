#pragma once

#include "Data/InstrumentData.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Tonvia::Data
{
/** One fretboard shape of a chord chart, string 1 (the lowest) first in every list. */
struct ChordPositionData
{
    /** -1: string not played; 0: open; n: fret n. */
    std::vector<int> frets;
    /** Finger 1 to 4, or -1. */
    std::vector<int> fingers;
    /** The fingering when the written shape keeps its open strings. */
    std::vector<int> openFingers;
    /** The fret of a barre over the string, or -1. */
    std::vector<int> barres;
    juce::Uuid uuid { juce::Uuid::null() };
    /** The first fret a chart of this shape shows. */
    int baseFret = 1;
    /** Read by the chart view when it draws the first barre. */
    bool capo = false;
    /** The string (1 = lowest) that sounds the root. */
    int tonicString = 0;
    /** Whether the shape may be moved to other keys. */
    bool transposable = false;

    /** Lists of one length, values in range, muted strings unfingered, a tonic string and a UUID. */
    bool validate() const;

    /** validate(), one entry per string and every fret within the frets a chart shows. */
    bool validate (const InstrumentData& instrument) const;

    /** Raises every fret and barre that is not -1. */
    void offsetFrets (int numFrets);
};
} // namespace Tonvia::Data
