/*
 * Checks how a gesture from the expression library is played on the chord of a slice: which
 * pitches its voices take, when and how loudly they sound, and what happens with settings that
 * can't be played. The first tests build a phrase with everyVoice and a slice with chord, then
 * pass both to play, which hands the set straight to a transform that rewrites the notes in place.
 * The later tests build a library first, and the transform is made from the uuid of a set in it.
 * The last one compares a transform with its snapshot.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Performances.h"
#include "Support/AllocationCounter.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/MotionSnapshots.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Expression::Performances
{
namespace
{
using Tonvia::Test::EventFixture;
using Tonvia::Test::PhraseFixture;
using Keys = std::vector<unsigned char>;

std::vector<int> keysOf (const std::vector<TransformedNote>& notes)
{
    std::vector<int> keys;

    for (const auto& note : notes)
        keys.push_back (note.noteKey);

    return keys;
}

// A gesture over the notes with one event per voice, a beat apart, lowest voice first; an
// octave lower than it plays, so that the result shows the voices themselves.
PhraseFixture everyVoice (std::vector<int> notes, int numVoices)
{
    PhraseFixture phrase;
    phrase.name = "Gesture";
    phrase.folder = "Performances";
    phrase.subfolder = "Common";
    phrase.notes = std::move (notes);
    phrase.octaveDiff = -1;

    // The number of events decides how many voices are heard, since event i plays voice i at beat
    // i. A caller that passes 0 gets the notes without events and sets its own afterwards.
    for (int i = 0; i < numVoices; ++i)
        phrase.events.push_back ({ i, i * phrase.ticksPerBeat, phrase.ticksPerBeat });

    return phrase;
}

class PerformancesTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    std::shared_ptr<Transform> make (const juce::Uuid& pattern)
    {
        return Transform::make_shared<Transform> (1, project, undoManager, true, pattern);
    }

    // Builds a slice whose notes are attached to one Chord, made from the keys in the order given,
    // because that order decides which chord note each class of a gesture takes. The Chord is
    // stored in the fixture first, so it stays alive while the test uses the notes.
    std::vector<TransformedNote> chord (const Keys& keys, unsigned char velocity = 100)
    {
        chords.push_back (std::make_shared<Chord> (keys));
        return Tonvia::Test::inChord (Tonvia::Test::notesWithKeys (keys, velocity), chords.back());
    }

    // The uuid is null because the set to play is passed in directly. On true, notes holds the
    // played notes in place of the held ones; on false it is left as it was.
    bool play (std::vector<TransformedNote>& notes, const PhraseFixture& phrase, double factor = 1.0)
    {
        return make (juce::Uuid::null())->applyPerformancesTransform (notes, nullptr, Tonvia::Test::makeExpressionSet (phrase), factor);
    }

    std::vector<std::shared_ptr<Chord>> chords;
    Tonvia::Test::ChordSlices slices;
};

// Classes are paired in the order in which they first appear, and the voices are then sorted by
// pitch. In the triad case the notes 48, 55, 60, 64, 67, 72 become 57, 60, 69, 76, 72, 81, so
// voice 3 is 72 and voice 4 is 76.
TEST_F (PerformancesTest, RevoicesTheGesturesClassesOntoTheChord)
{
    struct Case
    {
        const char* what;
        Keys chord;
        std::vector<int> gesture;
        std::vector<int> voices;
    };

    // The order of the chord counts too. For 67, 64, 60 the gesture's C takes G, its E takes E and
    // its G takes C, which gives 67, 76 and 72, sorted to 67, 72, 76.
    for (const auto& [what, keys, gesture, voices] : {
             // C G E of the gesture land on A C E, laid upwards from A3.
             Case { "a triad", { 57, 60, 64 }, { 48, 55, 60, 64, 67, 72 }, { 57, 60, 69, 72, 76, 81 } },
             Case { "two classes drop the third", { 57, 60 }, { 48, 55, 60, 64, 67, 72 }, { 57, 60, 69, 72, 81 } },
             Case { "highest first", { 67, 64, 60 }, { 60, 64, 67 }, { 67, 72, 76 } },
             // A fourth class (B flat) folds onto the first an octave above its newest entry ...
             Case { "a folded seventh", { 60, 64, 67 }, { 48, 52, 55, 58 }, { 60, 64, 67, 72 } },
             // ... or, past offset 8, below its first entry.
             Case { "a folded seventh past eight octaves", { 12, 16, 19 }, { 12, 16, 19, 22, 24, 36, 48, 60, 72, 84, 96, 108 }, { 0, 12, 16, 19, 24, 36, 48, 60, 72, 84, 96, 108 } },
         })
    {
        auto notes = chord (keys);
        ASSERT_TRUE (play (notes, everyVoice (gesture, static_cast<int> (voices.size())))) << what;
        EXPECT_EQ (keysOf (notes), voices) << what;
    }

    // The Part's own reading: note index 1 an octave down is middle C.
    auto notes = chord ({ 57, 60, 64 });
    auto gesture = everyVoice ({ 48, 55, 60, 64, 67, 72 }, 0);
    gesture.events = { { 1, 0, 480 } };
    ASSERT_TRUE (play (notes, gesture));
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 60 }));
}

TEST_F (PerformancesTest, PlaysAtTheGesturesTempoWithBlendedVelocities)
{
    auto gesture = everyVoice ({ 60, 64, 67 }, 0);
    gesture.events = { { 0, 0, 240, 127 }, { 1, 480, 480, 10 }, { 2, 960, 120, 64 } };

    // A gesture beat of 480 ticks becomes 960 project ticks, divided by the factor: at 0.75 the
    // event at 480 starts at 960 / 0.75 = 1280. Lengths scale in the same way, so the event of 240
    // ticks lasts half as long as the one of 480.
    for (const auto& [factor, beat] : { std::pair { 1.0, 960.0 }, { 2.0, 480.0 }, { 0.5, 1920.0 }, { 0.75, 1280.0 } })
    {
        auto notes = chord ({ 60, 64, 67 }, 127);
        ASSERT_TRUE (play (notes, gesture, factor));
        ASSERT_EQ (notes.size(), 3u);
        EXPECT_DOUBLE_EQ (notes[1].timeStart, beat) << factor;
        EXPECT_DOUBLE_EQ (notes[1].timeLength, beat) << factor;
        EXPECT_DOUBLE_EQ (notes[0].timeLength, beat / 2.0) << factor;
    }

    // 127 on 127 is capped at 114; 10 on an average of 20 is below the floor, 38.
    auto loud = chord ({ 60, 64, 67 }, 127);
    play (loud, gesture);
    auto soft = chord ({ 60, 64, 67 }, 20);
    play (soft, gesture);
    EXPECT_EQ (loud[0].noteVelocity, 114);
    EXPECT_EQ (soft[1].noteVelocity, 38);
}

TEST_F (PerformancesTest, FaultsEndSanely)
{
    const auto base = everyVoice ({ 60, 64, 67 }, 3);

    // Events naming no voice or lasting nothing are skipped; with none left the slice empties.
    auto skipped = base;
    skipped.events = { { -1, 0, 480 }, { 3, 480, 480 }, { 1, 960, 0 } };
    // Three voices have the indexes 0 to 2, so -1 and 3 lie just outside them. Having nothing to
    // play still counts as success.
    auto notes = chord ({ 60, 64, 67 });
    EXPECT_TRUE (play (notes, skipped));
    EXPECT_TRUE (notes.empty());

    // Sums are wide: six octaves up from a high chord leave MIDI's range instead of wrapping.
    auto high = base;
    // An octaveDiff of 5 adds six octaves, just as -1 adds none. The voices 48, 52 and 57 become
    // 120, 124 and 129, and 129 is dropped because the highest key is 127.
    high.octaveDiff = 5;
    notes = chord ({ 48, 52, 57 });
    ASSERT_TRUE (play (notes, high));
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 120, 124 }));

    // The events were laid out before the copy's ticksPerBeat is set to 0, so they keep real
    // positions and lengths. Each of these settings would make the conversion to project ticks
    // divide by zero or run backwards, so the call has to refuse before it touches the notes.
    for (auto [what, phrase, factor] : { std::tuple { "no ticks per beat", [&] { auto bad = base; bad.ticksPerBeat = 0; return bad; }(), 1.0 },
                                         std::tuple { "a factor of 0", base, 0.0 },
                                         std::tuple { "a negative factor", base, -1.0 } })
    {
        notes = chord ({ 60, 64, 67 });
        EXPECT_FALSE (play (notes, phrase, factor)) << what;
        EXPECT_EQ (keysOf (notes), (std::vector<int> { 60, 64, 67 })) << what;
    }

    // An empty slice and a null set are refused with false as well.
    std::vector<TransformedNote> none;
    EXPECT_FALSE (play (none, base));
    notes = chord ({ 60, 64, 67 });
    EXPECT_FALSE (make (juce::Uuid::null())->applyPerformancesTransform (notes, nullptr, nullptr, 1.0));
}

TEST_F (PerformancesTest, PlaysTheLibrarysGestureOverEveryChordOfAClip)
{
    Tonvia::Test::buildLibrary (expressionSets, { everyVoice ({ 48, 55, 60, 64, 67, 72 }, 6) });
    const auto performance = make (expressionSets.getAllExpressionSets().front()->uuid);
    EXPECT_EQ (performance->getTypeString(), "performancesTransform");

    auto notes = slices.add ({ 57, 60, 64 }, 0, 7680).add ({ 60, 64, 67 }, 7680, 7680).take();
    ASSERT_TRUE (performance->apply (notes, false));

    // Six beats of the gesture, quantized to two bars, once per chord.
    EXPECT_EQ (keysOf (notes), (std::vector<int> { 57, 60, 69, 72, 76, 81, 60, 64, 72, 76, 79, 84 }));
    // The second chord's gesture begins where that chord begins, not at 5760, where the six beats
    // of the first one end.
    EXPECT_DOUBLE_EQ (notes[6].timeStart, 7680.0);
}

TEST_F (PerformancesTest, MadeByNameItAndThePassageReplaceAnyOtherMotion)
{
    Tonvia::Test::buildLibrary (expressionSets, { everyVoice ({ 60, 64, 67 }, 3) });
    const auto uuid = expressionSets.getAllExpressionSets().front()->uuid;
    const auto performance = Project::createTransformUnmanaged (project, undoManager, "performancesTransform", 1, uuid, true);
    ASSERT_NE (dynamic_cast<Transform*> (performance.get()), nullptr);
    EXPECT_EQ (dynamic_cast<Transform&> (*performance).getExpressionUuid(), uuid);

    const auto passage = Project::createTransformUnmanaged (project, undoManager, "passageTransform", 2, uuid, true);
    ASSERT_NE (dynamic_cast<Passages::Transform*> (passage.get()), nullptr);
    // Held as a base pointer so that it can stand in the same pairs as the two made by name.
    const std::shared_ptr<Sequencer::Transform> arpeggio = Sequencer::Transform::make_shared<Arpeggio::Transform> (3, project, undoManager, true);

    for (const auto& [newer, older] : { std::pair { performance, passage }, { passage, performance }, { performance, arpeggio }, { arpeggio, passage } })
        EXPECT_TRUE (newer->shouldReplace (*older)) << newer->getTypeString() << " over " << older->getTypeString();
}

TEST_F (PerformancesTest, ASnapshotPlaysLikeItsTransformWithoutAllocating)
{
    Tonvia::Test::buildLibrary (expressionSets, { everyVoice ({ 48, 55, 60, 64, 67, 72 }, 6) });
    const auto performance = make (expressionSets.getAllExpressionSets().front()->uuid);
    performance->properties.set ("global", true, InvisibleAction);
    performance->properties.set ("resolution", static_cast<int> (Double), InvisibleAction);

    const auto clip = slices.add ({ 57, 60, 64, 67 }, 0, 3840).add ({ 53, 57, 60 }, 3840, 3840).take();

    const auto played = Tonvia::Test::compareSnapshotWithMotion (*performance, performance->getSnapshot(), clip);
    // Two empty results would compare equal, so there must be notes before the comparisons below
    // prove anything.
    ASSERT_FALSE (played.byMotion.empty());
    EXPECT_EQ (played.bySnapshot, played.byMotion);
    EXPECT_EQ (played.byRepeatedSnapshot, played.byMotion);
    // Only the repeated run is held to zero allocations; the first one is not checked for them.
    EXPECT_EQ (played.repeatAllocations, 0u);
}
} // namespace
} // namespace Tonvia::Sequencer::Expression::Performances
