#pragma once

namespace Tonvia::Data
{
class ChordSets;

/** The progression suggestion dictionaries, built from the factory chord sets. Empty so far: it only
    remembers the catalogue it was initialised with.
*/
class ChordSuggestions
{
public:
    ChordSuggestions() = default;

    /** Keeps a reference to the chord sets, which must outlive this object. */
    void initialise (const ChordSets& chordSetsToUse);

    /** The chord sets of the last initialise, or null before it. */
    const ChordSets* getChordSets() const noexcept { return chordSets; }

private:
    const ChordSets* chordSets = nullptr;
};
} // namespace Tonvia::Data
