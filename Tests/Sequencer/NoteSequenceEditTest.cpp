/*
 * Edits notes and chords through the undoable operations of a sequence, then undoes them to check
 * that notes, velocities and transforms come back. Free notes come from a detached clip. Chords
 * come from a clip on the master track, because those tests need the transforms such a clip
 * carries. What an edit does to a chord depends on shouldTransformDestructive: while it is false
 * the chord's times stay fixed, and once a transform changes the notes an edit bakes them.
 */
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
using Transforms::Modifiers::Semitones;

class NoteSequenceEditTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    NoteSequence& placeChord (const std::vector<unsigned char>& keys)
    {
        const auto uid = makeChordClip (*arrangement, keys);
        master->attachClip (uid, 0, 3840, userEdit);
        return *arrangement->getClip (uid)->getNoteSequence();
    }

    NoteSequence& makeNotes()
    {
        const auto uid = arrangement->createClip ({ 1, "notes" }, { true, false }, userEdit);
        return *arrangement->getClip (uid)->getNoteSequence();
    }

    std::shared_ptr<Arrangement> arrangement = makeArrangement();
    std::shared_ptr<Track> master = makeTrack (*arrangement, true);
};

TEST_F (NoteSequenceEditTest, NotesAreCreatedChangedAndDeletedUndoably)
{
    auto& sequence = makeNotes();
    const auto created = sequence.createNote ({ 60, 120, 0.0, 480.0 }, userEdit);
    EXPECT_EQ (undoManager.getUndoDescription(), "NoteSequence::createNote");

    const auto low = sequence.createNote ({ 62, 1, 480.0, 480.0 }, userEdit);
    // The deltas are key, velocity, start and length. For the first note 60 + 1 gives 61, 120 + 20
    // is cut to 127 and the start moves from 0 to 960; the second note's length shrinks from 480
    // to 240.
    sequence.changeDelta ({ created, low }, 1, 20, 960.0, -240.0, userEdit);
    EXPECT_EQ (created->noteVelocity, 127) << "kept at 127";
    EXPECT_EQ (created->noteKey, 61);
    EXPECT_EQ (created->timeStart, 960.0);
    EXPECT_EQ (low->timeLength, 240.0);

    // Deltas are unsigned char, so a negative one wraps: key 63 + 255 is 62, and velocity 21 with
    // 246 added is 11.
    sequence.changeDelta ({ low }, 255, static_cast<unsigned char> (-10), 0.0, 0.0, userEdit);
    EXPECT_EQ (low->noteKey, 62) << "255 is one semitone down";
    EXPECT_EQ (low->noteVelocity, 11);

    // Each changeDelta is one step, so two undos reach the state after the notes were created.
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ (created->noteVelocity, 120) << "undo restores the velocity the limit cut";
    EXPECT_EQ (created->noteKey, 60);
    EXPECT_EQ (low->noteVelocity, 1);

    sequence.setVelocity ({ created }, 30, userEdit);
    EXPECT_EQ (sequence.getModelNotes().front()->noteVelocity, 30);
    undoManager.undo();
    EXPECT_EQ (sequence.getModelNotes().front()->noteVelocity, 120);

    sequence.deleteSelection (sequence.getNotes(), userEdit);
    EXPECT_TRUE (sequence.getModelNotes().empty());
    undoManager.undo();
    EXPECT_EQ (sequence.getModelNotes().size(), 2u);
}

TEST_F (NoteSequenceEditTest, ChordsKeepTheirTimes)
{
    auto& sequence = placeChord ({ 60, 64, 67 });
    ASSERT_FALSE (sequence.shouldTransformDestructive (userEdit));

    sequence.changeDelta (sequence.getNotes(), 0, 0, 480.0, 480.0, userEdit);
    for (const auto& note : sequence.getModelNotes())
    {
        EXPECT_EQ (note->timeStart, 0.0);
        EXPECT_EQ (note->timeLength, -1.0);
    }
}

TEST_F (NoteSequenceEditTest, EditsOnAChangedChordBakeItWithFreshTransforms)
{
    auto& sequence = placeChord ({ 60, 64, 67 });
    const auto semitones = sequence.getTransformOfType (typeid (Semitones), false).lock();
    semitones->properties.set ("semitones", 2, userEdit);
    ASSERT_TRUE (sequence.shouldTransformDestructive (userEdit));

    const auto chainBefore = sequence.getTransforms();
    const auto selected = std::vector<TransformedNote> { sequence.getTransformedChordNotes().front() };
    // Emptying the history leaves the chord edit as the one step that the description and the undo
    // below can refer to.
    undoManager.clearUndoHistory();
    sequence.changeDelta (selected, 2, 10, 0.0, 0.0, userEdit);

    EXPECT_EQ (undoManager.getUndoDescription(), "NoteSequence::NoteSequenceChordDestructiveDeltaAction");
    EXPECT_EQ (Chord::getMidiNotes (sequence.getModelNotes()), (std::vector<unsigned char> { 64, 66, 69 })) << "62 baked and moved to 64";

    for (const auto& note : sequence.getModelNotes())
        EXPECT_EQ (note->noteVelocity, 127) << "no velocity delta on a baked chord";

    const auto clone = sequence.getTransformOfType (typeid (Semitones), false).lock();
    // Both shared pointers are still held, so different addresses really mean different
    // transforms.
    EXPECT_NE (clone, semitones);
    EXPECT_EQ (clone->properties.getOrDefault ("semitones", 9), 0) << "clones start from their defaults";

    undoManager.undo();
    EXPECT_EQ (Chord::getMidiNotes (sequence.getModelNotes()), (std::vector<unsigned char> { 60, 64, 67 }));
    EXPECT_EQ (sequence.getTransforms(), chainBefore);
}
} // namespace
} // namespace Tonvia::Sequencer
