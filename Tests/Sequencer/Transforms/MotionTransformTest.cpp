/*
 * Drives the slicing, repeating and cutting in MotionTransform::apply with a motion whose output
 * is fixed, so that positions can be worked out by hand. ChordSlices supplies notes grouped by
 * chord, apply hands slices to FixedMotion, and the pattern it returns is repeated and placed on
 * the timeline. The tests then compare start, length and repeat flag exactly. Further tests cover
 * lists that apply must refuse, the lists of motion names, which transforms replace one another,
 * and the grouping of simultaneous events. A bar is 3840 ticks and a quarter 960.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "Support/ChordSlices.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer
{
namespace
{
// A motion whose pattern is a fixed row of notes on the slice's lowest key.
class FixedMotion : public MotionTransform
{
public:
    FixedMotion (Project& owner, UndoManager& manager, std::vector<std::pair<double, double>> rhythm, bool ring = false)
        : MotionTransform (1, owner, manager, true), steps (std::move (rhythm)), rings (ring)
    {
    }

    std::type_index getType() const override { return typeid (FixedMotion); }
    bool letNotesRing() const override { return rings; }

    // Replaces the slice with one note per step, at times counted from the pattern's own start;
    // moving them to the chord's position is left to apply. The slice must not be empty, because
    // its first note is the model for the new ones. With no steps it still returns true but leaves
    // the slice empty, which apply reports as false.
    bool applyMotionTransform (std::vector<TransformedNote>& slice) const override
    {
        ++calls;
        lastSliceSize = slice.size();
        // This has to be a copy: a reference to the first note would dangle once the slice is
        // cleared.
        const auto source = slice.front();
        slice.clear();

        for (const auto& [start, length] : steps)
        {
            auto& note = slice.emplace_back (source);
            note.timeStart = start;
            note.timeLength = length;
        }

        return true;
    }

    std::vector<std::pair<double, double>> steps;
    bool rings;
    // Mutable because applyMotionTransform is const; the two counters let a test see how apply
    // divided the list.
    mutable int calls = 0;
    mutable size_t lastSliceSize = 0;
};

struct Placed
{
    double start, length;
    int repeat;

    // Compares the doubles exactly, which works here because the expected positions are whole
    // ticks.
    bool operator== (const Placed&) const = default;
};

// Lets GoogleTest print readable values when a comparison of Placed lists fails.
std::ostream& operator<< (std::ostream& stream, const Placed& placed)
{
    return stream << "{" << placed.start << ", " << placed.length << ", " << placed.repeat << "}";
}

std::vector<Placed> placedOf (const std::vector<TransformedNote>& notes)
{
    std::vector<Placed> placed;

    for (const auto& note : notes)
        placed.push_back ({ note.timeStart, note.timeLength, note.repeatFlag });

    return placed;
}

class MotionTransformTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    const std::vector<std::pair<double, double>> fourQuarters { { 0, 960 }, { 960, 960 }, { 1920, 960 }, { 2880, 960 } };
    const std::vector<std::pair<double, double>> threeQuarters { { 0, 960 }, { 960, 960 }, { 1920, 960 } };

    // Two chords of one bar each.
    Tonvia::Test::ChordSlices slices;

    // With isChord false the notes belong to a note clip, where slice ends cut; with true they
    // form a chord clip.
    std::vector<TransformedNote> twoChords (bool isChord)
    {
        return slices.add ({ 60, 64 }, 0, 3840, isChord).add ({ 62, 65 }, 3840, 3840, isChord).take();
    }
};

TEST_F (MotionTransformTest, PatternsRunOnFromChordToChord)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, double>> rhythm;
        std::vector<Placed> expected;
    };

    // Three quarters last 2880 ticks, so the second pass starts at 2880 and its remaining steps
    // fall at 3840 and 4800, inside the second chord. The next pass starts at 5760. Repeat flags
    // are counted per chord: the pass already under way when the second chord begins has flag 0
    // there, and the one from 5760 has flag 1.
    const std::vector<Case> cases {
        { "four quarters fill each chord once",
          fourQuarters,
          { { 0, 960, 0 }, { 960, 960, 0 }, { 1920, 960, 0 }, { 2880, 960, 0 }, { 3840, 960, 0 }, { 4800, 960, 0 }, { 5760, 960, 0 }, { 6720, 960, 0 } } },
        { "three quarters carry their phase into the second chord",
          threeQuarters,
          { { 0, 960, 0 }, { 960, 960, 0 }, { 1920, 960, 0 }, { 2880, 960, 1 }, { 3840, 960, 0 }, { 4800, 960, 0 }, { 5760, 960, 1 }, { 6720, 960, 1 } } },
    };

    for (const auto& [name, rhythm, expected] : cases)
    {
        FixedMotion motion (project, undoManager, rhythm);
        auto notes = twoChords (false);
        ASSERT_TRUE (motion.apply (notes, false)) << name;
        EXPECT_EQ (placedOf (notes), expected) << name;
    }
}

TEST_F (MotionTransformTest, SliceEndsCutOrLetRing)
{
    // The first chord's long note is cut at its slice's end unless the motion lets notes ring.
    for (const auto ring : { false, true })
    {
        // The second step would sound from 1920 to 4920, but the slice ends at 3840, so without
        // ringing 1920 ticks of its 3000 remain.
        FixedMotion motion (project, undoManager, { { 0, 960 }, { 1920, 3000 } }, ring);
        auto notes = twoChords (false);
        motion.apply (notes, false);
        ASSERT_GE (notes.size(), 2u) << ring;
        EXPECT_EQ (notes[1].timeStart, 1920) << ring;
        EXPECT_EQ (notes[1].timeLength, ring ? 3000 : 1920) << ring;
    }

    // A chord clip neither drops nor cuts: the pass begun inside the slice plays in full.
    FixedMotion motion (project, undoManager, threeQuarters);
    // The pass begun at 2880 keeps its steps at 3840 and 4800 although the slice ends at 3840; no
    // further pass begins at 5760.
    auto notes = slices.add ({ 60 }, 0, 3840).take();
    motion.apply (notes, false);
    EXPECT_EQ (placedOf (notes), (std::vector<Placed> { { 0, 960, 0 }, { 960, 960, 0 }, { 1920, 960, 0 }, { 2880, 960, 1 }, { 3840, 960, 1 }, { 4800, 960, 1 } }));
}

TEST_F (MotionTransformTest, OnlyTheLastSliceTakesNotesInItsLastSixteenth)
{
    // A sixteenth is 240 ticks, so the last one of a bar starts at 3600 and the step at 3700 lies
    // in it. The first slice loses that step, while the last slice keeps it at 3840 + 3700 = 7540.
    FixedMotion motion (project, undoManager, { { 0, 240 }, { 3700, 140 } });
    auto notes = twoChords (false);
    motion.apply (notes, false);
    EXPECT_EQ (placedOf (notes), (std::vector<Placed> { { 0, 240, 0 }, { 3840, 240, 0 }, { 7540, 140, 0 } }));
}

TEST_F (MotionTransformTest, FaultyListsAreLeftAlone)
{
    FixedMotion motion (project, undoManager, fourQuarters);

    // The call count must be checked before motion is applied again below, since the counter runs
    // on for the life of the object.
    auto unsliced = slices.add ({ 60, 64 }, 0, -1).add ({ 62 }, 3840, 3840).take();
    EXPECT_TRUE (motion.apply (unsliced, false));
    EXPECT_EQ (motion.calls, 1) << "a negative first length hands the whole list over at once";
    EXPECT_EQ (motion.lastSliceSize, 3u);

    FixedMotion silent (project, undoManager, {});
    const auto original = twoChords (false);
    auto notes = original;
    EXPECT_FALSE (silent.apply (notes, false));
    EXPECT_EQ (placedOf (notes), placedOf (original)) << "an empty pattern";

    // One chord note and one plain note in the same list make apply refuse it and keep both.
    auto mixed = slices.add ({ 60 }, 0, 3840, true).add ({ 62 }, 3840, 3840, false).take();
    EXPECT_FALSE (motion.apply (mixed, false));
    EXPECT_EQ (mixed.size(), 2u);

    // Notes refer to their chord weakly, so emptying the list of chords leaves a note whose chord
    // can no longer be reached.
    Tonvia::Test::ChordSlices orphans;
    orphans.add ({ 60 }, 0, 3840);
    orphans.chords.clear();
    EXPECT_FALSE (motion.apply (orphans.notes, false)) << "a chord that is gone";
    EXPECT_EQ (orphans.notes.size(), 1u);

    std::vector<TransformedNote> empty;
    EXPECT_FALSE (motion.apply (empty, false));
}

TEST_F (MotionTransformTest, NamesOfTheMotionFamilies)
{
    // The total is the five articulations plus the seven expressions listed below.
    EXPECT_EQ (getMotionNames().size(), 12);
    EXPECT_EQ (getArticulationNames(), (juce::StringArray { "Arpeggio", "Passages", "Strumming", "Chord Follow", "User" }));
    EXPECT_EQ (getExpressionNames(), (juce::StringArray { "Performances", "Phrases", "Rhythms", "Bass", "Melody", "Sequences", "StrummedSequences" }));
    // The enum value is the index into the expression names, so reordering either one breaks this
    // match; 0 and 6 are the two ends, and 7 and -1 lie just outside.
    EXPECT_EQ (getExpressionName (static_cast<ExpressionType> (0)), "Performances");
    EXPECT_EQ (getExpressionName (static_cast<ExpressionType> (6)), "StrummedSequences");
    EXPECT_EQ (getExpressionName (static_cast<ExpressionType> (7)), "");
    EXPECT_EQ (getExpressionName (static_cast<ExpressionType> (-1)), "");
}

TEST_F (MotionTransformTest, AMotionReplacesMotionsOnly)
{
    const auto arpeggio = Transform::make_shared<Arpeggio::Transform> (1, project, undoManager, true);
    const auto other = Transform::make_shared<Arpeggio::Transform> (2, project, undoManager, true);
    const auto humanize = Transform::make_shared<Humanize::Transform> (3, project, undoManager, true);

    // One arpeggio gives way to another, but an arpeggio and a humanize transform can stay side by
    // side, whichever of them is asked.
    EXPECT_TRUE (arpeggio->shouldReplace (*other));
    EXPECT_FALSE (arpeggio->shouldReplace (*humanize));
    EXPECT_FALSE (humanize->shouldReplace (*arpeggio));
}

TEST (GroupSimultaneousEvents, RunsOfOnePositionSortedByNoteNumber)
{
    const auto event = [] (int id, int noteNumber, int position) { return Data::ExpressionEvent { id, 0, noteNumber, 100, position, 0, 120, 0 }; };
    // Only neighbours in the list are grouped: event 5 is at position 0 like the first three, but
    // event 4 at 480 stands between, so it gets a group of its own. Within the first group, 60,
    // 60, 67 gives ids 2, 3, 1.
    const auto groups = MotionTransform::groupSimultaneousEvents ({ event (1, 67, 0), event (2, 60, 0), event (3, 60, 0), event (4, 64, 480), event (5, 62, 0) });

    std::vector<std::vector<int>> ids;

    for (const auto& group : groups)
    {
        ids.emplace_back();

        for (const auto& member : group)
            ids.back().push_back (member.noteId);
    }

    EXPECT_EQ (ids, (std::vector<std::vector<int>> { { 2, 3, 1 }, { 4 }, { 5 } })) << "equal note numbers keep their order";
    EXPECT_TRUE (MotionTransform::groupSimultaneousEvents ({}).empty());
}
} // namespace
} // namespace Tonvia::Sequencer
