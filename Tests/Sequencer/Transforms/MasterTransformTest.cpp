/*
 * Checks how chords placed on a master track reach clips on other tracks. Chord clips are attached
 * to the master, empty follower clips to a second track, and the followers' notes are read back
 * after each change. A follower receives the part of each master clip that overlaps it, in ticks
 * counted from its own start. An observer counts how often a follower is rebuilt, so that one edit
 * to the master costs one rebuild and edits elsewhere none.
 */
#include "Sequencer/Transforms/MasterTransform.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
class ReapplyCounter : public NoteSequence::Observer
{
public:
    // The count is declared before the scope and so is already zero when observation begins.
    explicit ReapplyCounter (NoteSequence& sequence) : scope (*this, sequence) {}
    void onTransformModified (NoteSequence&) override { ++reapplied; }
    int reapplied = 0;

private:
    ScopedObserver<ReapplyCounter, NoteSequence> scope;
};

class MasterTransformTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    unsigned int placeChord (const std::vector<unsigned char>& keys, double start, double length)
    {
        const auto uid = makeChordClip (*arrangement, keys);
        master->attachClip (uid, start, length, userEdit);
        return uid;
    }

    // Makes a clip without notes of its own, so whatever it holds after being attached comes from
    // the master. The arrangement keeps the clip, which keeps the returned reference valid.
    const NoteSequence& follow (double start, double length)
    {
        const auto uid = arrangement->createNoteSequenceClip ("follower", false, userEdit);
        notes->attachClip (uid, start, length, userEdit);
        return *arrangement->getClip (uid)->getNoteSequence();
    }

    NoteSequence& sequenceOf (unsigned int clipUid) { return *arrangement->getClip (clipUid)->getNoteSequence(); }

    // Members are built in this order, and both tracks need the arrangement.
    std::shared_ptr<Arrangement> arrangement = makeArrangement();
    std::shared_ptr<Track> master = makeTrack (*arrangement, true);
    std::shared_ptr<Track> notes = makeTrack (*arrangement, false);
};

TEST_F (MasterTransformTest, AMasterClipSoundsItsChordForItsWholeLength)
{
    const auto& chord = sequenceOf (placeChord ({ 60, 64, 67 }, 3840, 3840)).getNotes();

    ASSERT_EQ (chord.size(), 3u);

    for (const auto& note : chord)
    {
        // Starts are relative to the clip: it sits at 3840, yet its notes begin at 0.
        EXPECT_EQ (note.timeStart, 0);
        EXPECT_EQ (note.timeLength, 3840);
        EXPECT_TRUE (note.isChord);
    }
}

TEST_F (MasterTransformTest, FollowersGetOneChordPerMasterClipUnderThem)
{
    placeChord ({ 60, 64, 67 }, 0, 3840);
    placeChord ({ 65, 69, 72 }, 3840, 3840);

    struct Case
    {
        double start, length, secondStart, chordLength;
    };

    // The second follower spans 1920 to 5760. It gets the last 1920 ticks of the first chord at 0
    // and the first 1920 of the second chord at 1920.
    for (const auto& [start, length, secondStart, chordLength] : { Case { 0, 7680, 3840, 3840 }, Case { 1920, 3840, 1920, 1920 } })
    {
        const auto& followed = follow (start, length).getNotes();
        ASSERT_EQ (followed.size(), 6u) << start;
        // Notes come chord by chord, three each, so index 3 is the first note of the second chord.
        EXPECT_EQ (followed[0].timeStart, 0);
        EXPECT_EQ (followed[0].timeLength, chordLength);
        EXPECT_EQ (followed[3].timeStart, secondStart);
        EXPECT_EQ (followed[3].timeLength, chordLength);
        EXPECT_FALSE (followed[3].isChord);
    }

    EXPECT_TRUE (follow (7680, 3840).getNotes().empty()) << "a master clip ending where the clip starts gives nothing";
}

TEST_F (MasterTransformTest, FollowersReapplyOnceForEachMasterChange)
{
    const auto chord = placeChord ({ 60, 64, 67 }, 0, 3840);
    const auto followerUid = arrangement->createNoteSequenceClip ("follower", false, userEdit);
    notes->attachClip (followerUid, 0, 3840, userEdit);
    auto& follower = sequenceOf (followerUid);
    // Observation starts after the clip is attached, so the rebuild caused by attaching it is not
    // counted.
    ReapplyCounter counter (follower);

    sequenceOf (chord).setChord (std::vector<unsigned char> { 62, 65, 69 }, userEdit);
    EXPECT_EQ (counter.reapplied, 1);
    EXPECT_EQ (follower.getNotes().front().noteKey, 62);

    master->setClipStart (chord, 960, userEdit);
    EXPECT_EQ (counter.reapplied, 2);

    // The chord now runs from 960 to 2880, wholly inside the follower, so its full length comes
    // through.
    master->setClipLength (chord, 1920, userEdit);
    EXPECT_EQ (counter.reapplied, 3);
    EXPECT_EQ (follower.getNotes().front().timeLength, 1920);

    // This clip lies beyond the follower's end at 3840 and adds no notes, but it still triggers a
    // rebuild. Creating and attaching it count as one change.
    placeChord ({ 65, 69, 72 }, 7680, 3840);
    EXPECT_EQ (counter.reapplied, 4);

    master->detachClip (chord, userEdit);
    EXPECT_EQ (counter.reapplied, 5);
    // The chord at 7680 is still on the master but does not overlap, so nothing is left to play.
    EXPECT_TRUE (follower.getNotes().empty());

    const auto unrelated = arrangement->createNoteSequenceClip ("other", false, userEdit);
    notes->attachClip (unrelated, 7680, 960, userEdit);
    notes->setClipStart (unrelated, 9600, userEdit);
    EXPECT_EQ (counter.reapplied, 5) << "the follower's own track moved another clip";
}

TEST_F (MasterTransformTest, DetachedOrUnplacedTransformsApplyNothing)
{
    const auto chordUid = placeChord ({ 60, 64, 67 }, 0, 3840);
    // The lookup gives a weak pointer; locking it keeps the transform alive while it is detached
    // and applied.
    const auto transform = sequenceOf (chordUid).getTransformOfType (typeid (MasterTransform), false).lock();
    ASSERT_NE (transform, nullptr);

    auto& follower = static_cast<MasterTransform&> (*transform);
    follower.detach();
    std::vector<TransformedNote> noNotes;
    EXPECT_FALSE (follower.apply (noNotes, true));
    // The fallback of 7 would come back if the property were missing, so this shows that detaching
    // leaves an invalid uid stored.
    EXPECT_EQ (follower.properties.getOrDefault ("clipUid", 7u), InvalidUid);
}
} // namespace
} // namespace Tonvia::Sequencer
