/*
 * Pins how a chord is spread into a strum: the order of its notes, their start offsets in ticks,
 * their velocities and the direction handed on to the next strum. The first tests call
 * applyStrummingTransform directly on notes built by ChordSlices, passing the previous direction
 * in and reading the new one back through the same variable. The later ones go through a Transform
 * in a project, where profile and pattern come from its properties and the tempo from project.bpm.
 * The Medium offsets 46.08 and 94.9248 recur in several tests, so a change to that profile has to
 * be carried through them.
 */
#include "Sequencer/Transforms/Strumming.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Support/AllocationCounter.h"
#include "Support/ChordSlices.h"
#include "Support/MotionSnapshots.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <limits>

namespace Tonvia::Sequencer::Strumming
{
namespace
{
// Keeps the order of the list. A strum reorders the notes themselves, so an upstroke of 60, 64, 67
// reads 67, 64, 60 here; sorting the keys would hide a wrong direction.
std::vector<int> keysOf (const std::vector<TransformedNote>& notes)
{
    std::vector<int> keys;

    for (const auto& note : notes)
        keys.push_back (note.noteKey);

    return keys;
}

// Velocities follow the played order, so the first number belongs to the first note struck, not to
// the lowest key: medium down and medium up both read 100, 96, 92.
std::vector<int> velocitiesOf (const std::vector<TransformedNote>& notes)
{
    std::vector<int> velocities;

    for (const auto& note : notes)
        velocities.push_back (note.noteVelocity);

    return velocities;
}

void expectStarts (const std::vector<TransformedNote>& notes, const std::vector<double>& starts)
{
    // Stops before the loop can read past the end of notes. ASSERT_EQ returns from this helper
    // alone, so the calling test carries on with its next check.
    ASSERT_EQ (notes.size(), starts.size());

    // A thousandth of a tick absorbs rounding such as 184.320009 for 184.32, while a start that is
    // not a number still fails, since no comparison with it holds.
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR (notes[i].timeStart, starts[i], 1e-3) << i;
}

struct StrumCase
{
    const char* name;
    std::vector<unsigned char> keys;
    unsigned char velocity;
    // Plain integers rather than the enums, so that a row can hold stored values such as 9 or -2
    // that no enumerator has.
    int direction, profile;
    double tempo;
    // The three result lists run in played order and have one entry per key.
    std::vector<int> keysPlayed;
    std::vector<double> starts;
    std::vector<int> velocities;
};

TEST (Strum, SpreadsAndShapesTheChordByProfileAndDirection)
{
    // At 120 BPM a millisecond is 1.92 ticks; an upstroke is 0.8 times as long.
    const std::vector<StrumCase> cases {
        { "medium down", { 60, 64, 67 }, 100, 1, 2, 120.0, { 60, 64, 67 }, { 0.0, 46.08, 94.9248 }, { 100, 96, 92 } },
        { "medium up", { 60, 64, 67 }, 100, 2, 2, 120.0, { 67, 64, 60 }, { 0.0, 36.864, 75.93984 }, { 100, 96, 92 } },
        { "slow four-note ramp", { 60, 64, 67, 71 }, 100, 1, 1, 120.0, { 60, 64, 67, 71 }, { 0.0, 92.16, 176.9472, 254.9514 }, { 83, 83, 82, 78 } },
        { "half the tempo, twice the ticks", { 60, 64, 67 }, 100, 1, 2, 60.0, { 60, 64, 67 }, { 0.0, 23.04, 47.4624 }, { 100, 96, 92 } },
        { "tempo 0", { 60, 64, 67 }, 100, 1, 2, 0.0, { 60, 64, 67 }, { 0.0, 0.0, 0.0 }, { 100, 96, 92 } },
        { "one note, fast", { 60 }, 120, 1, 3, 120.0, { 60 }, { 0.0 }, { 127 } },
        { "quiet notes stay quiet", { 48, 55 }, 10, 1, 4, 120.0, { 48, 55 }, { 0.0, 19.2 }, { 11, 13 } },
        // Stored choices out of range and unusable tempi: Down, "Slow", no spread.
        { "profile 9, direction 7", { 60, 64, 67 }, 100, 7, 9, 0.0, { 60, 64, 67 }, { 0.0, 0.0, 0.0 }, { 90, 86, 82 } },
        { "profile -1, direction -2", { 60, 64, 67 }, 100, -2, -1, 120.0, { 60, 64, 67 }, { 0.0, 92.16, 176.9472 }, { 90, 86, 82 } },
        { "negative tempo", { 60, 64, 67 }, 100, 1, 1, -120.0, { 60, 64, 67 }, { 0.0, 0.0, 0.0 }, { 90, 86, 82 } },
        { "tempo not a number", { 60, 64, 67 }, 100, 1, 1, std::numeric_limits<double>::quiet_NaN(), { 60, 64, 67 }, { 0.0, 0.0, 0.0 }, { 90, 86, 82 } },
        { "infinite tempo", { 60, 64, 67 }, 100, 1, 1, std::numeric_limits<double>::infinity(), { 60, 64, 67 }, { 0.0, 0.0, 0.0 }, { 90, 86, 82 } },
    };

    for (const auto& strum : cases)
    {
        SCOPED_TRACE (strum.name);
        Tonvia::Test::ChordSlices slices;
        auto notes = slices.add (strum.keys, 0, 960, true, strum.velocity).take();
        // Zero means no previous strum. The call writes to this variable, so a new one per row
        // keeps one row's direction out of the next.
        auto lastDirection = 0;

        // A false return ends the whole test, leaving later rows unrun; the trace above names the
        // row that failed.
        ASSERT_TRUE (MotionTransform::applyStrummingTransform (notes, static_cast<Direction> (strum.direction), static_cast<ProfileType> (strum.profile), strum.tempo, lastDirection));
        EXPECT_EQ (keysOf (notes), strum.keysPlayed);
        expectStarts (notes, strum.starts);
        EXPECT_EQ (velocitiesOf (notes), strum.velocities);

        for (const auto& note : notes)
            EXPECT_EQ (note.timeLength, 960) << "lengths are kept";
    }
}

TEST (Strum, AlternateTurnsRoundAfterEachStrum)
{
    Tonvia::Test::ChordSlices slices;
    // Built once and copied for each pass, because the transform reorders and moves the notes it
    // is given.
    const auto chord = slices.add ({ 60, 64, 67 }, 0, 960).take();

    // The state before the strum, whether it is reversed, and the state after it.
    for (const auto& [before, reversed, after] : { std::tuple { 0, false, 1 }, { 1, true, -1 }, { -1, false, 1 } })
    {
        auto notes = chord;
        auto lastDirection = before;
        // Alternate reads the state and turns it round: 1 records a downstroke and leads to an
        // upstroke, -1 records an upstroke and leads to a downstroke, and 0 starts with a
        // downstroke.
        MotionTransform::applyStrummingTransform (notes, Direction::Alternate, ProfileType::Medium, 120.0, lastDirection);
        EXPECT_EQ (notes.front().noteKey, reversed ? 67 : 60) << before;
        EXPECT_EQ (lastDirection, after) << before;
    }

    // Fixed directions record themselves as well, so an Alternate strum has a state to turn from
    // after them.
    for (const auto& [direction, after] : { std::pair { Direction::Up, -1 }, { Direction::Down, 1 } })
    {
        auto notes = chord;
        auto lastDirection = 0;
        MotionTransform::applyStrummingTransform (notes, direction, ProfileType::Medium, 120.0, lastDirection);
        EXPECT_EQ (lastDirection, after);
    }
}

// The draw depends on the uids: these chords share keys and lengths, yet change profile and
// direction with firstUid. Uid 21, for one, draws the Medium upstroke, whose third note starts at
// 75.9398 as in the table above.
TEST (Strum, RandomIsFixedByTheNotes)
{
    struct Golden
    {
        unsigned int firstUid;
        std::vector<int> keys;
        std::vector<double> starts;
        std::vector<int> velocities;
    };

    // Five-note chords whose uids start at firstUid; each draw picks a row and a direction.
    const std::vector<Golden> golden {
        { 1, { 48, 55, 60, 64, 67 }, { 0.0, 184.320009, 353.894417, 509.902872, 653.430651 }, { 83, 83, 82, 78, 74 } },
        { 16, { 67, 64, 60, 55, 48 }, { 0.0, 73.728005, 141.557769, 203.961152, 261.372264 }, { 90, 86, 82, 75, 68 } },
        { 21, { 67, 64, 60, 55, 48 }, { 0.0, 36.864002, 75.939845, 117.360238, 161.265854 }, { 100, 96, 92, 84, 77 } },
        { 26, { 48, 55, 60, 64, 67 }, { 0.0, 19.200001, 34.560002, 46.848002, 56.678403 }, { 101, 125, 127, 127, 127 } },
    };

    for (const auto& expected : golden)
    {
        SCOPED_TRACE (expected.firstUid);
        Tonvia::Test::ChordSlices slices;
        // Has to be set before add, which numbers the notes as it builds them.
        slices.nextUid = expected.firstUid;
        const auto chord = slices.add ({ 48, 55, 60, 64, 67 }, 0, 960).take();
        auto notes = chord;
        auto lastDirection = 0;
        MotionTransform::applyStrummingTransform (notes, Direction::Random, ProfileType::Random, 120.0, lastDirection);

        EXPECT_EQ (keysOf (notes), expected.keys);
        expectStarts (notes, expected.starts);
        EXPECT_EQ (velocitiesOf (notes), expected.velocities);
        // 67 is the top key, so finding it first means an upstroke, recorded as -1.
        EXPECT_EQ (lastDirection, expected.keys.front() == 67 ? -1 : 1);

        // The second run gets the same notes and the same state, so a difference could come only
        // from something kept between calls or drawn from outside the notes.
        auto again = chord;
        lastDirection = 0;
        MotionTransform::applyStrummingTransform (again, Direction::Random, ProfileType::Random, 120.0, lastDirection);

        for (size_t i = 0; i < notes.size(); ++i)
        {
            // Comparing the bits is stricter than the tolerance in expectStarts, and than ==,
            // which takes 0.0 and -0.0 as equal.
            EXPECT_EQ (std::memcmp (&again[i].timeStart, &notes[i].timeStart, sizeof (double)), 0) << "bit-identical on re-apply";
            EXPECT_EQ (again[i].noteVelocity, notes[i].noteVelocity);
        }
    }
}

class StrummingTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // Leaves pattern unset, which plays as Down; tests that want another direction set it
    // themselves.
    std::shared_ptr<Transform> makeStrumming (ProfileType profile = ProfileType::Medium)
    {
        return Transform::make_shared<Transform> (1, project, undoManager, true, profile);
    }

    Tonvia::Test::ChordSlices slices;
};

TEST_F (StrummingTest, CreatedByNameStrumsSlowlyDown)
{
    const auto created = std::dynamic_pointer_cast<Transform> (Project::createTransformUnmanaged (project, undoManager, "strummingTransform", 1, {}, true));
    ASSERT_NE (created, nullptr);
    // The fallback -1 is no valid profile, so a missing property fails here instead of passing as
    // Slow.
    EXPECT_EQ (created->properties.getOrDefault ("profile", -1), 1);
    EXPECT_FALSE (created->properties.has ("pattern"));
    EXPECT_EQ (created->getTitle(), "Slow");
    EXPECT_EQ (created->getMainTitle(), "Strumming");
    EXPECT_TRUE (getMotionTypes().contains (created->getType()));

    std::vector<std::pair<juce::String, juce::String>> parameters;
    std::vector<juce::StringArray> choices;

    for (const auto& attachment : created->getAttachments())
    {
        const auto& description = attachment->getParamData();
        parameters.emplace_back (description.paramID, description.name);
        juce::StringArray texts;

        for (const auto& [key, text] : description.bigChoices)
            texts.add (text);

        choices.push_back (texts);
    }

    // The checks count from the back, so parameters ahead of profile and pattern don't disturb
    // them; this guard keeps size() - 2 from wrapping round below zero.
    ASSERT_GE (parameters.size(), 2u);
    EXPECT_EQ (parameters[parameters.size() - 2], (std::pair<juce::String, juce::String> { "profile", "Profile" }));
    EXPECT_EQ (parameters.back(), (std::pair<juce::String, juce::String> { "pattern", "Direction" }));
    EXPECT_EQ (choices[choices.size() - 2], (juce::StringArray { "Slower", "Slow", "Medium", "Fast", "Faster", "Random Speed" }));
    EXPECT_EQ (choices.back(), (juce::StringArray { "Alternate", "Down", "Up", "Random" }));
    EXPECT_EQ (created->getAttachments().back()->getParamData().defaultBigValue, Transforms::intToBig (1)) << "Down when absent";
}

TEST_F (StrummingTest, TitlesFollowTheProfile)
{
    const auto strumming = makeStrumming();

    // Values just outside 0 to 5 give an empty title, whereas applyStrummingTransform plays an
    // unknown profile as Slow. Profile 5 is titled Random, shorter than its menu text Random
    // Speed.
    for (const auto& [profile, title] : { std::pair { 0, "Slower" }, { 4, "Faster" }, { 5, "Random" }, { 6, "" }, { -1, "" } })
    {
        strumming->properties.set ("profile", profile, InvisibleAction);
        EXPECT_EQ (strumming->getTitle(), title) << profile;
    }
}

TEST_F (StrummingTest, AChordIsStrummedDownFromItsStartAtTheProjectTempo)
{
    const auto strumming = makeStrumming();
    strumming->properties.set ("pattern", static_cast<int> (Direction::Alternate), InvisibleAction);
    auto notes = slices.add ({ 60, 64, 67 }, 1920, 3840).take();

    ASSERT_TRUE (strumming->apply (notes, false));
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 60, 64, 67 })) << "every slice starts with no previous strum";
    expectStarts (notes, { 1920.0, 1966.08, 2014.9248 });

    project.bpm = 60.0;
    // The pattern is still Alternate and the apply above was a downstroke, yet this one is down
    // too: an upstroke would put the second note at 18.432, not 23.04. So no direction is carried
    // from one apply to the next.
    notes = slices.add ({ 60, 64, 67 }, 0, 3840).take();
    strumming->apply (notes, false);
    expectStarts (notes, { 0.0, 23.04, 47.4624 });
}

TEST_F (StrummingTest, EveryChordOfAFollowerIsStrummedAtItsOwnStart)
{
    // Bars, then a half bar between bars: a strum outlasts its chord, which must not push the
    // next chord's strum later.
    const std::vector<std::vector<std::pair<double, double>>> progressions {
        { { 0, 3840 }, { 3840, 3840 }, { 7680, 3840 }, { 11520, 3840 } },
        { { 0, 1920 }, { 1920, 3840 }, { 5760, 3840 } },
    };
    const auto strumming = makeStrumming();

    for (const auto& chords : progressions)
    {
        for (const auto& [start, length] : chords)
            slices.add ({ 60, 64, 67 }, start, length, false);

        // Relies on take() leaving the collection empty: were the first progression still in it,
        // the second would bring seven chords and fail the count below.
        auto notes = slices.take();
        ASSERT_TRUE (strumming->apply (notes, false));
        ASSERT_EQ (notes.size(), 3 * chords.size());

        // Notes come back grouped by chord, so chord 1 of the second progression is notes 3 to 5,
        // starting at 1920, 1966.08 and 2014.9248.
        for (size_t chord = 0; chord < chords.size(); ++chord)
            expectStarts ({ notes.begin() + static_cast<std::ptrdiff_t> (3 * chord), notes.begin() + static_cast<std::ptrdiff_t> (3 * chord + 3) },
                          { chords[chord].first, chords[chord].first + 46.08, chords[chord].first + 94.9248 });
    }

    auto snapshot = strumming->getSnapshot();
    EXPECT_TRUE (snapshot.motion.restartOnEachChord);
}

TEST_F (StrummingTest, ASnapshotPlaysLikeItsTransformWithoutAllocating)
{
    const auto strumming = makeStrumming (ProfileType::Random);
    strumming->properties.set ("pattern", static_cast<int> (Direction::Random), InvisibleAction);
    strumming->properties.set ("global", true, InvisibleAction);
    // Six notes, then five, so the snapshot has to follow a change of chord size as well as a new
    // random draw.
    const auto held = slices.add ({ 48, 55, 60, 64, 67, 72 }, 0, 3840).add ({ 45, 52, 57, 60, 64 }, 3840, 3840).take();

    const auto played = Tonvia::Test::compareSnapshotWithMotion (*strumming, strumming->getSnapshot(), held);
    // Two empty results would compare equal, so the transform must have played something for the
    // next checks to mean anything.
    ASSERT_FALSE (played.byMotion.empty());
    EXPECT_EQ (played.bySnapshot, played.byMotion);
    EXPECT_EQ (played.byRepeatedSnapshot, played.byMotion);
    EXPECT_EQ (played.repeatAllocations, 0u);
}
} // namespace
} // namespace Tonvia::Sequencer::Strumming
