/*
 * Checks how strummed phrases are played on a slice. Events at one position form a strum, whose
 * notes are spread in time, reordered by direction, accented by their place in the bar and cut or
 * stretched to meet the next strum. The tests of one rule at a time build phrases with chordAt,
 * joined and strums, then run them through play or call getChordToPlay directly. The library tests
 * set the project to 6/8 and reach the phrase by uuid, which covers the registered choices,
 * restoring from JSON and the snapshot.
 */
#include "Sequencer/Transforms/StrummedSequences.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Sequencer/Transforms/ValueConversions.h"
#include "Support/AllocationCounter.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/MotionSnapshots.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Expression::StrummedSequences
{
namespace
{
using Strumming::Alternative;
using Strumming::Direction;
using Strumming::ProfileType;
using Tonvia::Test::EventFixture;
using Tonvia::Test::PhraseFixture;

std::vector<int> keysOf (const std::vector<TransformedNote>& notes)
{
    std::vector<int> keys;

    for (const auto& note : notes)
        keys.push_back (note.noteKey);

    return keys;
}

// A strummed phrase at 960 ticks per beat, so phrase ticks are project ticks at factor 1.
PhraseFixture strums (std::vector<EventFixture> events, std::vector<int> notes = { 60, 64, 67 }, int octaveDiff = 0)
{
    PhraseFixture phrase { "Strums", "StrummedSequences", "Folk", std::move (notes) };
    phrase.ticksPerBeat = 960;
    phrase.events = std::move (events);
    phrase.octaveDiff = octaveDiff;
    return phrase;
}

// One event per note index of the chord at the position.
std::vector<EventFixture> chordAt (int position, int notes, int duration = 480, int velocity = 127)
{
    std::vector<EventFixture> events;

    for (int index = 0; index < notes; ++index)
        events.push_back ({ index, position, duration, velocity });

    return events;
}

// The fold over the comma operator appends the groups from left to right. Callers pass the strums
// in time order, so the events come out ordered by position.
template <class... Groups>
std::vector<EventFixture> joined (Groups... groups)
{
    std::vector<EventFixture> events;
    (events.insert (events.end(), groups.begin(), groups.end()), ...);
    return events;
}

class StrummedSequencesTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // Without a pattern the uuid is a newly generated one that names no set, which is enough for
    // tests that pass the set in themselves.
    std::shared_ptr<Transform> makeMotion (const juce::Uuid& pattern = {})
    {
        return Transform::make_shared<Transform> (1, project, undoManager, true, pattern);
    }

    // Plays the phrase on the notes in place and returns whether the settings could be used. The
    // Medium profile and the 120.0 are fixed here, and exact offsets in the tests, such as 46.08,
    // belong to these settings.
    bool play (std::vector<TransformedNote>& notes,
               const PhraseFixture& phrase,
               Data::MetaData::TimeSignature signature = { 4, 4 },
               Direction direction = Direction::Down,
               Alternative alternative = Alternative::Off,
               double speedFactor = 1.0)
    {
        // A new variable for each call, so one play leaves nothing in it for the next.
        auto lastDirection = -1;
        return makeMotion()->applyStrummedSequencesTransform (notes, Tonvia::Test::makeExpressionSet (phrase), speedFactor, direction,
                                                              ProfileType::Medium, alternative, signature, 120.0, lastDirection);
    }

    Tonvia::Test::ChordSlices slices;
};

// The longer an avoid-lows strum off the bar lasts, the fewer notes it loses: of six notes, three
// go at 400 ticks, two at 480, one at 1200 and none at 1440. Five notes lose one at 480 and none
// at 1200. A bar start keeps the whole chord even at 400, and a half bar drops two of six instead
// of three. The number of events then limits the result from the bottom, so two events on six
// notes leave 48 and 52.
TEST_F (StrummedSequencesTest, TheChordToPlayLeavesOutNotesOfShortStrumsOffTheBar)
{
    struct Case
    {
        const char* name;
        int notes, events;
        double averageDuration;
        bool onBar, onHalfBar;
        // Kept as an int so that the table can hold 7, which is none of the enumerators; the cast
        // happens at the call.
        int alternative;
        std::vector<int> keys;
    };

    // Half a beat is 480 ticks.
    const std::vector<Case> cases {
        { "avoid lows, short, off the bar", 6, 6, 400, false, false, 1, { 59, 62, 65 } },
        { "avoid lows, short, on a half bar", 6, 6, 400, false, true, 1, { 55, 59, 62, 65 } },
        { "avoid lows, short, on a bar", 6, 6, 400, true, false, 1, { 48, 52, 55, 59, 62, 65 } },
        { "avoid highs, short, off the bar", 6, 6, 400, false, false, 2, { 48, 52, 55 } },
        { "avoid highs, four notes", 4, 4, 400, false, false, 2, { 48, 52 } },
        { "avoid highs, three notes keep all", 3, 3, 400, false, false, 2, { 48, 52, 55 } },
        { "avoid lows, an eighth", 6, 6, 480, false, false, 1, { 55, 59, 62, 65 } },
        { "avoid lows, an eighth of five", 5, 5, 480, false, false, 1, { 52, 55, 59, 62 } },
        { "avoid lows, a dotted eighth", 6, 6, 1200, false, false, 1, { 52, 55, 59, 62, 65 } },
        { "avoid lows, a dotted eighth of five", 5, 5, 1200, false, false, 1, { 48, 52, 55, 59, 62 } },
        { "avoid lows, a dotted quarter", 6, 6, 1440, false, false, 1, { 48, 52, 55, 59, 62, 65 } },
        { "off keeps all", 6, 6, 400, false, false, 0, { 48, 52, 55, 59, 62, 65 } },
        { "an alternative outside the three is off", 6, 6, 400, false, false, 7, { 48, 52, 55, 59, 62, 65 } },
        { "fewer events than notes", 6, 2, 400, true, false, 0, { 48, 52 } },
        { "more events than notes", 3, 5, 400, true, false, 0, { 48, 52, 55 } },
        { "no events", 3, 0, 400, true, false, 0, {} },
    };

    for (const auto& chord : cases)
    {
        SCOPED_TRACE (chord.name);
        const std::vector<unsigned char> all { 48, 52, 55, 59, 62, 65 };
        // Built anew for each case, so no notes are carried over from the one before.
        Tonvia::Test::ChordSlices held;

        // Adds the keys from the bottom up, so a case of four notes holds 48, 52, 55 and 59.
        for (int i = 0; i < chord.notes; ++i)
            held.add ({ all[static_cast<size_t> (i)] }, 0, 3840);

        const auto played = Transform::getChordToPlay (held.notes, chord.events, chord.averageDuration, 480.0, chord.onBar, chord.onHalfBar,
                                                       static_cast<Alternative> (chord.alternative));
        EXPECT_EQ (keysOf (played), chord.keys);
    }
}

// A bar lasts numerator * 3840 / denominator ticks, and a half bar is the middle of it. In 6/8
// that makes 2880 and 1440, in 3/1 it makes 11520 and 5760. In 1/64 a bar is 60 ticks, so 60
// starts the second bar and 90 is its half bar. With a numerator of 0 the bar has no length, and
// only position 0 counts as a bar start.
TEST_F (StrummedSequencesTest, BarsAndHalfBarsAreAccentedByTheTimeSignature)
{
    struct Case
    {
        const char* name;
        Data::MetaData::TimeSignature signature;
        std::vector<int> positions, velocities;
    };

    // One-note strums at full velocity: a bar start plays 114, a half bar 108, any other 83.
    const std::vector<Case> cases {
        { "4/4", { 4, 4 }, { 0, 960, 1920, 3840 }, { 114, 83, 108, 114 } },
        { "6/8", { 6, 8 }, { 0, 1440, 1920, 2880 }, { 114, 108, 83, 114 } },
        { "3/4", { 3, 4 }, { 0, 960, 1440, 2880 }, { 114, 83, 108, 114 } },
        { "2/2", { 2, 2 }, { 0, 960, 1920, 3840 }, { 114, 83, 108, 114 } },
        { "3/1", { 3, 1 }, { 0, 3840, 5760, 11520 }, { 114, 83, 108, 114 } },
        { "0/4: only the start", { 0, 4 }, { 0, 960, 1920, 3840 }, { 114, 83, 83, 83 } },
        { "1/64", { 1, 64 }, { 0, 60, 90 }, { 114, 114, 108 } },
    };

    for (const auto& signature : cases)
    {
        SCOPED_TRACE (signature.name);
        std::vector<EventFixture> events;

        for (const auto position : signature.positions)
            events.push_back ({ 0, position, 240, 127 });

        // A single note has nothing to be spread against, so the starts below can be compared with
        // the event positions exactly. Positions past the slice's end at 3840 still play, as 11520
        // does in 3/1.
        auto notes = slices.add ({ 48 }, 0, 3840, true, 127).take();
        ASSERT_TRUE (play (notes, strums (events, { 60 }), signature.signature));
        std::vector<int> velocities, starts;

        for (const auto& note : notes)
        {
            velocities.push_back (note.noteVelocity);
            starts.push_back (static_cast<int> (note.timeStart));
        }

        EXPECT_EQ (velocities, signature.velocities);
        EXPECT_EQ (starts, signature.positions);
    }
}

// Bars go down and half bars up whatever came before; a strum elsewhere turns the previous
// direction round. So 0 is down, 960 up after it, 1920 up as the half bar, and 2880 down again.
// Downstrokes list the chord from the lowest note, upstrokes from the highest.
TEST_F (StrummedSequencesTest, AlternateStrumsBarsDownAndHalfBarsUp)
{
    // Strums on the bar, off the beat, on the half bar and off it again.
    auto notes = slices.add ({ 48, 52, 55 }, 0, 3840).take();
    ASSERT_TRUE (play (notes, strums (joined (chordAt (0, 3), chordAt (960, 3), chordAt (1920, 3), chordAt (2880, 3))), { 4, 4 }, Direction::Alternate));

    EXPECT_EQ (keysOf (notes), (std::vector<int> { 48, 52, 55, 55, 52, 48, 55, 52, 48, 48, 52, 55 }));
    // The second note of a downstroke comes 46.08 ticks after the first and the third 94.9248
    // after it. An upstroke takes 0.8 of that time, 46.08 * 0.8 = 36.864.
    EXPECT_NEAR (notes[1].timeStart, 46.08, 1e-3);
    EXPECT_NEAR (notes[4].timeStart, 960 + 36.864, 1e-3) << "an upstroke is quicker";
    EXPECT_NEAR (notes[11].timeStart, 2880 + 94.9248, 1e-3);
}

// In the first strum 48 starts at 0 and 52 at 46.08, both before the strum at 60, while 55 would
// start at 94.92 and is left out. That leaves two notes, then three, then three again, which are
// the eight keys expected below.
TEST_F (StrummedSequencesTest, StrummedNotesTakeTheirEventsUntilTheNextStrum)
{
    // Three strums: the second 60 ticks after the first cuts off its third note (94.92 ticks in).
    const auto events = joined (chordAt (0, 3, 960, 127), chordAt (60, 3, 480, 64), chordAt (1920, 5, 240, 127));
    // The phrase has five notes so that the last strum's indexes 3 and 4 exist in it; the slice
    // has only three, and the two extra events must not play.
    const std::vector<int> fiveNotes { 60, 64, 67, 72, 76 };
    auto notes = slices.add ({ 48, 52, 55 }, 0, 3840, true, 127).take();
    ASSERT_TRUE (play (notes, strums (events, fiveNotes)));

    ASSERT_EQ (keysOf (notes), (std::vector<int> { 48, 52, 48, 52, 55, 48, 52, 55 })) << "a group plays only as many events as notes";
    EXPECT_NEAR (notes[0].timeLength, 60.0, 1e-9) << "cut at the same pitch of the next strum";
    EXPECT_NEAR (notes[2].timeStart, 60.0, 1e-9);
    // Both notes on 55 start 94.92 ticks after their strums, so the offset cancels out and the
    // distance is 1860. The event itself lasts only 480.
    EXPECT_NEAR (notes[4].timeLength, 1920.0 - 60.0, 1e-3) << "stretched to the next strum's note";
    // Nothing follows the last strum, so its note keeps the length of its event.
    EXPECT_EQ (notes[5].timeLength, 240.0);
    EXPECT_EQ (notes[2].noteVelocity, 62) << "the off-beat accent on the event's velocity";
}

// Two events are enough for a slice of four notes, because the set is extended to the size of the
// slice before it is played.
TEST_F (StrummedSequencesTest, ASetWithFewerNotesIsExtendedToTheSlice)
{
    auto notes = slices.add ({ 48, 52, 55, 59 }, 0, 3840).take();
    ASSERT_TRUE (play (notes, strums (chordAt (0, 2), { 60, 64 })));
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 48, 52, 55, 59 }));

    notes = slices.add ({ 48, 52, 55 }, 0, 3840).take();
    // At an octaveDiff of 0 the chord sounds where it is held, so 1 moves 48, 52, 55 to 60, 64,
    // 67.
    ASSERT_TRUE (play (notes, strums (chordAt (0, 3), { 60, 64, 67 }, 1)));
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 60, 64, 67 })) << "the phrase's octave difference moves the chord";

    // In 8 bits 120 + 12 would wrap round to 4.
    notes = slices.add ({ 100, 120 }, 0, 3840).take();
    ASSERT_TRUE (play (notes, strums (chordAt (0, 2), { 60, 64 }, 1)));
    // 100 moves to 112, while 120 would become 132, above the highest key 127, and is dropped.
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 112 }));
}

// The denominator, the ticks per beat and the speed factor each have to be above zero, since they
// divide when bar lengths and positions are worked out. A refused call returns false before it
// changes the slice.
TEST_F (StrummedSequencesTest, UnplayableSettingsLeaveTheSliceUnchanged)
{
    struct Case
    {
        const char* name;
        Data::MetaData::TimeSignature signature;
        int ticksPerBeat;
        double speedFactor;
    };

    const std::vector<Case> cases {
        { "denominator 0", { 4, 0 }, 960, 1.0 },
        { "negative denominator", { 4, -4 }, 960, 1.0 },
        { "no ticks per beat", { 4, 4 }, 0, 1.0 },
        { "negative ticks per beat", { 4, 4 }, -960, 1.0 },
        { "speed factor 0", { 4, 4 }, 960, 0.0 },
        { "negative speed factor", { 4, 4 }, 960, -2.0 },
    };

    const auto held = slices.add ({ 48, 52, 55 }, 0, 3840).take();

    for (const auto& fault : cases)
    {
        SCOPED_TRACE (fault.name);
        auto phrase = strums (chordAt (0, 3));
        phrase.ticksPerBeat = fault.ticksPerBeat;
        auto notes = held;

        EXPECT_FALSE (play (notes, phrase, fault.signature, Direction::Down, Alternative::Off, fault.speedFactor));
        EXPECT_EQ (keysOf (notes), keysOf (held));
        // A strum that had been played after all would have moved this second note to 46.08.
        EXPECT_EQ (notes[1].timeStart, 0.0);
    }

    auto notes = held;
    // No events is not a fault: the settings are usable, so the call succeeds and the held notes
    // are replaced by nothing.
    EXPECT_TRUE (play (notes, strums ({}, {})));
    EXPECT_TRUE (notes.empty()) << "a phrase without events plays nothing";
}
class StrummedSequencesLibraryTest : public StrummedSequencesTest
{
protected:
    void SetUp() override
    {
        // A bar of 6/8: strums on the bar, the next eighth, the half bar and the one after.
        auto phrase = strums (joined (chordAt (0, 3, 400), chordAt (480, 3, 400), chordAt (1440, 3, 400), chordAt (1920, 3, 400)));
        // Has to come before the library is built and the uuid is taken, since both use the phrase
        // as it is then.
        phrase.name = "Jig";
        Tonvia::Test::buildLibrary (expressionSets, { phrase });
        uuid = Tonvia::Test::fixtureUuid (phrase);
        // The transform takes its time signature from the project, so a bar lasts 2880 ticks and
        // the strum at 1440 falls on the half bar.
        project.timeSigNumerator = 6;
        project.timeSigDenominator = 8;
    }

    static std::vector<juce::String> parametersOf (const Tonvia::Sequencer::Transform& transform)
    {
        std::vector<juce::String> identifiers;

        for (const auto& attachment : transform.getAttachments())
            identifiers.push_back (attachment->getParamData().paramID);

        return identifiers;
    }

    // Returns the texts in the order in which they are offered, or an empty array if no parameter
    // has the identifier, so a parameter that isn't registered shows up as empty.
    static juce::StringArray choicesOf (const Tonvia::Sequencer::Transform& transform, const juce::String& identifier)
    {
        juce::StringArray texts;

        for (const auto& attachment : transform.getAttachments())
            if (attachment->getParamData().paramID == identifier)
                for (const auto& [key, text] : attachment->getParamData().bigChoices)
                    texts.add (text);

        return texts;
    }

    juce::Uuid uuid;
};

// A restored transform has to end up with the same parameters in the same order as one created
// with its set. The order matters because the test finds the choices at the end of the list.
TEST_F (StrummedSequencesLibraryTest, ChoicesAreRegisteredAfterTheSetOnCreationAndRestore)
{
    const auto created = Project::createTransformUnmanaged (project, undoManager, "strummedSequencesTransform", 1, uuid, true);
    ASSERT_NE (created, nullptr);
    EXPECT_TRUE (getMotionTypes().contains (created->getType()));
    auto identifiers = parametersOf (*created);
    // Must hold before the erase below, as end() - 5 would lie before the beginning of a shorter
    // list.
    ASSERT_GE (identifiers.size(), 5u);
    identifiers.erase (identifiers.begin(), identifiers.end() - 5);
    EXPECT_EQ (identifiers, (std::vector<juce::String> { "pattern", "resolution", "direction", "profile", "alternative" }));
    EXPECT_EQ (choicesOf (*created, "direction"), (juce::StringArray { "Alternate", "Down", "Up", "Random" }));
    EXPECT_EQ (choicesOf (*created, "profile"), (juce::StringArray { "Slower", "Slow", "Medium", "Fast", "Faster", "Random" }));
    EXPECT_EQ (choicesOf (*created, "alternative"), (juce::StringArray { "Off", "Avoid Lows", "Avoid Highs" }));

    // Any value other than the first choice would do; it lets the test tell a restored setting
    // from one left at Off.
    created->properties.set ("alternative", static_cast<int> (Alternative::AvoidHighs), InvisibleAction);
    const auto restored = Project::createTransformUnmanaged (project, undoManager, "strummedSequencesTransform", 2, juce::Uuid::null(), true);
    EXPECT_TRUE (choicesOf (*restored, "alternative").isEmpty()) << "nothing before the restore";
    restored->deserialize (SerializedData::fromJSONString (created->serialize().toJSONString()));
    EXPECT_EQ (parametersOf (*restored), parametersOf (*created));
    // The alternative is the last parameter, as the list above shows. Its default is the restored
    // value 2, so the choices must be registered after the saved properties are read.
    EXPECT_EQ (restored->getAttachments().back()->getParamData().defaultBigValue, Transforms::intToBig (2));

    // Four notes, because avoiding highs leaves a chord of three whole. Here a short strum off the
    // bar keeps only the lowest two, so a lost setting would change the keys.
    const auto held = slices.add ({ 48, 52, 55, 59 }, 0, 2880).take();
    auto notes = held, replayed = held;
    ASSERT_TRUE (created->apply (notes, false));
    ASSERT_TRUE (restored->apply (replayed, false));
    EXPECT_EQ (keysOf (replayed), keysOf (notes));
}

TEST_F (StrummedSequencesLibraryTest, AlternateStrumsTheBarDownInTheProjectsSixEight)
{
    const auto motion = makeMotion (uuid);
    // Held at velocity 127 like the events, so the accents reach the 114 and 108 of full-velocity
    // strums.
    auto notes = slices.add ({ 48, 52, 55 }, 0, 2880, true, 127).take();
    ASSERT_TRUE (motion->apply (notes, false));

    // Bar down, the next eighth up, the half bar (1440) up, the eighth after it down.
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 48, 52, 55, 55, 52, 48, 55, 52, 48, 48, 52, 55 }));
    EXPECT_EQ (notes[0].noteVelocity, 114) << "accented on the bar";
    // Each strum has three notes, so index 6 is the first note of the third one, at 1440.
    EXPECT_EQ (notes[6].noteVelocity, 108) << "less on the half bar";
}

TEST_F (StrummedSequencesLibraryTest, ASnapshotPlaysLikeItsTransformWithoutAllocating)
{
    const auto motion = makeMotion (uuid);
    motion->properties.set ("global", true, InvisibleAction);
    // With direction and profile both random, the results below can only agree if the snapshot,
    // its repeat and the transform arrive at the same random choices.
    motion->properties.set ("direction", static_cast<int> (Direction::Random), InvisibleAction);
    motion->properties.set ("profile", static_cast<int> (ProfileType::Random), InvisibleAction);
    motion->properties.set ("alternative", static_cast<int> (Alternative::AvoidLows), InvisibleAction);
    // Chords of six and five notes are large enough for avoiding lows to drop some, and their
    // different sizes make the snapshot adapt the three-note phrase twice.
    const auto held = slices.add ({ 40, 47, 52, 55, 59, 64 }, 0, 2880).add ({ 45, 52, 57, 60, 64 }, 2880, 2880).take();

    const auto played = Tonvia::Test::compareSnapshotWithMotion (*motion, motion->getSnapshot(), held);
    // Ends the test if nothing was played, since the equalities would then hold for empty lists.
    ASSERT_FALSE (played.byMotion.empty());
    EXPECT_EQ (played.bySnapshot, played.byMotion);
    EXPECT_EQ (played.byRepeatedSnapshot, played.byMotion);
    EXPECT_EQ (played.repeatAllocations, 0u);
}
} // namespace
} // namespace Tonvia::Sequencer::Expression::StrummedSequences
