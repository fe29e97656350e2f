/*
 * Runs typed chord names through searchChords and checks which catalogue chords come back, in what
 * order and how many. A query is read as an optional tonic followed by the start of a type name;
 * without a tonic the roots are walked from C upwards until the limit is passed. Results are
 * copies at octave 2, so callers may change them freely.
 */
#include "MusicTheory/ChordSearch.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"

#include <gtest/gtest.h>

#include <set>

namespace Tonvia::MusicTheory
{
namespace
{
// Only neighbouring repeats are merged. A root that came back later would be listed twice, so
// comparing the result also proves that the chords are grouped by root.
std::vector<int> rootPitchesOf (const std::vector<std::shared_ptr<Chord>>& chords)
{
    std::vector<int> pitches;

    for (const auto& chord : chords)
        if (pitches.empty() || pitches.back() != chord->getRoot()->getPitch())
            pitches.push_back (chord->getRoot()->getPitch());

    return pitches;
}

TEST (ChordSearch, FindsTheChordsATypedNameMayMean)
{
    const struct
    {
        const char* query;
        size_t count;
        std::vector<int> rootPitches;
    } cases[] = {
        { "C maj7", 26, { 0 } },
        { "cmaj7", 26, { 0 } },
        { "dim7", 60, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "Db", 255, { 1 } },
        { "C#", 255, { 1 } },
        { "E", 255, { 4 } },
        { "Am", 138, { 9 } },
        { "C#m7", 255, { 1 } }, // no type name starts with "m7", so every chord on the tonic
        { "", 0, {} },
        { "xyz", 0, {} },
    };

    for (const auto& each : cases)
    {
        // The counts follow from roots times matching types: dim7 names no tonic and matches 5
        // types, which gives 12 * 5 = 60.
        const auto found = searchChords (each.query);

        EXPECT_EQ (found.size(), each.count) << each.query;
        EXPECT_EQ (rootPitchesOf (found), each.rootPitches) << each.query;
    }
}

TEST (ChordSearch, StopsAfterTheRootThatPassesTheLimit)
{
    // 138 type names start with "m": the third root takes the count past 299 and keeps all its chords.
    const auto found = searchChords ("m");

    // The totals are 138, 276 and 414. The limit is looked at between roots, so the third root is
    // added whole.
    EXPECT_EQ (found.size(), 3u * 138u);
    EXPECT_EQ (rootPitchesOf (found), (std::vector<int> { 0, 1, 2 }));
}

TEST (ChordSearch, HandsOutCopiesAtOctaveTwoAndLeavesTheCatalogueAlone)
{
    const auto found = searchChords ("C maj7");
    const auto c = NotesData::get().getNoteFromName ("C");
    std::set<const Chord*> catalogueChords;

    for (const auto& chord : ChordsData::get().getChords (c))
        catalogueChords.insert (chord.get());

    ASSERT_FALSE (found.empty());

    for (const auto& chord : found)
    {
        EXPECT_EQ (chord->getOctave(), 2);
        EXPECT_EQ (chord->getMidiNotes(), chord->getMidiNotesAtOctave (2));
        EXPECT_EQ (catalogueChords.count (chord.get()), 0u);
    }

    // The plain maj comes first because the typed text begins with that name too.
    EXPECT_EQ (found.front()->getChordType()->name, "maj");
    EXPECT_EQ (found.front()->getMidiNotes(), (std::vector<int> { 48, 52, 55 }));

    for (const auto& chord : ChordsData::get().getChords (c))
        EXPECT_EQ (chord->getOctave(), 3);

    // Changing a result must not reach a later search, so each search has to make new copies.
    found.front()->setOctave (6);
    EXPECT_EQ (searchChords ("C maj7").front()->getOctave(), 2);
}
} // namespace
} // namespace Tonvia::MusicTheory
