/*
 * Tests how an arrangement creates, orders, deletes, copies and loads tracks and clips, and what
 * its observers hear of it. Apart from the loading case, edits are made with userEdit against the
 * fixture's project, undone through its undo manager where that matters, and read back by uid. The
 * loading case builds its document by hand and uses an arrangement of its own, so the uids in play
 * are known exactly.
 */
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
using Transforms::Modifiers::Octaves;

// Turns callbacks into strings such as clip+7 or track-2, so a test can compare the exact order
// and number of notifications. The scope is declared after the event list and is therefore
// destroyed before it, which ends the registration while the list still exists.
class ArrangementLog : public Arrangement::Observer
{
public:
    explicit ArrangementLog (Arrangement& arrangement) : scope (*this, arrangement) {}

    void onClipCreated (Arrangement&, unsigned int uid) override { events.push_back ("clip+" + std::to_string (uid)); }
    void onClipDeleted (Arrangement&, unsigned int uid) override { events.push_back ("clip-" + std::to_string (uid)); }
    void onTrackCreated (Arrangement&, unsigned int uid) override { events.push_back ("track+" + std::to_string (uid)); }
    void onTrackDeleted (Arrangement&, unsigned int uid) override { events.push_back ("track-" + std::to_string (uid)); }
    void onArrangementLoaded (Arrangement&) override { events.push_back ("loaded"); }

    std::vector<std::string> events;

private:
    ScopedObserver<ArrangementLog, Arrangement> scope;
};

std::vector<unsigned int> trackUids (const Arrangement& arrangement)
{
    std::vector<unsigned int> uids;

    for (const auto& track : arrangement.getTracks())
        uids.push_back (track->getUid());

    return uids;
}

class ArrangementTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    Track::Args plainTrack { false, "Notes", "", false };
    // ProjectFixture is a base class and so is fully built before this initialiser calls into it.
    std::shared_ptr<Arrangement> arrangement = makeArrangement();
};

TEST_F (ArrangementTest, OnlyOneMasterTrack)
{
    EXPECT_EQ (arrangement->createTrackAtEnd ({ true, "Chords", "", false }, userEdit), 1u);
    // A second master track is refused at either end: the call returns 0 instead of a uid and the
    // track count stays at 1.
    EXPECT_EQ (arrangement->createTrackAtEnd ({ true, "Again", "", false }, userEdit), 0u);
    EXPECT_EQ (arrangement->createTrackAtBegin ({ true, "Again", "", false }, userEdit), 0u);
    EXPECT_EQ (arrangement->getTracks().size(), 1u);
    EXPECT_TRUE (arrangement->getSlaveTracks().empty());
    EXPECT_EQ (arrangement->getMasterTrack()->getUid(), 1u);
}

TEST_F (ArrangementTest, TracksGoWhereTheyAreAsked)
{
    const auto first = arrangement->createTrackAtEnd (plainTrack, userEdit);
    // No track has uid 99, and an unknown predecessor puts the new track at the end. After first,
    // last, afterLast, the track called second slips in behind first, and front goes ahead of them
    // all.
    const auto last = arrangement->createTrackAfter (plainTrack, 99, userEdit);
    const auto afterLast = arrangement->createTrackAfter (plainTrack, last, userEdit);
    const auto second = arrangement->createTrackAfter (plainTrack, first, userEdit);
    const auto front = arrangement->createTrackAtBegin (plainTrack, userEdit);

    EXPECT_EQ (trackUids (*arrangement), (std::vector<unsigned int> { front, first, second, last, afterLast }));
    EXPECT_EQ (arrangement->getTrackBefore (first), front);
    EXPECT_EQ (arrangement->getTrackBefore (front), 0u);
}

TEST_F (ArrangementTest, UndoingATrackDeletionPutsItBackInPlace)
{
    const auto a = arrangement->createTrackAtEnd (plainTrack, userEdit);
    const auto b = arrangement->createTrackAtEnd (plainTrack, userEdit);
    const auto c = arrangement->createTrackAtEnd (plainTrack, userEdit);

    // Covers the head of the list and a middle position. Each round undoes its own deletion, so
    // the next starts again from a, b, c. An undo that merely appended would give b, c, a in the
    // first round.
    for (const auto deleted : { a, b })
    {
        arrangement->deleteTrack (deleted, userEdit);
        EXPECT_EQ (arrangement->getTracks().size(), 2u);
        undoManager.undo();
        EXPECT_EQ (trackUids (*arrangement), (std::vector<unsigned int> { a, b, c })) << "deleted " << deleted;
    }
}

TEST_F (ArrangementTest, DeletingATrackDeletesItsClipsInOneStep)
{
    const auto track = makeTrack (*arrangement, false);
    const auto first = arrangement->createNoteSequenceClip ("a", false, userEdit);
    const auto second = arrangement->createNoteSequenceClip ("b", false, userEdit);
    track->attachClip (first, 0, 960, userEdit);
    track->attachClip (second, 960, 960, userEdit);

    arrangement->deleteTrack (track->getUid(), userEdit);
    EXPECT_EQ (arrangement->getClip (first), nullptr);
    EXPECT_EQ (arrangement->getClip (second), nullptr);
    // The clip deletions belong to the track's own undo step, so the single undo below has to
    // restore the track, both clips and their placements.
    EXPECT_EQ (undoManager.getUndoDescription(), "Arrangement::deleteTrack");

    undoManager.undo();
    ASSERT_EQ (arrangement->getTracks().size(), 1u);
    EXPECT_NE (arrangement->getClip (first), nullptr);
    EXPECT_EQ (track->getClipStart (second), 960);
    EXPECT_TRUE (track->hasClip (first));
}

TEST_F (ArrangementTest, NoteSequenceClipsStartOnNoTrack)
{
    const auto uid = arrangement->createNoteSequenceClip ("Verse", true, userEdit);
    const auto clip = arrangement->getClip (uid);

    EXPECT_EQ (clip->properties.getOrDefault ("name", std::string {}), "Verse");
    // The fallback is the opposite of the expected value here and in the next check, so a property
    // that was never written fails the test.
    EXPECT_TRUE (clip->getNoteSequence()->properties.getOrDefault ("isChord", false));
    EXPECT_FALSE (clip->getNoteSequence()->properties.getOrDefault ("detached", true));
    EXPECT_EQ (arrangement->getClipTrack (uid), 0u);

    const auto chord = MusicTheory::ChordsData::get().getChordFromName ("C", "maj");
    ASSERT_NE (chord, nullptr);
    const auto chordClip = arrangement->getClip (arrangement->createNoteSequenceClip (chord, userEdit));
    EXPECT_EQ (chordClip->properties.getOrDefault ("name", std::string {}), chord->getName (false).toStdString());
    EXPECT_EQ (chordClip->getNoteSequence()->getModelNotes().size(), chord->getMidiNotes().size());
}

TEST_F (ArrangementTest, CopyingAChordClipClonesOnlyItsOwnTransforms)
{
    const auto master = makeTrack (*arrangement, true);
    const auto source = arrangement->getClip (makeChordClip (*arrangement, { 60, 64, 67 }));
    master->attachClip (source->getUid(), 0, 3840, userEdit);
    // Created after the chord clip exists, yet it reaches the clip's sequence with no attach call
    // here.
    const auto global = project.createGlobalTransform<Octaves> (userEdit);
    ASSERT_TRUE (source->getNoteSequence()->hasTransform (global));

    ArrangementLog log (*arrangement);
    const auto copyUid = arrangement->copyClip (source, userEdit, false);
    const auto copy = arrangement->getClip (copyUid)->getNoteSequence();

    EXPECT_EQ (copy->getModelNotes().size(), 3u);
    EXPECT_FALSE (copy->hasTransform (global));
    EXPECT_TRUE (copy->getTransformOfType (typeid (MasterTransform), false).expired());
    EXPECT_EQ (copy->getTransforms().size(), source->getNoteSequence()->getTransforms().size() - 2) << "all but the master and the global";
    // One copy is announced twice with the same uid, and undoing it announces the deletion twice,
    // so an observer must cope with repeats. The log is attached after the source clip was made,
    // which keeps that clip's own events out.
    EXPECT_EQ (log.events, (std::vector<std::string> { "clip+" + std::to_string (copyUid), "clip+" + std::to_string (copyUid) }));

    log.events.clear();
    undoManager.undo();
    EXPECT_EQ (log.events, (std::vector<std::string> { "clip-" + std::to_string (copyUid), "clip-" + std::to_string (copyUid) }));
}

TEST_F (ArrangementTest, CopyingAPlainClipCanSkipItsTransforms)
{
    const auto source = arrangement->getClip (arrangement->createNoteSequenceClip ("a", false, userEdit));
    source->getNoteSequence()->attachTransform (project.createTransform<Octaves> (true, userEdit), userEdit);

    // The last argument decides whether transforms are skipped: true leaves the copy with none,
    // false gives it the one attached above.
    EXPECT_TRUE (arrangement->getClip (arrangement->copyClip (source, userEdit, true))->getNoteSequence()->getTransforms().empty());
    EXPECT_EQ (arrangement->getClip (arrangement->copyClip (source, userEdit, false))->getNoteSequence()->getTransforms().size(), 1u);
}

SerializedData clipTree (unsigned int uid)
{
    SerializedData tree;
    tree.set ("uid", uid);
    tree.set ("clipContentType", std::string ("noteSequence"));
    return tree;
}

TEST_F (ArrangementTest, DocumentsListClipsByUidAndSkipUnusableOnes)
{
    SerializedData document;
    document.set ("uid", 3u);
    // Uid 0 makes an entry unusable, so it is dropped. The other three are written back as 2, 5, 7
    // rather than in document order.
    document.set ("clips", std::vector<SerializedData> { clipTree (7), clipTree (2), clipTree (0), clipTree (5) });

    Arrangement loaded (project, 0, undoManager, {}, InvisibleAction);
    ArrangementLog log (loaded);
    loaded.deserialize (document);

    // Loading is reported once as a whole, without creation events for the clips it brings in.
    EXPECT_EQ (log.events, std::vector<std::string> { "loaded" });
    EXPECT_EQ (loaded.getUid(), 3u);
    EXPECT_TRUE (loaded.getTracks().empty());

    std::vector<unsigned int> written;

    for (const auto& clip : loaded.serialize().getOrDefault ("clips", std::vector<SerializedData> {}))
        written.push_back (clip.getOrDefault ("uid", 0u));

    EXPECT_EQ (written, (std::vector<unsigned int> { 2, 5, 7 }));
    // New clip uids continue above the highest loaded one, 7 + 1 = 8. Tracks are numbered
    // separately, so the first track still gets 1.
    EXPECT_EQ (loaded.createNoteSequenceClip ("next", false, InvisibleAction), 8u);
    EXPECT_EQ (loaded.createTrackAtEnd ({}, InvisibleAction), 1u);
}
} // namespace
} // namespace Tonvia::Sequencer
