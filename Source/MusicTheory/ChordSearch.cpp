/*
 * Turns a typed chord name into catalogue chords. The text is split into a tonic and candidate
 * type names, the names become type objects, and the catalogue is walked root by root for chords
 * that fit both. Without a tonic ("dim") every root passes; an empty query yields no types and so
 * no chords.
 */
#include "MusicTheory/ChordSearch.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"

#include <set>

namespace Tonvia::MusicTheory
{
namespace
{
    constexpr size_t searchLimit = 299;
    constexpr int searchOctave = 2;

    // The tonic is built from the note data's letters, not copied from the typed text, so an exact
    // comparison works for "db" too.
    bool isSpellingOf (const juce::String& tonic, const Note& root)
    {
        return tonic == root.getName() || tonic == root.getSharpName() || tonic == root.getFlatName();
    }
} // namespace

std::vector<std::shared_ptr<Chord>> searchChords (const juce::String& query)
{
    const auto& chordTypes = ChordTypeData::get();
    const auto [tonic, typeNames] = chordTypes.getStartingTonicAndPossiblesTypeNames (query);

    // Catalogue chords share the catalogue's type objects, so the wanted types can be compared by identity.
    std::set<const ChordType*> wantedTypes;

    for (const auto& name : typeNames)
        if (const auto type = chordTypes.getChordTypeFromName (name))
            wantedTypes.insert (type.get());

    std::vector<std::shared_ptr<Chord>> result;

    for (const auto& [root, chords] : ChordsData::get().getChordsPerNote())
    {
        if (tonic.isNotEmpty() && ! isSpellingOf (tonic, *root))
            continue;

        // "Db" alone yields no type names, so every chord on that root is taken.
        const auto takeAll = tonic.isNotEmpty() && typeNames.empty();

        for (const auto& chord : chords)
        {
            if (takeAll || wantedTypes.count (chord->getChordType().get()) > 0)
            {
                // A copy, so that the catalogue's own chord keeps its octave.
                auto found = std::make_shared<Chord> (chord);
                found->setOctave (searchOctave);
                result.push_back (std::move (found));
            }
        }

        // Tested between roots, so no root's chords are cut off partway.
        if (result.size() > searchLimit)
            break;
    }

    return result;
}
} // namespace Tonvia::MusicTheory
