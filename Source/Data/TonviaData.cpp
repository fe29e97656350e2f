/*
 * Loads the chord sets before the suggestions, which are initialised from them, with the tunings
 * in between.
 */
#include "Data/TonviaData.h"

namespace Tonvia::Data
{
TonviaData::TonviaData (const juce::File& userChordSetsFolder)
{
    chordSets.initChordSets (userChordSetsFolder);
    FretboardTunings::initFretboardTuningsFromJSON();
    chordSuggestions.initialise (chordSets);
}
} // namespace Tonvia::Data
