#include "Data/ChordSuggestions.h"

namespace Tonvia::Data
{
void ChordSuggestions::initialise (const ChordSets& chordSetsToUse)
{
    chordSets = &chordSetsToUse;
}
} // namespace Tonvia::Data
