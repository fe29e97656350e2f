/*
 * Checks how a set of sounding semitones, held as twelve bits counted from the root, is rated
 * against the common chord types. A CommonChordTypes is built from a chord type catalogue, and
 * rateReading then grades a set as complete, as a usual omission or as other. The first two tests
 * run on the shipped catalogue, the last on a one-entry catalogue built from JSON text.
 */
#include "MusicTheory/CommonChordTypes.h"

#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
using Reading = CommonChordTypes::Reading;

// Offsets must lie in 0 to 11: bitset::set throws std::out_of_range for 12, and a negative value
// turns into a huge index and throws too.
std::bitset<12> semitones (std::initializer_list<int> aboveRoot)
{
    std::bitset<12> played;

    for (const auto semitone : aboveRoot)
        played.set (static_cast<size_t> (semitone));

    return played;
}

TEST (CommonChordTypes, EveryNameIsAShippedTypeThatReadsItsOwnNotesCompletely)
{
    const auto& shipped = ChordTypeData::get();
    const CommonChordTypes common (shipped);

    for (const auto& name : CommonChordTypes::getTypeNames())
    {
        const auto type = shipped.getChordTypeFromName (name);
        // The loop below dereferences the type, so a name absent from the catalogue has to end the
        // test here.
        ASSERT_NE (type, nullptr) << name;

        std::bitset<12> played;

        // Intervals may pass the octave, so they are folded first: a ninth of 14 semitones sets
        // bit 2.
        for (const auto interval : type->intervals)
            played.set (static_cast<size_t> (interval % 12));

        EXPECT_EQ (common.rateReading (played), Reading::complete) << name;
    }
}

TEST (CommonChordTypes, TonesThatPlayersLeaveOut)
{
    const CommonChordTypes common (ChordTypeData::get());
    const struct
    {
        const char* chord;
        std::bitset<12> played;
        Reading expected;
    } cases[] = {
        { "C7 without its fifth", semitones ({ 0, 4, 10 }), Reading::usualOmission },
        { "Cmaj9 without its fifth", semitones ({ 0, 4, 11, 2 }), Reading::usualOmission },
        { "C13 without its eleventh", semitones ({ 0, 4, 7, 10, 2, 9 }), Reading::complete },
        { "C13 without its ninth and eleventh", semitones ({ 0, 4, 7, 10, 9 }), Reading::usualOmission },
        { "C11 without its third", semitones ({ 0, 7, 10, 2, 5 }), Reading::complete },
        { "Cm11 without its ninth", semitones ({ 0, 3, 7, 10, 5 }), Reading::usualOmission },
        { "C major without its fifth", semitones ({ 0, 4 }), Reading::other },
        { "C7 without its third", semitones ({ 0, 7, 10 }), Reading::other },
        { "C Db D", semitones ({ 0, 1, 2 }), Reading::other },
    };

    for (const auto& each : cases)
        EXPECT_EQ (common.rateReading (each.played), each.expected) << each.chord;
}

TEST (CommonChordTypes, ACatalogueWithoutTheCommonNamesReadsNothingAsCommon)
{
    // The formula spells a plain major triad, so the notes 0, 4, 7 fit it exactly and only the
    // uncommon name "x" can make the reading come out as other.
    const ChordTypeData types (R"({ "x": { "name": "x", "formula": ["1", "3", "5"], "optional": [],
                                           "uuid": "00000000-0000-0000-0000-000000000001" } })");
    const CommonChordTypes common (types);

    EXPECT_EQ (common.rateReading (semitones ({ 0, 4, 7 })), Reading::other);
}
} // namespace
} // namespace Tonvia::MusicTheory
