#pragma once

#include "Data/ChordSets.h"
#include "Data/ChordSuggestions.h"
#include "Data/ChordsUIData.h"
#include "Data/FretboardTunings.h"

#include <juce_core/juce_core.h>

namespace Tonvia::Data
{
/** The content bundle: chord sets, guitar tunings, chord charts and suggestion dictionaries, reached
    directly through its members. One per plug-in instance; the shipped catalogues inside it are built
    once per process and shared, so a further instance costs only the reading of the user's files.
*/
class TonviaData
{
public:
    /** Builds everything; the folder is the user chord-set folder, created when missing. */
    explicit TonviaData (const juce::File& userChordSetsFolder);

    // Declared in this order, so that the suggestions, which refer to the chord sets, go first.
    ChordSets chordSets;
    FretboardTunings fretboardTunings;
    ChordsUIData chordsUIData;
    ChordSuggestions chordSuggestions;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonviaData)
};
} // namespace Tonvia::Data
