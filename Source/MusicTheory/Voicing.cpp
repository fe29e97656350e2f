/*
 * Stores a voicing's four values once at construction and classifies its kind by exact,
 * case-sensitive comparison, so "chord", "named", "rest" and unknown kinds count as not absolute.
 */
#include "MusicTheory/Voicing.h"

namespace Tonvia::MusicTheory
{
Voicing::Voicing (std::vector<int> intervalsToUse, juce::String kindToUse, int rootOffsetToUse, int transpositionToUse)
    : intervals (std::move (intervalsToUse)),
      kind (std::move (kindToUse)),
      rootOffset (rootOffsetToUse),
      transposition (transpositionToUse)
{
}

bool Voicing::hasAbsoluteKind() const
{
    return kind == "song" || kind == "artist" || kind == "user" || kind == "voicing" || kind == "community";
}
} // namespace Tonvia::MusicTheory
