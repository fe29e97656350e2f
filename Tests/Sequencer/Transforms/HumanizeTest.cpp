/*
 * Checks the transform that moves note starts and velocities, either by seeded random draws or
 * towards a rhythmic grid. The tests pass small note lists through one helper, which stores the
 * mode as a property and applies the transform to a copy, leaving the input to compare with.
 * Settings stay on the transform between calls, so a check runs with whatever resolution and depth
 * the test stored last. Random results are pinned by fixed numbers, grid results by ticks worked
 * out at 960 to a quarter note.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Support/ChordSlices.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tonvia::Sequencer::Humanize
{
namespace
{
class HumanizeTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    std::vector<TransformedNote> applied (Mode mode, std::vector<TransformedNote> notes)
    {
        humanize->properties.set ("mode", static_cast<int> (mode), InvisibleAction);
        humanize->apply (notes, false);
        return notes;
    }

    // uid, pitch and velocity seed every note; the fourth repeats the first.
    static std::vector<TransformedNote> sample()
    {
        auto notes = Tonvia::Test::ChordSlices().add ({ 60 }, 0, 480, false, 100).add ({ 64 }, 480, 480, false, 90).add ({ 67 }, 960, 480, false, 80).add ({ 60 }, 1440, 480, false, 100).notes;
        // Equal seeds make equal draws although these two notes start 1440 ticks apart: both shift
        // by about -5.58 ticks and both go from velocity 100 to 127.
        notes[0].uid = notes[3].uid = 7;
        notes[1].uid = 8;
        notes[2].uid = 9;
        return notes;
    }

    static std::vector<TransformedNote> startingAt (std::initializer_list<double> starts)
    {
        Tonvia::Test::ChordSlices slices;

        for (const auto start : starts)
            slices.add ({ 60 }, start, 100, false);

        return slices.notes;
    }

    // Base classes are built before members, so project and undoManager exist by now. A new
    // fixture is made for each test, so properties set in one do not reach the next.
    std::shared_ptr<Transform> humanize = Sequencer::Transform::make_shared<Transform> (1, project, undoManager, true);
};

TEST_F (HumanizeTest, RandomModesMatchTheGoldenDraws)
{
    // Computed once from the generator outside this code: r x 10 ticks and the velocities.
    const std::vector<double> offsets { -5.581448078155518, 9.799423217773438, -4.77802038192749, -5.581448078155518 };
    const std::vector<int> velocities { 127, 74, 95, 127 };
    const auto input = sample();

    const auto timed = applied (Timing, input);
    const auto louder = applied (Velocity, input);
    const auto both = applied (Both, input);

    for (size_t i = 0; i < input.size(); ++i)
    {
        EXPECT_NEAR (timed[i].timeStart - input[i].timeStart, offsets[i], 1e-6) << i;
        EXPECT_EQ (timed[i].noteVelocity, input[i].noteVelocity);
        EXPECT_EQ (louder[i].noteVelocity, velocities[i]) << i;
        EXPECT_EQ (louder[i].timeStart, input[i].timeStart);
        // Velocity is part of the seed, so changing it before the timing draw would give other
        // starts than Timing alone.
        EXPECT_EQ (both[i].timeStart, timed[i].timeStart) << "timing first, with the velocity it found";
        EXPECT_EQ (both[i].noteVelocity, louder[i].noteVelocity);
        EXPECT_EQ (both[i].timeLength, input[i].timeLength);
    }

    const auto again = applied (Both, input);

    // Comparing bits is stricter than the tolerance above: a generator that carried state from one
    // apply to the next would fail here.
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ (std::memcmp (&again[i].timeStart, &both[i].timeStart, sizeof (double)), 0) << "bit-identical on re-apply";
}

TEST_F (HumanizeTest, VelocitiesStayPlayableAndNear)
{
    Tonvia::Test::ChordSlices slices;

    // Ten keys at each of 127 velocities give 1270 pairs of pitch and velocity, including notes at
    // both limits, where a draw has to be held inside 1 to 127.
    for (int velocity = 1; velocity <= 127; ++velocity)
        for (unsigned char key = 40; key < 50; ++key)
            slices.add ({ key }, 0, 100, false, static_cast<unsigned char> (velocity));

    const auto result = applied (Velocity, slices.notes);

    for (size_t i = 0; i < result.size(); ++i)
    {
        const int before = slices.notes[i].noteVelocity;
        const int after = result[i].noteVelocity;
        EXPECT_GE (after, 1);
        EXPECT_LE (after, 127);
        // With these bounds a note at 1 can reach 33 at most, and one at 127 can fall no lower
        // than 94.
        EXPECT_LE (after - before, 32);

        EXPECT_GE (after - before, -33);
    }
}

TEST_F (HumanizeTest, QuantizeAndSwingSnapToTheResolution)
{
    const auto startsOf = [] (const std::vector<TransformedNote>& notes)
    {
        std::vector<double> starts;

        for (const auto& note : notes)
            starts.push_back (note.timeStart);

        return starts;
    };

    humanize->properties.set ("resolution", static_cast<int> (Arpeggio::Note1_4), InvisibleAction);
    // On a grid of 960, 500 is 0.52 steps and rounds to 1, 480 is exactly 0.5 and goes up to 960,
    // and -480 goes down to -960.
    EXPECT_EQ (startsOf (applied (Quantize, startingAt ({ 500, 480, 470, -480 }))), (std::vector<double> { 960, 960, 0, -960 })) << "halves away from zero";

    humanize->properties.set ("depth", 0.5f, InvisibleAction);
    // Depth is the share of the way to the grid: 500 + 0.5 * (960 - 500) = 730.
    EXPECT_NEAR (applied (Quantize, startingAt ({ 500 })).front().timeStart, 730, 1e-6);

    humanize->properties.set ("depth", std::numeric_limits<float>::quiet_NaN(), InvisibleAction);
    EXPECT_EQ (applied (Quantize, startingAt ({ 500 })).front().timeStart, 960) << "a depth that is not a number reads as 1";

    // The depth that is not a number is still stored, so full depth is restored before swing is
    // measured.
    humanize->properties.set ("depth", 1.0f, InvisibleAction);
    humanize->properties.set ("resolution", static_cast<int> (Arpeggio::Note1_8), InvisibleAction);
    // On a grid of 480, 470 snaps to index 1, the second of its pair, and moves back by 160 to
    // 320; 1450 snaps to index 3 and lands on 1440 - 160 = 1280.
    const auto eighths = startsOf (applied (Swing, startingAt ({ 0, 470, 960, 1450, -480 })));
    EXPECT_EQ (eighths[0], 0);
    EXPECT_NEAR (eighths[1], 320, 1e-6) << "the second of each pair comes a third early";
    EXPECT_EQ (eighths[2], 960);
    EXPECT_NEAR (eighths[3], 1280, 1e-6);
    EXPECT_EQ (eighths[4], -480) << "the remainder keeps the sign of a negative index";

    humanize->properties.set ("resolution", static_cast<int> (Arpeggio::Note1_8t), InvisibleAction);
    // The grid is now 320 and only index 1 of each three moves, by a third of a step; index 2
    // stays at 640 and index 3 opens the next group.
    const auto triplets = startsOf (applied (Swing, startingAt ({ 320, 640, 960 })));
    EXPECT_NEAR (triplets[0], 320 - 320.0 / 3, 1e-6);
    EXPECT_EQ (triplets[1], 640) << "triplets swing in groups of three";
    EXPECT_EQ (triplets[2], 960);

    // The grid index of such a start is far beyond the range of an integer type.
    EXPECT_TRUE (std::isfinite (applied (Swing, startingAt ({ 1e300 })).front().timeStart)) << "a far start snaps without overflowing";
}

TEST_F (HumanizeTest, OffAndUnknownModesChangeNothing)
{
    const auto input = sample();

    // Quantize is 5 and the last of six modes, so 6 and -1 lie just outside the list.
    for (const auto mode : { Off, static_cast<Mode> (6), static_cast<Mode> (-1) })
    {
        const auto result = applied (mode, input);

        for (size_t i = 0; i < input.size(); ++i)
        {
            EXPECT_EQ (result[i].timeStart, input[i].timeStart) << mode;
            EXPECT_EQ (result[i].noteVelocity, input[i].noteVelocity) << mode;
        }
    }
}

TEST_F (HumanizeTest, ParametersAndTheirTexts)
{
    std::vector<const ParameterManager::ParamData*> descriptions;

    // The pointers refer to data held by the attachments, so humanize has to outlive them.
    for (const auto& attachment : humanize->getAttachments())
        descriptions.push_back (&attachment->getParamData());

    ASSERT_EQ (descriptions.size(), 4u);
    EXPECT_EQ (descriptions[1]->name, "Mode");
    EXPECT_EQ (descriptions[1]->bigChoices.size(), 6u);
    EXPECT_EQ (descriptions[1]->bigChoices.at (Transforms::intToBig (5)), "Quantize");
    EXPECT_EQ (descriptions[2]->bigChoices.at (Transforms::intToBig (6)), "1/4");
    EXPECT_EQ (descriptions[2]->defaultBigValue, Transforms::intToBig (6));
    EXPECT_EQ (descriptions[3]->stringFromValue (0.5f, 10, *descriptions[3]), "50%");
}
} // namespace
} // namespace Tonvia::Sequencer::Humanize
