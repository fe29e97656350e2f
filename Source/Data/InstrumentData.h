#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Data
{
/** The instrument the chord charts are drawn for. */
struct InstrumentData
{
    /** Number of strings. */
    int strings = 6;
    /** Frets a chart shows from its base fret on. */
    int fretsOnChord = 4;
    juce::String name { "guitar" };
    /** The open strings, lowest first. */
    juce::StringArray tuning { "E2", "A2", "D3", "G3", "B3", "E4" };
};
} // namespace Tonvia::Data
