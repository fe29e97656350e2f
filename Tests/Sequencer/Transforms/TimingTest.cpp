/*
 * Checks the changes Timing makes to a list of notes: density adds or removes notes within bars,
 * rotation shifts them round a loop, and length scales them. The tests of these changes go through
 * applied(), which sets the four properties, turns plain rows into notes, applies the modifier and
 * turns the result back into rows. With its default arguments rotation and length change nothing,
 * so a test can vary one setting alone. Positions are in ticks, 3840 to a bar.
 */
#include "Sequencer/Transforms/Modifiers/Timing.h"
#include "Support/ChordSlices.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
namespace
{
using Tonvia::Test::playedOf;
using Played = Tonvia::Test::PlayedNote;

// Each row is added as a slice of one key, so notes that share a start, like a triad at 0, go in
// one by one in the order given.
std::vector<TransformedNote> notesOf (const std::vector<Played>& played)
{
    Tonvia::Test::ChordSlices slices;

    for (const auto& note : played)
        slices.add ({ static_cast<unsigned char> (note.key) }, note.start, note.length, false, static_cast<unsigned char> (note.velocity));

    return slices.notes;
}

class TimingTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // Writes all four properties on each call because calls within a test share one timing object,
    // and a value left out would linger from the call before. The result of apply is not checked,
    // since some cases expect the notes back unchanged.
    std::vector<Played> applied (const std::vector<Played>& input, int density, int resolution = HalfBar, int increment = 0, float length = 1.0f)
    {
        timing->properties.set ("timingDensity", density, InvisibleAction);
        timing->properties.set ("timingRotateResolution", resolution, InvisibleAction);
        timing->properties.set ("timingRotateIncrement", increment, InvisibleAction);
        timing->properties.set ("timingLength", length, InvisibleAction);
        auto notes = notesOf (input);
        timing->apply (notes, false);
        return playedOf (notes);
    }

    // Base classes are built before members, so the fixture's project and undoManager exist by the
    // time this initializer uses them.
    std::shared_ptr<Timing> timing = Transform::make_shared<Timing> (1, project, undoManager, true);
};

TEST_F (TimingTest, DensityFillsTheCoarsestFreeSteps)
{
    // A step is a sixty-fourth of a bar, 60 ticks, and steps are taken in the order 32, 16, 48 and
    // so on. Added notes land 60 ticks ahead of those marks: 32 * 60 - 60 = 1860, then 900 and
    // 2820.
    EXPECT_EQ (applied ({ { 0, 60, 100, 960 } }, 1), (std::vector<Played> { { 0, 60, 100, 960 }, { 1860, 60, 100, 960 } }));

    // Golden choices of pitch and velocity, computed once from the generator outside this code.
    const std::vector<Played> triad { { 0, 60, 80, 480 }, { 0, 64, 100, 480 }, { 0, 67, 120, 480 } };
    EXPECT_EQ (applied (triad, 3),
               (std::vector<Played> { { 0, 60, 80, 480 }, { 0, 64, 100, 480 }, { 0, 67, 120, 480 }, { 900, 60, 92, 480 }, { 1860, 67, 87, 480 }, { 2820, 60, 83, 480 } }));

    const std::vector<Played> twoBars { { 0, 60, 80, 480 }, { 0, 64, 100, 480 }, { 0, 67, 120, 480 }, { 3840, 62, 90, 480 }, { 3840, 65, 110, 480 } };
    const auto expected = std::vector<Played> { { 0, 60, 80, 480 },     { 0, 64, 100, 480 },    { 0, 67, 120, 480 },    { 900, 65, 118, 480 },  { 1860, 62, 88, 480 },
                                                { 3840, 62, 90, 480 }, { 3840, 65, 110, 480 }, { 4740, 60, 109, 480 }, { 5700, 64, 99, 480 } };
    // Density counts per bar: two notes join at 900 and 1860, and two more a bar later at 4740 and
    // 5700. Pitches are drawn from the whole input, so the first bar gains 65 and 62, which the
    // input has only in the second.
    EXPECT_EQ (applied (twoBars, 2), expected);
    EXPECT_EQ (applied (twoBars, 2), expected) << "re-applying gives the same notes";

    EXPECT_EQ (applied ({ { 0, 60, 100, 960 }, { 900, 62, 100, 960 } }, 1).size(), 3u) << "a taken step is passed over uncounted";
}

TEST_F (TimingTest, DensityThinsFromTheMiddleOut)
{
    struct Case
    {
        int notes, density;
        std::vector<int> kept;
    };

    // Index 2 goes first, with four notes and with three. The first note stays, even at -16 or
    // when it is alone.
    for (const auto& [count, density, kept] : { Case { 4, -1, { 0, 1, 3 } }, Case { 4, -3, { 0 } }, Case { 3, -1, { 0, 1 } }, Case { 1, -1, { 0 } }, Case { 4, -16, { 0 } } })
    {
        std::vector<Played> input;

        // Starts 960 apart keep up to four notes in one bar, and the rising key tells which of
        // them were kept.
        for (int i = 0; i < count; ++i)
            input.push_back ({ i * 960.0, 60 + i, 100, 960 });

        std::vector<Played> expected;

        for (const auto index : kept)
            expected.push_back (input[static_cast<size_t> (index)]);

        EXPECT_EQ (applied (input, density), expected) << count << " notes, density " << density;
    }
}

TEST_F (TimingTest, DensityDropsNotesBeforeZeroAndVisitsOnlyBarsWithNotes)
{
    EXPECT_EQ (applied ({ { -10, 60, 100, 960 }, { 0, 62, 100, 960 } }, -1), (std::vector<Played> { { 0, 62, 100, 960 } }));
    // Two notes in, plus one added in each of the two bars that hold a note, makes four; the empty
    // bars between them gain nothing.
    EXPECT_EQ (applied ({ { 0, 60, 100, 960 }, { 3840.0 * 1e9, 62, 100, 960 } }, 1).size(), 4u) << "a stray far note costs one bar";

    auto notes = notesOf ({ { 0, 60, 100, 960 } });
    // Called directly with one more than the 64 entries of the step table: it is refused and the
    // note stays.
    EXPECT_FALSE (timing->applyDensity (notes, 65));
    EXPECT_EQ (notes.size(), 1u);
}

TEST_F (TimingTest, RotationWrapsInsideTheLoop)
{
    struct Case
    {
        const char* name;
        int resolution, increment;
        std::vector<Played> input, expected;
    };

    // Where notes move, the loop is 3840 ticks, the end of the last note. Half a bar adds 1920, so
    // 2000 becomes 3920 and wraps to 80. 1700 becomes 3620, within the last 240 ticks, and wraps
    // to -220; cutting the part before zero leaves 500 - 220 = 280. A length of 300 would leave
    // 80, below 120, so that note goes. 2,000,001 half bars are a million whole loops and one half
    // bar.
    const std::vector<Case> cases {
        { "half bars: 2000 moves to 80", HalfBar, 1, { { 2000, 60, 100, 400 }, { 3440, 62, 100, 400 } }, { { 80, 60, 100, 400 }, { 1520, 62, 100, 400 } } },
        { "1700 lands in the last 240 ticks, wraps to -220 and is clipped",
          HalfBar, 1, { { 1700, 60, 100, 500 }, { 3440, 62, 100, 400 } }, { { 0, 60, 100, 280 }, { 1520, 62, 100, 400 } } },
        { "a clipped note below 120 ticks goes", HalfBar, 1, { { 1700, 60, 100, 300 }, { 3440, 62, 100, 400 } }, { { 1520, 62, 100, 400 } } },
        { "one bar: a note before 3600 wraps to itself, cut at the end",
          OneBar, 1, { { 0, 60, 100, 960 }, { 3000, 62, 100, 840 } }, { { 0, 60, 100, 960 }, { 3000, 62, 100, 840 } } },
        { "a resolution out of range reads as half bars", -1, 1, { { 2000, 60, 100, 400 }, { 3440, 62, 100, 400 } }, { { 80, 60, 100, 400 }, { 1520, 62, 100, 400 } } },
        { "an increment of millions wraps as its remainder does",
          HalfBar, 2'000'001, { { 2000, 60, 100, 400 }, { 3440, 62, 100, 400 } }, { { 80, 60, 100, 400 }, { 1520, 62, 100, 400 } } },
        { "a loop of no length leaves the notes", HalfBar, 1, { { 0, 60, 100, 1 } }, { { 0, 60, 100, 1 } } },
        { "nor does a note that ends before the start", HalfBar, 3, { { -500, 60, 100, 100 } }, { { -500, 60, 100, 100 } } },
    };

    for (const auto& [name, resolution, increment, input, expected] : cases)
        EXPECT_EQ (applied (input, 0, resolution, increment), expected) << name;
}

TEST_F (TimingTest, LengthScalesLastAndReadsBadValuesAsOne)
{
    EXPECT_EQ (applied ({ { 0, 60, 100, 960 } }, 0, HalfBar, 0, 0.5f), (std::vector<Played> { { 0, 60, 100, 480 } }));

    // As factors these would spread into the note lengths, so they count as 1 and 960 stays 960.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        EXPECT_EQ (applied ({ { 0, 60, 100, 960 } }, 0, HalfBar, 0, bad), (std::vector<Played> { { 0, 60, 100, 960 } }));

    std::vector<TransformedNote> none;
    EXPECT_FALSE (timing->apply (none, false));
}

TEST_F (TimingTest, TheNoteIndexTableRunsFromCoarseToFine)
{
    const auto& table = getNoteIndexTable<64>();
    // Each level halves the spacing: 32, then 16 and 48, then the odd multiples of 8. The even
    // steps above zero fill 31 entries, ending with 62 at index 30; the 32 odd steps take indexes
    // 31 to 62, and step 0 comes last.
    EXPECT_EQ (std::vector<int> (table.begin(), table.begin() + 7), (std::vector<int> { 32, 16, 48, 8, 24, 40, 56 }));
    EXPECT_EQ (table[30], 62);
    EXPECT_EQ (table[31], 1);
    EXPECT_EQ (table[62], 63);
    EXPECT_EQ (table[63], 0);
}

TEST_F (TimingTest, ParameterTexts)
{
    juce::StringArray identifiers;

    for (const auto& attachment : timing->getAttachments())
        identifiers.add (attachment->getParamData().paramID);

    EXPECT_EQ (identifiers, (juce::StringArray { "bypass", "timingDensity", "timingLength", "timingRotateResolution", "timingRotateIncrement" }));

    // Position 2 is timingLength in the list checked above, so this line depends on that order.
    const auto& description = std::next (timing->getAttachments().begin(), 2)->get()->getParamData();
    // The text is a rounded percentage. As a float, 1.05 lies just below its decimal value, so
    // cutting off the fraction would give 104.
    EXPECT_EQ (description.stringFromValue (1.05f, 10, description), "105");
    EXPECT_FLOAT_EQ (description.valueFromString ("50"), 0.5f);
}
} // namespace
} // namespace Tonvia::Sequencer::Transforms::Modifiers
