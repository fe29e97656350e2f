/*
 * Checks the arpeggio from its parts up to its playback. Pattern index lists and step lengths are
 * tested first, as free functions; the fixture tests then set properties on a transform and let it
 * rewrite a copy of a chord's notes in place. The pool of keys is the chord repeated over the
 * octave range, the pattern picks from that pool, and the step size spaces the picks. The return
 * value of apply tells whether the notes were replaced. The last test holds a snapshot to the same
 * output as the transform it came from.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Support/AllocationCounter.h"
#include "Support/ChordSlices.h"
#include "Support/MotionSnapshots.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace Tonvia::Sequencer::Arpeggio
{
namespace
{
// Starts are cut to whole ticks so that they compare with plain integer lists.
std::vector<int> startsOf (const std::vector<TransformedNote>& notes)
{
    std::vector<int> starts;

    for (const auto& note : notes)
        starts.push_back (static_cast<int> (note.timeStart));

    return starts;
}

std::vector<int> keysOf (const std::vector<TransformedNote>& notes)
{
    std::vector<int> keys;

    for (const auto& note : notes)
        keys.push_back (note.noteKey);

    return keys;
}

// Map keys are the numeric pattern values, and the list at position n - 1 belongs to a pool of n
// notes. Patterns that turn round without repeating leave out the note the next pass starts on:
// pattern 2 with n = 4 gives 0 1 2 3 2 1, then 0 again. That rule leaves nothing for n = 1, hence
// the empty lists. Pattern 9 starts at n / 2 and alternates below and above. Pattern 10 is no
// plain mirror of 8: for n = 5 it goes out as 0 4 1 3 2 and returns as 1 3 0.
TEST (ArpeggioPatterns, EverySixteenForPoolsOfOneToSix)
{
    // Expected lists written out from the rules of each pattern, for n = 1 ... 6.
    const std::map<int, std::vector<std::vector<int>>> expected {
        { 0, { { 0 }, { 0, 1 }, { 0, 1, 2 }, { 0, 1, 2, 3 }, { 0, 1, 2, 3, 4 }, { 0, 1, 2, 3, 4, 5 } } },
        { 1, { { 0 }, { 1, 0 }, { 2, 1, 0 }, { 3, 2, 1, 0 }, { 4, 3, 2, 1, 0 }, { 5, 4, 3, 2, 1, 0 } } },
        { 2, { {}, { 0, 1 }, { 0, 1, 2, 1 }, { 0, 1, 2, 3, 2, 1 }, { 0, 1, 2, 3, 4, 3, 2, 1 }, { 0, 1, 2, 3, 4, 5, 4, 3, 2, 1 } } },
        { 3, { { 0, 0 }, { 0, 1, 1, 0 }, { 0, 1, 2, 2, 1, 0 }, { 0, 1, 2, 3, 3, 2, 1, 0 }, { 0, 1, 2, 3, 4, 4, 3, 2, 1, 0 }, { 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0 } } },
        { 4, { {}, { 1, 0 }, { 2, 1, 0, 1 }, { 3, 2, 1, 0, 1, 2 }, { 4, 3, 2, 1, 0, 1, 2, 3 }, { 5, 4, 3, 2, 1, 0, 1, 2, 3, 4 } } },
        { 5, { { 0, 0 }, { 1, 0, 0, 1 }, { 2, 1, 0, 0, 1, 2 }, { 3, 2, 1, 0, 0, 1, 2, 3 }, { 4, 3, 2, 1, 0, 0, 1, 2, 3, 4 }, { 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5 } } },
        { 6, { { 0, 0 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1, 2, 2 }, { 0, 0, 1, 1, 2, 2, 3, 3 }, { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4 }, { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 } } },
        { 7, { { 0, 0 }, { 1, 1, 0, 0 }, { 2, 2, 1, 1, 0, 0 }, { 3, 3, 2, 2, 1, 1, 0, 0 }, { 4, 4, 3, 3, 2, 2, 1, 1, 0, 0 }, { 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0 } } },
        { 8, { { 0 }, { 0, 1 }, { 0, 2, 1 }, { 0, 3, 1, 2 }, { 0, 4, 1, 3, 2 }, { 0, 5, 1, 4, 2, 3 } } },
        { 9, { { 0 }, { 1, 0 }, { 1, 0, 2 }, { 2, 1, 3, 0 }, { 2, 1, 3, 0, 4 }, { 3, 2, 4, 1, 5, 0 } } },
        { 10, { {}, { 0, 1 }, { 0, 2, 1, 0 }, { 0, 3, 1, 2, 1, 3 }, { 0, 4, 1, 3, 2, 1, 3, 0 }, { 0, 5, 1, 4, 2, 3, 2, 4, 1, 5 } } },
        { 11, { {}, { 0, 1 }, { 0, 1, 0, 2 }, { 0, 1, 0, 2, 0, 3 }, { 0, 1, 0, 2, 0, 3, 0, 4 }, { 0, 1, 0, 2, 0, 3, 0, 4, 0, 5 } } },
        { 12, { {}, { 0, 1 }, { 0, 1, 0, 2 }, { 0, 1, 0, 2, 0, 3, 0, 2 }, { 0, 1, 0, 2, 0, 3, 0, 4, 0, 3, 0, 2 }, { 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 4, 0, 3, 0, 2 } } },
        { 13, { {}, { 0, 1 }, { 0, 2, 1, 2 }, { 0, 3, 1, 3, 2, 3 }, { 0, 4, 1, 4, 2, 4, 3, 4 }, { 0, 5, 1, 5, 2, 5, 3, 5, 4, 5 } } },
        { 14, { {}, { 0, 1 }, { 0, 2, 1, 2 }, { 0, 3, 1, 3, 2, 3, 1, 3 }, { 0, 4, 1, 4, 2, 4, 3, 4, 2, 4, 1, 4 }, { 0, 5, 1, 5, 2, 5, 3, 5, 4, 5, 3, 5, 2, 5, 1, 5 } } },
        { 15, { {}, { 0, 1, 1 }, { 0, 2, 2, 1, 2, 2 }, { 0, 3, 3, 1, 3, 3, 2, 3, 3, 1, 3, 3 }, { 0, 4, 4, 1, 4, 4, 2, 4, 4, 3, 4, 4, 2, 4, 4, 1, 4, 4 }, { 0, 5, 5, 1, 5, 5, 2, 5, 5, 3, 5, 5, 4, 5, 5, 3, 5, 5, 2, 5, 5, 1, 5, 5 } } },
    };

    // Shared by all calls, so getPatternIndices has to replace the old contents; appending would
    // carry one pattern into the next.
    std::vector<int> indices;

    for (const auto& [pattern, lists] : expected)
    {
        for (int n = 1; n <= 6; ++n)
        {
            getPatternIndices (static_cast<PatternType> (pattern), n, indices);
            EXPECT_EQ (indices, lists[static_cast<size_t> (n - 1)]) << getPatternToDescription()[pattern] << " n=" << n;
        }
    }

    // One below the range, one past its end and one far beyond it, since a stored pattern is a
    // plain integer.
    for (const auto outside : { -1, 16, 1000 })
    {
        getPatternIndices (static_cast<PatternType> (outside), 3, indices);
        EXPECT_EQ (indices, (std::vector<int> { 0, 1, 2 })) << outside << " plays Up";
    }
}

TEST (ArpeggioSteps, TicksOfEveryStepAndOfValuesOutsideTheList)
{
    // Steps come in threes: straight, dotted at 3/2 and triplet at 2/3 of the straight length. A
    // quarter is 960 ticks, so its group reads 960, 1440, 640.
    const std::vector<float> ticks { 3840, 5760, 2560, 1920, 2880, 1280, 960, 1440, 640, 480, 720, 320, 240, 360, 160, 120, 180, 80 };
    ASSERT_EQ (getStepSizeDescription().size(), 18);

    for (int step = 0; step < 18; ++step)
        EXPECT_EQ (getStepSizeInTicks (static_cast<StepSize> (step)), ticks[static_cast<size_t> (step)]) << getStepSizeDescription()[step];

    // Values below the list give the straight whole note. Values above it take the shortest group,
    // 120, 180, 80, and keep their place within a group of three, so 19 is dotted like 1 and 4.
    EXPECT_EQ (getStepSizeInTicks (static_cast<StepSize> (-1)), 3840.0f);
    EXPECT_EQ (getStepSizeInTicks (static_cast<StepSize> (-2)), 3840.0f);
    EXPECT_EQ (getStepSizeInTicks (static_cast<StepSize> (18)), 120.0f);
    EXPECT_EQ (getStepSizeInTicks (static_cast<StepSize> (19)), 180.0f);
    EXPECT_EQ (getStepSizeInTicks (static_cast<StepSize> (20)), 80.0f);

    EXPECT_EQ (getNoteDurationRatio (QuarterStep), 0.25f);
    EXPECT_EQ (getNoteDurationRatio (HalfStep), 0.5f);
    EXPECT_EQ (getNoteDurationRatio (FullStep), 1.0f);
    EXPECT_EQ (getNoteDurationRatio (static_cast<NoteDuration> (-1)), 1.0f);
}

class ArpeggioTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // Builds the transform directly with uid 1 instead of asking the project to create it, so
    // tests apply it by hand to the notes they choose.
    std::shared_ptr<Transform> makeArpeggio (PatternType pattern = Up, StepSize step = Note1_8)
    {
        return Sequencer::Transform::make_shared<Transform> (1, project, undoManager, true, pattern, step);
    }

    void set (Transform& arpeggio, std::string_view key, int value) { arpeggio.properties.set (key, value, InvisibleAction); }

    Tonvia::Test::ChordSlices slices;

    // A one-bar C major chord clip.
    Tonvia::Test::ChordSlices clip = Tonvia::Test::ChordSlices().add ({ 60, 64, 67 }, 0, 3840);
};

// Eight steps of 480 fill the bar of 3840. The pass of three begun at 2880 is still finished,
// which puts a ninth note at 3840, exactly on the bar's end. Notes after the first pass carry the
// repeat flag.
TEST_F (ArpeggioTest, AOneBarTriadCompletesThePassBegunInsideIt)
{
    // Copied because apply overwrites the vector it is given, and the original is needed for the
    // chord check below.
    auto notes = clip.notes;
    ASSERT_TRUE (makeArpeggio()->apply (notes, false));

    EXPECT_EQ (keysOf (notes), (std::vector<int> { 60, 64, 67, 60, 64, 67, 60, 64, 67 }));
    EXPECT_EQ (startsOf (notes), (std::vector<int> { 0, 480, 960, 1440, 1920, 2400, 2880, 3360, 3840 }));

    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_EQ (notes[i].timeLength, 480) << i;
        EXPECT_EQ (notes[i].repeatFlag, i >= 3 ? 1 : 0) << i;
        EXPECT_EQ (notes[i].sliceFlag, 1) << i;
        EXPECT_EQ (notes[i].chord.lock(), clip.chords.front()) << "pool notes keep their chord";
    }

    // Same chord and length without the chord clip: starts run from 0 to 3360, and the unfinished
    // third pass is cut off there.
    auto plain = slices.add ({ 60, 64, 67 }, 0, 3840, false).take();
    makeArpeggio()->apply (plain, false);
    EXPECT_EQ (plain.size(), 8u) << "outside a chord clip the note at the slice's end is not taken";
}

// Two octaves of a triad make a pool of six, so a pass lasts 6 * 480 = 2880 ticks. The second pass
// begins inside the bar and runs to its end, with its last note at 2880 + 5 * 480 = 5280.
TEST_F (ArpeggioTest, TwoOctavesRepeatEverySixSteps)
{
    const auto arpeggio = makeArpeggio();
    set (*arpeggio, "octaveRange", 2);
    auto notes = clip.notes;
    arpeggio->apply (notes, false);

    EXPECT_EQ (keysOf (notes), (std::vector<int> { 60, 64, 67, 72, 76, 79, 60, 64, 67, 72, 76, 79 }));
    EXPECT_EQ (notes[6].timeStart, 2880);
    EXPECT_EQ (notes.back().timeStart, 5280);
}

// The duration shortens the notes but not their spacing: starts stay 960 apart while each note
// lasts 960 * 0.25 = 240.
TEST_F (ArpeggioTest, NoteLengthIsAFractionOfTheStep)
{
    const auto arpeggio = makeArpeggio (Up, Note1_4);
    set (*arpeggio, "noteDuration", QuarterStep);
    auto notes = clip.notes;
    arpeggio->apply (notes, false);

    EXPECT_EQ (startsOf (notes), (std::vector<int> { 0, 960, 1920, 2880, 3840, 4800 }));

    for (const auto& note : notes)
        EXPECT_EQ (note.timeLength, 240);
}

TEST_F (ArpeggioTest, PatternsWithoutNotesLeaveTheClipUnchanged)
{
    const auto single = slices.add ({ 60 }, 0, 3840).take();

    // These are the patterns whose index list is empty for a pool of one. With nothing to play,
    // apply must return false and leave the held note at its full length.
    for (const auto pattern : { UpDown, DownUp, ConvergeDiverge, ThumbUp, ThumbUpDown, PinkyUp, PinkyUpDown, SpanishTremolo })
    {
        auto notes = single;
        EXPECT_FALSE (makeArpeggio (pattern)->apply (notes, false)) << pattern;
        EXPECT_EQ (startsOf (notes), startsOf (single));
        EXPECT_EQ (notes.front().timeLength, 3840);
    }

    // A range below one octave leaves the pool empty, with the same outcome as an empty pattern.
    for (const auto range : { 0, -3 })
    {
        const auto arpeggio = makeArpeggio();
        set (*arpeggio, "octaveRange", range);
        auto notes = clip.notes;
        EXPECT_FALSE (arpeggio->apply (notes, false)) << range;
        EXPECT_EQ (notes.size(), 3u);
    }
}

TEST_F (ArpeggioTest, PoolsStayInsideMidi)
{
    const auto arpeggio = makeArpeggio();
    set (*arpeggio, "octaveRange", 4);
    // Keys above 127 are dropped, not folded back. The second octave keeps 112 and 122 but loses
    // 132, the third keeps only 124, and the fourth adds nothing. The pool stays in octave order,
    // so 112 follows 120.
    auto notes = slices.add ({ 100, 110, 120 }, 0, 3840).take();
    arpeggio->apply (notes, false);

    auto keys = keysOf (notes);
    // Keeps the first pass only; the pool has six notes.
    keys.resize (6);
    EXPECT_EQ (keys, (std::vector<int> { 100, 110, 120, 112, 122, 124 }));

    // The pool ends after 120, 124, 127, which makes 18 notes. Reaching 127 also needs the begun
    // pass to be completed, since the bar itself has room for just eight steps.
    set (*arpeggio, "octaveRange", 1'000'000);
    notes = clip.notes;
    arpeggio->apply (notes, false);
    keys = keysOf (notes);
    // max_element returns the end iterator for an empty list, which must not be dereferenced.
    ASSERT_FALSE (keys.empty());
    EXPECT_EQ (*std::max_element (keys.begin(), keys.end()), 127) << "a huge range stops at MIDI's top";
}

TEST_F (ArpeggioTest, CreatedWithEighthsAndTitledByPattern)
{
    const auto arpeggio = makeArpeggio();
    // The fallback of -1 matches no step, so a property that was never stored cannot pass for
    // eighths.
    EXPECT_EQ (arpeggio->properties.getOrDefault ("stepSize", -1), Note1_8);
    EXPECT_EQ (arpeggio->getQuantization(), 480.0);
    EXPECT_EQ (arpeggio->getTitle(), "Up");
    EXPECT_EQ (arpeggio->getMainTitle(), "Arpeggio");
    EXPECT_EQ (arpeggio->getAnticipationTime(), 0.0);

    // 16 is one past the last pattern: the title has no text for it, while the notes fall back to
    // Up.
    set (*arpeggio, "pattern", 16);
    EXPECT_EQ (arpeggio->getTitle(), "");
    auto notes = clip.notes;
    arpeggio->apply (notes, false);
    auto keys = keysOf (notes);
    keys.resize (3);
    EXPECT_EQ (keys, (std::vector<int> { 60, 64, 67 })) << "plays Up";
}

// Four keys over two octaves give a pool of eight, and UpDown turns that into 2 * 7 = 14 steps of
// 240 ticks, a pass far longer than the 960 ticks held.
TEST_F (ArpeggioTest, ASnapshotPlaysLikeItsTransformWithoutAllocating)
{
    const auto arpeggio = makeArpeggio (UpDown, Note1_16);
    set (*arpeggio, "octaveRange", 2);
    arpeggio->properties.set ("global", true, InvisibleAction);

    const auto held = slices.add ({ 60, 64, 67, 71 }, 0, 960).take();

    const auto played = Tonvia::Test::compareSnapshotWithMotion (*arpeggio, arpeggio->getSnapshot(), held);
    // Two empty results would also compare equal, so the motion must have played something first.
    ASSERT_FALSE (played.byMotion.empty());
    EXPECT_EQ (played.bySnapshot, played.byMotion);
    EXPECT_EQ (played.byRepeatedSnapshot, played.byMotion);
    // Only the repeated run is held to zero allocations.
    EXPECT_EQ (played.repeatAllocations, 0u);
}
} // namespace
} // namespace Tonvia::Sequencer::Arpeggio
