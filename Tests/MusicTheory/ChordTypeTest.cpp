/*
 * Checks how a chord type turns interval lists and note numbers into the data that recognition
 * compares. Table-driven cases feed formulas to the static builders of ChordType, and two further
 * tests construct whole types, one straight from notes and one from catalogue values. A type built
 * from notes gets intervals but no matching patterns, while a catalogue type gets both.
 */
#include "MusicTheory/ChordType.h"

#include "MusicTheory/ChordTypeData.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
// Interval lists become strings such as "0-4-7", so an expected table stays short and a failed
// comparison prints readable text.
std::vector<juce::String> keysOf (const std::vector<std::vector<int>>& lists)
{
    std::vector<juce::String> keys;

    for (const auto& list : lists)
        keys.push_back (ChordTypeData::getIntervalsString (list));

    return keys;
}

TEST (ChordType, MatchingIntervalsLeaveOutOptionalNotesAndFoldCompoundIntervals)
{
    const struct
    {
        const char* name;
        std::vector<int> intervals;
        // Zero-based positions in the interval list, not intervals: for "7", position 2 is the 7,
        // so leaving it out gives "0-4-10".
        std::vector<int> optional;
        std::vector<juce::String> leadingKeys;
        // Each way of leaving notes out doubles for each remaining interval above 12, which may
        // also be folded down an octave. "13" keeps {14, 17, 21}, {14, 21}, {21} or {17, 21}, so 8
        // + 4 + 2 + 4 = 18.
        size_t count;
    } cases[] = {
        { "maj", { 0, 4, 7 }, {}, { "0-4-7" }, 1 },
        { "7", { 0, 4, 7, 10 }, { 2 }, { "0-4-7-10", "0-4-10" }, 2 },
        { "9", { 0, 4, 7, 10, 14 }, { 2 }, { "0-4-7-10-14", "0-4-10-14", "0-2-4-7-10", "0-2-4-10" }, 4 },
        { "maj add 11", { 0, 4, 7, 17 }, { 2 }, { "0-4-7-17", "0-4-17", "0-4-5-7", "0-4-5" }, 4 },
        { "sus4 b9 #11", { 0, 5, 7, 13, 18 }, {}, { "0-5-7-13-18", "0-1-5-7-18", "0-5-6-7-13", "0-1-5-6-7" }, 4 },
        // The last optional position is taken first: [5], then [4, 5], then [4].
        { "13", { 0, 4, 7, 10, 14, 17, 21 }, { 4, 5 }, { "0-4-7-10-14-17-21", "0-4-7-10-14-21", "0-4-7-10-21", "0-4-7-10-17-21" }, 18 },
        // A formula out of order keeps its order in the full list; a repeated position adds nothing.
        { "unsorted", { 0, 2, 7, 6 }, { 1, 1 }, { "0-2-7-6", "0-7-6" }, 2 },
    };

    for (const auto& each : cases)
    {
        const auto keys = keysOf (ChordType::createMatchingIntervals (each.intervals, each.optional));

        // Must stop the test on a mismatch: with fewer keys than leadingKeys, the iterator range
        // below would run past the end.
        ASSERT_EQ (keys.size(), each.count) << each.name;
        EXPECT_EQ (std::vector<juce::String> (keys.begin(), keys.begin() + static_cast<long> (each.leadingKeys.size())), each.leadingKeys)
            << each.name;
    }
}

TEST (ChordType, FormulaOfNoteNumbersStartsAtTheRoot)
{
    const struct
    {
        std::vector<int> noteNumbers;
        // A pitch from 0 to 11, not a note number. Octave doublings collapse, so 60, 72 and 84 on
        // root 0 give a single "1".
        int root;
        std::vector<juce::String> expected;
    } cases[] = {
        { { 64, 67, 72 }, 4, { "1", "b3", "#5" } }, // the C below the root has no item and gives "#5" last
        { { 60, 61 }, 0, { "1", "b9" } },
        { { 60, 64, 67, 70 }, 0, { "1", "3", "5", "b7" } },
        { { 71, 72 }, 11, { "1", "" } },
        { { 60, 72, 84 }, 0, { "1" } },
        { {}, 0, {} },
    };

    for (const auto& each : cases)
        EXPECT_EQ (ChordType::createFormula (each.noteNumbers, each.root), each.expected) << each.expected.size();
}

TEST (ChordType, AdHocTypeTakesItsFormulaFromTheNotes)
{
    const ChordType type ("?", { 64, 67, 72 }, 4);

    EXPECT_EQ (type.name, "?");
    EXPECT_EQ (type.id, 999);
    EXPECT_TRUE (type.uuid.isNull());
    EXPECT_EQ (type.superscript, "*");
    EXPECT_EQ (type.formula, (std::vector<juce::String> { "1", "b3", "#5" }));
    EXPECT_TRUE (type.isMinor);
    // Derived from the formula: "1", "b3" and "#5" become 0, 3 and 8.
    EXPECT_EQ (type.intervals, (std::vector<int> { 0, 3, 8 }));
    EXPECT_EQ (type.getIntervals(), type.intervals);
    EXPECT_TRUE (type.matchingIntervals.empty());
    EXPECT_TRUE (type.hasInterval (8));
    EXPECT_FALSE (type.hasInterval (7));
    EXPECT_FALSE (ChordType ("major third", { 60, 64 }, 0).isMinor);
}

TEST (ChordType, CatalogueTypeKeepsItsValuesAndDerivesItsIntervals)
{
    const juce::Uuid uuid ("97622be93d9057819840f5db5ceb90fd");
    // Positions 4 and 5 are the "9" and the "11", the same optional notes as in the "13" row
    // above, hence the same 18 patterns with the full list first.
    const ChordType type (12, uuid, "13", { "1", "3", "5", "b7", "9", "11", "13" }, { 4, 5 }, false, "13");

    EXPECT_EQ (type.id, 12);
    EXPECT_EQ (type.uuid, uuid);
    EXPECT_EQ (type.superscript, "13");
    EXPECT_FALSE (type.isMinor);
    EXPECT_EQ (type.intervals, (std::vector<int> { 0, 4, 7, 10, 14, 17, 21 }));
    EXPECT_EQ (type.matchingIntervals.size(), 18u);
    EXPECT_EQ (type.matchingIntervals.front(), type.intervals);
}
} // namespace
} // namespace Tonvia::MusicTheory
