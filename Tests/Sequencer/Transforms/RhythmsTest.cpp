/*
 * Checks how a rhythm phrase is played on the notes of a slice: its events pick slice notes by
 * index, and their timing is scaled to project ticks. The first tests pass a phrase made by pulse
 * straight to applyExpressionTransform and compare start, key, velocity and length of the notes
 * left in the slice. The library tests store a phrase first and reach it by uuid, through the
 * factory, a round trip through JSON and a snapshot. These ways of playing the phrase have to
 * agree with each other.
 */
#include "Sequencer/Transforms/Rhythms.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Support/AllocationCounter.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/MotionSnapshots.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tonvia::Sequencer::Expression::Rhythms
{
namespace
{
using Tonvia::Test::EventFixture;
using Tonvia::Test::PhraseFixture;

using Tonvia::Test::playedOf;
using Played = Tonvia::Test::PlayedNote;

// A phrase of the triad C E G, a beat apart at 480 ticks per beat.
PhraseFixture pulse (std::vector<EventFixture> events, int octaveDiff = 0, std::vector<int> notes = { 60, 64, 67 })
{
    PhraseFixture phrase { "Pulse", "Rhythms", "Pulses", std::move (notes) };
    phrase.events = std::move (events);
    phrase.octaveDiff = octaveDiff;
    return phrase;
}

class RhythmsTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // A default juce::Uuid is newly generated and names no set, so a transform made without a
    // pattern needs its set passed in by the test.
    std::shared_ptr<Transform> makeRhythms (const juce::Uuid& pattern = {})
    {
        return Transform::make_shared<Transform> (1, project, undoManager, true, pattern);
    }

    Tonvia::Test::ChordSlices slices;
};

// An event's index picks a slice note, not a phrase note: index 0 of 48, 52, 55 plays 48 + 12 =
// 60, and octaveDiff adds its octaves to that. Positions and lengths in phrase ticks are doubled
// and then divided by the speed factor, so 480 becomes 960 at 1.0, 480 at 2.0 and 1920 at 0.5.
TEST_F (RhythmsTest, EventsPlayTheSliceNotesTheyIndexAnOctaveUp)
{
    struct Case
    {
        const char* name;
        PhraseFixture phrase;
        std::vector<unsigned char> keys;
        double speedFactor;
        std::vector<Played> expected;
    };

    // Velocity 100 against event velocities 100, 20 and 90 gives 100, 60 and 95.
    const auto triad = pulse ({ { 0, 0, 480, 100 }, { 1, 480, 480, 20 }, { 2, 960, 240, 90 } });
    // The size of the slice limits the indexes, so index 3 is silent on three notes even if the
    // phrase has four. If the phrase has fewer notes than the slice, the extra slice notes reuse
    // its events: with two phrase notes, slice note 2 follows index 0, so 67 sounds together with
    // 60 at 0.
    const std::vector<Case> cases {
        { "in event order", triad, { 48, 52, 55 }, 1.0, { { 0, 60, 100, 960 }, { 960, 64, 60, 960 }, { 1920, 67, 95, 480 } } },
        { "twice as fast", triad, { 48, 52, 55 }, 2.0, { { 0, 60, 100, 480 }, { 480, 64, 60, 480 }, { 960, 67, 95, 240 } } },
        { "half as fast", triad, { 48, 52, 55 }, 0.5, { { 0, 60, 100, 1920 }, { 1920, 64, 60, 1920 }, { 3840, 67, 95, 960 } } },
        { "another chord", triad, { 50, 53, 57 }, 1.0, { { 0, 62, 100, 960 }, { 960, 65, 60, 960 }, { 1920, 69, 95, 480 } } },
        { "an octave lower phrase plays the chord's own octave", pulse ({ { 0, 0, 480, 100 } }, -1), { 48, 52, 55 }, 1.0, { { 0, 48, 100, 960 } } },
        { "an octave higher phrase two octaves up", pulse ({ { 2, 0, 480, 100 } }, 1), { 48, 52, 55 }, 1.0, { { 0, 79, 100, 960 } } },
        { "indexes outside the slice and empty events play nothing",
          pulse ({ { 3, 0, 480, 100 }, { -1, 0, 480, 100 }, { 1, 0, 0, 100 }, { 1, 480, 480, 100 } }, 0, { 60, 64, 67, 72 }),
          { 48, 52, 55 },
          1.0,
          { { 960, 64, 100, 960 } } },
        { "a set of two notes is extended to the slice's three",
          pulse ({ { 0, 0, 480, 100 }, { 1, 480, 480, 100 } }, 0, { 60, 67 }),
          { 48, 52, 55 },
          1.0,
          { { 0, 60, 100, 960 }, { 0, 67, 100, 960 }, { 960, 64, 100, 960 } } },
        { "no events", pulse ({}, 0, {}), { 48, 52, 55 }, 1.0, {} },
        // In 8 bits 124 + 12 would wrap round to 8.
        { "notes past MIDI's top are left out", pulse ({ { 0, 0, 480, 100 }, { 1, 480, 480, 100 } }), { 60, 124 }, 1.0, { { 0, 72, 100, 960 } } },
    };

    // One transform serves all the cases, so no result may depend on the case before it.
    const auto rhythms = makeRhythms();

    for (const auto& rhythm : cases)
    {
        SCOPED_TRACE (rhythm.name);
        auto notes = slices.add (rhythm.keys, 0, 3840).take();
        ASSERT_TRUE (rhythms->applyExpressionTransform (notes, Tonvia::Test::makeExpressionSet (rhythm.phrase), {}, rhythm.speedFactor));
        EXPECT_EQ (playedOf (notes), rhythm.expected);
    }
}
// An event outside the slice is skipped before the time settings matter. That is why index 5 or -1
// gives success and an empty slice even with settings that are refused when there is something to
// play. The case with a NaN factor is there because NaN compares false with any number, so a test
// for values at or below zero would not catch it.
TEST_F (RhythmsTest, UnplayablePhrasesLeaveTheSliceUnchanged)
{
    struct Case
    {
        const char* name;
        int ticksPerBeat, noteIndex;
        double speedFactor;
        bool applies;
    };

    const std::vector<Case> cases {
        { "no ticks per beat", 0, 0, 1.0, false },
        { "negative ticks per beat", -480, 0, 1.0, false },
        { "no ticks per beat, but nothing to play", 0, 5, 1.0, true },
        { "speed factor 0", 480, 0, 0.0, false },
        { "negative speed factor", 480, 0, -1.0, false },
        { "speed factor not a number", 480, 0, std::numeric_limits<double>::quiet_NaN(), false },
        { "negative speed factor, but nothing to play", 480, -1, -1.0, true },
    };

    const auto rhythms = makeRhythms();
    // Stays unchanged, so that each case starts from a fresh copy and can be compared with the
    // notes as they were.
    const auto held = slices.add ({ 48, 52, 55 }, 0, 3840).take();

    for (const auto& fault : cases)
    {
        SCOPED_TRACE (fault.name);
        auto phrase = pulse ({ { fault.noteIndex, 0, 480, 100 } });
        phrase.ticksPerBeat = fault.ticksPerBeat;
        auto notes = held;

        EXPECT_EQ (rhythms->applyExpressionTransform (notes, Tonvia::Test::makeExpressionSet (phrase), {}, fault.speedFactor), fault.applies);
        EXPECT_EQ (playedOf (notes), fault.applies ? std::vector<Played> {} : playedOf (held));
    }
}

class RhythmsLibraryTest : public RhythmsTest
{
protected:
    void SetUp() override
    {
        // The indexes 0, 1, 2, 1 a beat apart fill one bar of 4 * 960 = 3840 project ticks, which
        // is the length of the chords below. Each event lasts half a beat.
        auto eighths = pulse ({ { 0, 0, 240, 100 }, { 1, 480, 240, 100 }, { 2, 960, 240, 100 }, { 1, 1440, 240, 100 } });
        // The name is set before the library is built and the uuid is taken, so both work from the
        // same fixture.
        eighths.name = "Eighths";
        Tonvia::Test::buildLibrary (expressionSets, { eighths });
        uuid = Tonvia::Test::fixtureUuid (eighths);
    }

    juce::Uuid uuid;
};

TEST_F (RhythmsLibraryTest, CreatedByNamePlaysItsSetOnEveryChord)
{
    const auto rhythms = Project::createTransformUnmanaged (project, undoManager, "rhythmsTransform", 1, uuid, true);
    ASSERT_NE (rhythms, nullptr);
    EXPECT_TRUE (getMotionTypes().contains (rhythms->getType()));
    // A cast to a reference throws if the factory made another type, which ends the test before
    // motion is used.
    auto& motion = dynamic_cast<Transform&> (*rhythms);
    EXPECT_EQ (motion.getTitle(), "Eighths");
    EXPECT_EQ (motion.getMainTitle(), "Rhythms");

    // A bar of quarter notes on C E G E, laid once over each one-bar chord.
    const auto held = slices.add ({ 48, 52, 55 }, 0, 3840).add ({ 45, 48, 52 }, 3840, 3840).take();
    auto notes = held;
    ASSERT_TRUE (rhythms->apply (notes, false));
    std::vector<int> keys, starts;

    for (const auto& note : notes)
    {
        keys.push_back (note.noteKey);
        starts.push_back (static_cast<int> (note.timeStart));
    }

    EXPECT_EQ (keys, (std::vector<int> { 60, 64, 67, 64, 57, 60, 64, 60 }));
    EXPECT_EQ (starts, (std::vector<int> { 0, 960, 1920, 2880, 3840, 4800, 5760, 6720 }));

    // Created with the null uuid, this transform can get its set only from the serialized data.
    // Playing the same notes as the first one shows that the reference to the set survives the
    // trip through JSON.
    const auto restored = Project::createTransformUnmanaged (project, undoManager, "rhythmsTransform", 2, juce::Uuid::null(), true);
    restored->deserialize (SerializedData::fromJSONString (rhythms->serialize().toJSONString()));
    auto replayed = held;
    ASSERT_TRUE (restored->apply (replayed, false));
    EXPECT_EQ (playedOf (replayed), playedOf (notes));
}

TEST_F (RhythmsLibraryTest, ASnapshotPlaysLikeItsTransformWithoutAllocating)
{
    const auto rhythms = makeRhythms (uuid);
    rhythms->properties.set ("global", true, InvisibleAction);
    rhythms->properties.set ("resolution", static_cast<int> (OneAndHalf), InvisibleAction);
    // Five notes are more than the three of the phrase, so the comparison also covers a set that
    // has to be extended to the slice.
    const auto held = slices.add ({ 48, 52, 55, 59, 62 }, 0, 3840).add ({ 45, 48, 52 }, 3840, 3840).take();

    const auto played = Tonvia::Test::compareSnapshotWithMotion (*rhythms, rhythms->getSnapshot(), held);
    // Without this check, two empty results would pass as equal.
    ASSERT_FALSE (played.byMotion.empty());
    EXPECT_EQ (played.bySnapshot, played.byMotion);
    EXPECT_EQ (played.byRepeatedSnapshot, played.byMotion);
    EXPECT_EQ (played.repeatAllocations, 0u);
}
} // namespace
} // namespace Tonvia::Sequencer::Expression::Rhythms
