/*
 * Checks how a phrase is extended by octave doublings and how derived copies are sorted and
 * stripped of their list places. makeSet builds a small phrase from a list of pitches, notesOf
 * reads back the note list, and the tests compare these with the results of extended,
 * withSortedEvents and withExpressionData. The source set is left as it was, so one source can
 * feed several derivations in a row.
 */
#include "Data/ExpressionSet.h"

#include <gtest/gtest.h>

namespace Tonvia::Data
{
namespace
{
// A phrase whose note n sounds at beat n, each note once, and a second event on its lowest note.
ExpressionSet makeSet (const std::vector<int>& notes)
{
    ExpressionsData data;
    data.metaData.ticksPerBeat = 480;
    data.metaData.allNotesNumber = notes;

    // Each event carries offsets of 3 and -2, so a copy that lost them would show. Note 1 of { 60,
    // 64 } gets id 1, index 1 and position 480.
    for (size_t i = 0; i < notes.size(); ++i)
        data.events.push_back ({ static_cast<int> (i), static_cast<int> (i), notes[i], 90, static_cast<int> (i) * 480, 3, 240, -2 });

    // The extra event takes the next free id and lies at 1920, away from the first one. The guard
    // is needed because notes[0] does not exist in an empty phrase.
    if (! notes.empty())
        data.events.push_back ({ static_cast<int> (notes.size()), 0, notes[0], 60, 1920, 0, 120, 0 });

    return { juce::Uuid(), "Lyrical 1", "Phrases", "Lyrical", {}, "Calm", "Pop", data, 0, {} };
}

std::vector<int> notesOf (const ExpressionSet& set)
{
    return set.expressionsData.metaData.allNotesNumber;
}
} // namespace

TEST (ExpressionSetExtended, AddsOctaveDoublingsInListOrderUntilEnoughNotes)
{
    struct Case
    {
        std::vector<int> notes;
        int asked;
        std::vector<int> expected;
    };

    // The passes go up by 12 from each note: 60 gives 72, which in turn gives 84. A request the
    // range cannot fill returns fewer notes than asked instead of repeating one.
    const std::vector<Case> cases {
        { { 60, 64 }, 4, { 60, 64, 72, 76 } },
        { { 60, 64 }, 3, { 60, 64, 72 } },
        { { 60, 64 }, 2, { 60, 64 } },
        { { 60 }, 3, { 60, 72, 84 } },              // doublings of appended notes in the same pass
        { { 108, 120 }, 4, { 108, 120 } },          // 120 already there, 132 above the range
        { { 120 }, 3, { 120 } },
        { { 64, 60 }, 1, { 60, 64 } },              // sorted even when nothing is added
        { {}, 3, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (notesOf (makeSet (c.notes).extended (c.asked)), c.expected) << "asked " << c.asked;
}

TEST (ExpressionSetExtended, CopiesTheEventsOfEachDoubledNoteAndReindexes)
{
    const auto source = makeSet ({ 60, 64 });
    const auto result = source.extended (4);
    const auto& events = result.expressionsData.events;

    // 60 has two events, 64 one: three copies, ids continuing from the last event.
    ASSERT_EQ (events.size(), 6u);
    std::vector<int> ids;
    for (const auto& event : events)
    {
        ids.push_back (event.noteId);
        // The index has to point into the extended list, where 72 is at 2 and 76 at 3, and not
        // into the list of the source.
        EXPECT_EQ (notesOf (result)[static_cast<size_t> (event.noteIndex)], event.noteNumber);
    }
    // Events are ordered by position, so ids arrive mixed: the copy of 60 at position 0 has id 3
    // and stands before id 1 at 480.
    std::sort (ids.begin(), ids.end());
    EXPECT_EQ (ids, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));

    const auto copy = std::find_if (events.begin(), events.end(), [] (const ExpressionEvent& e) { return e.noteNumber == 76; });
    ASSERT_NE (copy, events.end());
    EXPECT_EQ (copy->noteId, 5); // 72's two copies came first
    EXPECT_EQ (copy->position, 480);
    EXPECT_EQ (copy->position_offset, 3);
    EXPECT_EQ (copy->duration_offset, -2);

    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_TRUE (events[i - 1].position < events[i].position
                     || (events[i - 1].position == events[i].position && events[i - 1].noteNumber <= events[i].noteNumber));
}

TEST (ExpressionSetDerived, CopiesKeepTheKeyAndTheMinorLinkButNotThePlaceInTheLists)
{
    auto minor = std::make_shared<const ExpressionSet> (makeSet ({ 57 }));
    auto source = makeSet ({ 64, 60 });
    source.relativeMinorSet = minor;
    source.baseScale = MusicTheory::ScaleId { juce::Uuid(), juce::Uuid() };
    source.index = 7;
    source.indexInType = 3;

    // Asking for 2 notes adds nothing to a phrase of two, so this also covers the path where
    // extended has nothing to append.
    for (const auto& derived : { source.extended (2), source.withSortedEvents(), source.withExpressionData ({}) })
    {
        EXPECT_EQ (derived.index, 0);
        EXPECT_EQ (derived.indexInType, 0);
        EXPECT_EQ (derived.relativeMinorSet, minor);
        EXPECT_EQ (derived.baseScale, source.baseScale);
        EXPECT_EQ (derived.uuid, source.uuid);
        EXPECT_EQ (derived.mood, "Calm");
    }
}

TEST (ExpressionSetDerived, SortedEventsPutTheLowerNoteFirstAtEqualPositions)
{
    auto set = makeSet ({});
    set.expressionsData.events = { { 0, 0, 67, 90, 480, 0, 10, 0 }, { 1, 0, 64, 90, 480, 0, 10, 0 }, { 2, 0, 72, 90, 0, 0, 10, 0 } };
    const auto sorted = set.withSortedEvents().expressionsData.events;
    ASSERT_EQ (sorted.size(), 3u);
    EXPECT_EQ (sorted[0].noteNumber, 72);
    EXPECT_EQ (sorted[1].noteNumber, 64);
    EXPECT_EQ (sorted[2].noteNumber, 67);
}
} // namespace Tonvia::Data
