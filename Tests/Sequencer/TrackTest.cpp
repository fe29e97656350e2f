/*
 * Exercises placing clips on a Track: attaching, moving, pushing, querying, detaching, undoing,
 * saving and MIDI export. Most tests share a fixture that builds an arrangement with a master
 * track, which carries chords, and a notes track, whose clips follow the chords lying under them.
 * A typical test creates a clip in the arrangement, attaches it to a track by uid with a start and
 * a length, edits it through the track, and then reads back placements, notes or transforms.
 * Observer logs turn the track's callbacks into strings so that their number and order can be
 * compared. The interval queries are checked against a plain walk over all placed clips.
 */
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
// Records the track's callbacks in the order they arrive. Resizes are not overridden, so
// setClipLength adds no "resized" entry here, unlike in ClipLog.
class TrackLog : public Track::Observer
{
public:
    explicit TrackLog (Track& track) : scope (*this, track) {}

    void onClipAttached (Track&, unsigned int uid) override { events.push_back ("attached " + std::to_string (uid)); }
    void onClipDetached (Track&, unsigned int uid) override { events.push_back ("detached " + std::to_string (uid)); }
    void onClipMoved (Track&, unsigned int uid) override { events.push_back ("moved " + std::to_string (uid)); }
    void onClipChanged (Track&, unsigned int uid) override { events.push_back ("changed " + std::to_string (uid)); }

    std::vector<std::string> events;

private:
    // Declared after the event list, so it is built last and destroyed first: the list exists for
    // as long as the registration does.
    ScopedObserver<TrackLog, Track> scope;
};

// The events of one clip, with a name to tell apart the logs that heard them.
class ClipLog : public Track::Observer
{
public:
    // Registers with the observers of one uid rather than with the track. The uid need not be
    // placed yet: the tests build a log first and then see the attachment arrive. The shared list
    // is held by reference and must outlive the log.
    ClipLog (Track& track, unsigned int clipUid, std::vector<std::string>& sharedEvents, std::string logName)
        : events (sharedEvents), name (std::move (logName)), scope (*this, track.getClipObservers (clipUid))
    {
    }

    void onClipAttached (Track&, unsigned int uid) override { log ("attached", uid); }
    void onClipDetached (Track&, unsigned int uid) override { log ("detached", uid); }
    void onClipMoved (Track&, unsigned int uid) override { log ("moved", uid); }
    void onClipResized (Track&, unsigned int uid) override { log ("resized", uid); }
    void onClipChanged (Track&, unsigned int uid) override { log ("changed", uid); }

private:
    void log (const char* event, unsigned int uid) { events.push_back (name + " " + event + " " + std::to_string (uid)); }

    // One list can serve several logs, which is what makes the order between different observers
    // visible.
    std::vector<std::string>& events;
    std::string name;
    ScopedObserver<ClipLog, Track::ClipObservers> scope;
};

// What getClipsInInterval answers, asked of every placed clip.
std::vector<unsigned int> clipsMeetingByHand (const Track& track, double start, double end, double grid)
{
    // A grid of 0 means no rounding. Otherwise halves go away from zero, so on grid 960 a value of
    // 480 becomes 960 and 479 becomes 0. A negative grid gives multiples of the same step, because
    // its sign cancels out.
    const auto round = [grid] (double value) { return grid == 0.0 ? value : std::round (value / grid) * grid; };
    const auto s = round (start);
    const auto e = round (end);
    std::vector<unsigned int> meeting;

    for (const auto uid : track.getClips())
    {
        const auto cs = round (track.getClipStart (uid));
        // The end is rounded from the rounded start plus the length, not from the unrounded end.
        // On grid 960 a clip at 479 with length 100 starts at 0 and ends at round(100) = 0,
        // whereas its unrounded end, 579, would have become 960.
        const auto ce = round (cs + track.getClipLength (uid));

        // A clip meets the interval if it lies within it, bounds included, or if either bound
        // falls strictly inside the clip. Touching end to start is therefore not enough, while an
        // empty clip sitting exactly on a bound counts through the first test. Backwards clips and
        // backwards intervals go through the same comparisons without being swapped round.
        if ((cs >= s && ce <= e) || (s > cs && s < ce) || (e > cs && e < ce))
            meeting.push_back (uid);
    }

    return meeting;
}

// Lists the transforms in the order the sequence holds them, so comparing the result checks their
// order as well as their presence.
std::vector<std::string_view> chainOf (const NoteSequence& sequence)
{
    std::vector<std::string_view> names;

    for (const auto& transform : sequence.getTransformsWithOwnership())
        names.push_back (transform->getTypeString());

    return names;
}

// Changes nothing and counts the derivations it takes part in.
class DerivationCounter : public Transform
{
public:
    DerivationCounter (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, int& count)
        : Transform (uid, owner, manager, serialise), derivations (count)
    {
    }

    std::type_index getType() const override { return typeid (DerivationCounter); }
    std::string_view getTypeString() const override { return "derivationCounter"; }

protected:
    // Leaves the notes as they are. The method is const but can still count, because the member is
    // a reference to an int outside the object. The result is true as long as the count started at
    // zero or above.
    bool applyImpl (std::vector<TransformedNote>&) const override { return ++derivations > 0; }

private:
    int& derivations;
};

// Works on its own copy. Used where a query's set of clips matters but not the order in which it
// lists them.
std::vector<unsigned int> sorted (std::vector<unsigned int> uids)
{
    std::sort (uids.begin(), uids.end());
    return uids;
}

class TrackTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    unsigned int makeClip() { return arrangement->createNoteSequenceClip ("clip", false, userEdit); }

    // Clips placed on the notes track at the given (start, length) pairs.
    std::vector<unsigned int> placeClips (std::initializer_list<std::pair<double, double>> placements)
    {
        // Filled in the order of the pairs, so clips[i] in a test is the clip placed by the i-th
        // pair, whatever its start.
        std::vector<unsigned int> uids;

        for (const auto& [start, length] : placements)
        {
            uids.push_back (makeClip());
            notes->attachClip (uids.back(), start, length, userEdit);
        }

        return uids;
    }

    // Must stay ahead of the tracks: members are initialised in declaration order and both tracks
    // are made from this arrangement. The flag passed to makeTrack is what separates the master
    // track from the notes track.
    std::shared_ptr<Arrangement> arrangement = makeArrangement();
    std::shared_ptr<Track> master = makeTrack (*arrangement, true);
    std::shared_ptr<Track> notes = makeTrack (*arrangement, false);
};

TEST_F (TrackTest, PlacedClipsGetTheTransformsOfTheirTrack)
{
    // Created before any clip is placed, so it already exists when the clips receive their
    // transforms.
    const auto global = project.createGlobalTransform<Transforms::Modifiers::Octaves> (userEdit);
    const auto chord = makeChordClip (*arrangement, { 60, 64, 67 });
    master->attachClip (chord, 0, 3840, userEdit);
    const auto& chordSequence = *arrangement->getClip (chord)->getNoteSequence();

    EXPECT_EQ (chainOf (chordSequence), (std::vector<std::string_view> { "masterTransform", "semitonesModifierTransform", "velocityTransform", "voiceGroupingTransform",
                                                              "octaveModifierTransform", "inversionTransform", "chordDensityTransform" }));
    EXPECT_TRUE (chordSequence.hasTransform (global)) << "the global octave counts as the clip's octave";

    const auto plain = makeClip();
    notes->attachClip (plain, 0, 3840, userEdit);
    EXPECT_EQ (chainOf (*arrangement->getClip (plain)->getNoteSequence()),
               (std::vector<std::string_view> { "masterTransform", "voiceGroupingTransform", "inversionTransform", "octaveModifierTransform",
                                                 "pitchModifierTransform", "humanizeTransform", "velocityTransform" }));

    // Goes on the same track as the plain clip but ends up with three transforms instead of seven,
    // so the way a clip was created also decides what it gets, not just its track.
    const auto detachedUid = arrangement->createClip ({ 1, "fixed" }, { true, false }, userEdit);
    notes->attachClip (detachedUid, 3840, 3840, userEdit);
    EXPECT_EQ (chainOf (*arrangement->getClip (detachedUid)->getNoteSequence()), (std::vector<std::string_view> { "masterTransform", "inversionTransform", "velocityTransform" }));
}

TEST_F (TrackTest, ADetachedTrackDetachesItsClips)
{
    const auto track = arrangement->getTrack (arrangement->createTrackAtEnd ({ false, "Fixed", "", true }, userEdit));
    const auto uid = makeClip();
    track->attachClip (uid, 0, 960, userEdit);

    // The fallback is false, so the check passes only if attaching the clip really set the
    // property.
    EXPECT_TRUE (arrangement->getClip (uid)->getNoteSequence()->properties.getOrDefault ("detached", false));
}

TEST_F (TrackTest, FollowingClipsPlayTheMasterChordsUnderThem)
{
    master->attachClip (makeChordClip (*arrangement, { 60, 64, 67 }), 0, 3840, userEdit);
    master->attachClip (makeChordClip (*arrangement, { 65, 69, 72 }), 3840, 3840, userEdit);

    const auto follower = makeClip();
    // The follower covers 1920 to 5760 and the chords change at 3840, so each chord lies under it
    // for 1920. That gives two groups of three notes. Note times count from the follower's own
    // start, which puts the second chord at 3840 - 1920 = 1920.
    notes->attachClip (follower, 1920, 3840, userEdit);
    const auto& followed = arrangement->getClip (follower)->getNoteSequence()->getNotes();

    // Stops the test on a wrong count, since the checks below index up to the fourth note.
    ASSERT_EQ (followed.size(), 6u);
    EXPECT_EQ (followed[0].timeStart, 0);
    EXPECT_EQ (followed[0].timeLength, 1920);
    EXPECT_EQ (followed[3].timeStart, 1920);
    EXPECT_EQ (followed[3].noteKey, 65);
    EXPECT_FALSE (followed[0].isChord);

    const auto& own = arrangement->getClip (master->getClips().front())->getNoteSequence()->getNotes();
    ASSERT_EQ (own.size(), 3u);
    EXPECT_EQ (own[0].timeLength, 3840) << "the master clip sounds its chord for its whole length";
    EXPECT_TRUE (own[0].isChord);
}

TEST_F (TrackTest, AttachingTwiceOverwritesAndObservesOnce)
{
    const auto uid = makeClip();
    TrackLog log (*notes);
    notes->attachClip (uid, 0, 960, userEdit);
    // The same uid again, at another start: the placement is replaced rather than doubled, yet
    // observers are told of an attachment both times.
    notes->attachClip (uid, 480, 960, userEdit);

    EXPECT_EQ (notes->getClipStart (uid), 480);
    EXPECT_EQ (notes->getClips().size(), 1u);

    EXPECT_EQ (std::count (log.events.begin(), log.events.end(), "attached " + std::to_string (uid)), 2);

    // Drops the attachment events so that the next comparison sees the mute alone. Had the second
    // attachment made the track observe the clip twice, "changed" would appear two times.
    log.events.clear();
    arrangement->getClip (uid)->properties.set ("clipMute", true, userEdit);
    EXPECT_EQ (log.events, std::vector<std::string> { "changed " + std::to_string (uid) });
}

TEST_F (TrackTest, DetachingRemovesTheMasterTransformAndUndoMakesANewOne)
{
    const auto uid = makeClip();
    notes->attachClip (uid, 0, 960, userEdit);
    const auto& sequence = *arrangement->getClip (uid)->getNoteSequence();
    // Keeps the uid and not the pointer: a shared pointer held here would keep the transform alive
    // and the expiry check below would fail.
    const auto firstMaster = sequence.getTransformOfType (typeid (MasterTransform), false).lock()->getUid();

    notes->detachClip (uid, userEdit);
    EXPECT_TRUE (project.getTransform (firstMaster).expired());
    EXPECT_FALSE (notes->hasClip (uid));

    undoManager.undo();
    ASSERT_TRUE (notes->hasClip (uid));
    const auto secondMaster = sequence.getTransformOfType (typeid (MasterTransform), false).lock();
    ASSERT_NE (secondMaster, nullptr);
    // The undo restores the placement but builds a fresh master transform, so uids or pointers
    // taken before a detach must not be reused after undoing it.
    EXPECT_GT (secondMaster->getUid(), firstMaster);
}

// Undoing a step that placed a clip gives back the document byte for byte, transforms and
// all, and redoing it gives back the edited document, again and again.
TEST (TrackPlacementUndoTest, UndoAndRedoGiveBackTheWholeDocument)
{
    // Inherits publicly, unlike TrackTest, so that the edit functions below can reach the project,
    // the undo manager and the helpers through a Scene reference.
    struct Scene : Tonvia::Test::ProjectFixture
    {
        unsigned int makeClip() { return arrangement->createNoteSequenceClip ("clip", false, userEdit); }

        std::shared_ptr<Arrangement> arrangement = makeArrangement();
        std::shared_ptr<Track> master = makeTrack (*arrangement, true);
        std::shared_ptr<Track> notes = makeTrack (*arrangement, false);
    };

    constexpr auto userEdit = Scene::userEdit;
    // Each edit makes several changes, such as creating a clip and then placing it, and all of
    // them have to come back with one undo.
    const std::vector<std::pair<const char*, std::function<void (Scene&)>>> cases {
        { "add clip", [] (Scene& scene) { scene.notes->attachClip (scene.makeClip(), 3840, 960, Scene::userEdit); } },
        { "copy clip", [] (Scene& scene)
          {
              const auto source = scene.arrangement->getClip (scene.notes->getClips().front());
              scene.notes->attachClip (scene.arrangement->copyClip (source, Scene::userEdit, false), 3840, 960, Scene::userEdit);
          } },
        { "insert with push", [] (Scene& scene) { scene.notes->insertClip (scene.makeClip(), 480, 960, true, 0, Scene::userEdit); } },
        { "chord clip on the master track", [] (Scene& scene)
          { scene.master->attachClip (scene.makeChordClip (*scene.arrangement, { 60, 64, 67 }), 1920, 1920, Scene::userEdit); } },
    };

    for (const auto& [name, edit] : cases)
    {
        // A new scene for each case, so that no case sees the clips or undo history of another.
        Scene scene;
        scene.project.createGlobalTransform<Transforms::Modifiers::Octaves> (userEdit);
        scene.master->attachClip (scene.makeChordClip (*scene.arrangement, { 57, 60, 64 }), 0, 1920, userEdit);

        for (const auto start : { 0.0, 960.0 })
            scene.notes->attachClip (scene.makeClip(), start, 960, userEdit);

        const auto before = scene.project.serialize().toJSONString();

        {
            // The braces end the transaction before the edited document is captured and before
            // undo is called.
            const UndoManager::ScopedTransaction step (scene.undoManager, name);
            edit (scene);
        }

        const auto after = scene.project.serialize().toJSONString();
        // An edit that changed nothing would let the undo and redo comparisons pass without
        // testing anything.
        ASSERT_NE (after, before) << name;

        // The second round starts from a state produced by redo, and so catches anything the first
        // undo or redo left behind outside the document text.
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE (scene.undoManager.undo()) << name;
            EXPECT_EQ (scene.project.serialize().toJSONString(), before) << name << ": undo " << round;
            ASSERT_TRUE (scene.undoManager.redo()) << name;
            EXPECT_EQ (scene.project.serialize().toJSONString(), after) << name << ": redo " << round;
        }
    }
}

TEST_F (TrackTest, DetachingAClipThatIsNotThereRecordsNothing)
{
    const auto elsewhere = makeClip();
    // Creating the clip was itself a user edit. With the history emptied, canUndo can only be
    // answering for the detach.
    undoManager.clearUndoHistory();

    notes->detachClip (elsewhere, userEdit);
    EXPECT_FALSE (undoManager.canUndo());
    EXPECT_FALSE (notes->hasClip (elsewhere)) << "no ghost placement at 0";
}

TEST_F (TrackTest, ClipAtTimeIsHalfOpen)
{
    // One ordinary clip, one empty clip and one before zero that covers -960 up to -480.
    const auto clips = placeClips ({ { 0, 960 }, { 2000, 0 }, { -960, 480 } });

    struct Case
    {
        double time;
        unsigned int expected;
    };

    // A result of 0 means no clip. The start belongs to the clip and the end does not, so 959.5
    // finds the first clip and 960 finds none. By the same rule the empty clip at 2000 contains no
    // time at all.
    for (const auto& [time, expected] : { Case { 0, clips[0] }, Case { 959.5, clips[0] }, Case { 960, 0 }, Case { 2000, 0 }, Case { -500, clips[2] } })
        EXPECT_EQ (notes->getClipAtTime (time), expected) << time;
}

TEST_F (TrackTest, ClipsInIntervalAndGridRounding)
{
    const auto clips = placeClips ({ { 0, 1920 }, { 960, 960 }, { 0, 960 }, { 1920, 960 } });
    // The first clip has 960 inside it and the second fills the interval exactly. The third ends
    // at 960 and the fourth starts at 1920; they only touch it and are left out.
    EXPECT_EQ (sorted (notes->getClipsInInterval (960, 1920, 0)), (std::vector<unsigned int> { clips[0], clips[1] }));

    const auto rounded = placeClips ({ { 500, 100 }, { 480, 100 }, { 479, 100 } });
    // The four earlier clips are still on the track, so the checks look for single uids instead of
    // comparing the whole answer.
    const auto after = notes->getClipsAfterTime (960, 960);

    EXPECT_NE (std::find (after.begin(), after.end(), rounded[0]), after.end()) << "500 counts as 960";
    EXPECT_NE (std::find (after.begin(), after.end(), rounded[1]), after.end()) << "480 counts as 960";
    EXPECT_EQ (std::find (after.begin(), after.end(), rounded[2]), after.end()) << "479 counts as 0";
}

TEST_F (TrackTest, ClipsInIntervalFindEveryClipThatMeetsItWhateverThePlacements)
{
    // Long, short, empty and backwards clips, some far out, then moved, resized and taken off:
    // the interval query must agree with a walk over every clip.
    std::mt19937 random (7);
    // The generator has a fixed seed, so a failing run can be repeated. The ranges reach below
    // zero to produce placements before the origin and clips with negative length.
    std::uniform_real_distribution<double> starts (-20000.0, 60000.0);
    std::uniform_real_distribution<double> lengths (-3000.0, 12000.0);
    std::vector<unsigned int> clips;

    for (int i = 0; i < 120; ++i)
    {
        clips.push_back (makeClip());
        // Every tenth clip is empty. Whole numbers let many placements fall exactly on, or tie at,
        // rounding boundaries.
        notes->attachClip (clips.back(), std::round (starts (random)), i % 10 == 0 ? 0.0 : std::round (lengths (random)), InvisibleAction);
    }

    // The strides overlap on purpose for the checks: clip 9, for instance, is both moved and
    // resized, and clip 29 is resized and then detached. Clip 0 is moved but stays on the track,
    // which the infinite case at the end relies on.
    for (std::size_t i = 0; i < clips.size(); i += 3)
        notes->setClipStart (clips[i], std::round (starts (random)), userEdit);

    for (std::size_t i = 1; i < clips.size(); i += 4)
        notes->setClipLength (clips[i], std::round (lengths (random)), userEdit);

    for (std::size_t i = 2; i < clips.size(); i += 9)
        notes->detachClip (clips[i], userEdit);

    const auto placed = notes->getClips();
    // getClips has to remain in start order after moves and removals, not just after the first
    // placement.
    EXPECT_TRUE (std::is_sorted (placed.begin(), placed.end(), [this] (auto a, auto b) { return notes->getClipStart (a) < notes->getClipStart (b); }));

    for (const auto grid : { 0.0, 960.0, 500.0, -480.0 })
    {
        for (int i = 0; i < 60; ++i)
        {
            const auto start = std::round (starts (random));
            // Every fifth interval ends 2000 before it starts, so backwards intervals are compared
            // as well.
            const auto end = i % 5 == 0 ? start - 2000.0 : start + std::abs (lengths (random));
            EXPECT_EQ (sorted (notes->getClipsInInterval (start, end, grid)), sorted (clipsMeetingByHand (*notes, start, end, grid)))
                << start << " to " << end << " on grid " << grid;
        }
    }

    const auto infinite = std::numeric_limits<double>::infinity();
    // With no end, this clip is the one placement that can reach an interval at 1.0e9, since the
    // others start at or below 60000 and have finite lengths far short of it. The second query,
    // unbounded on both sides, has to return every placed clip.
    notes->setClipLength (clips[0], infinite, userEdit);
    EXPECT_EQ (sorted (notes->getClipsInInterval (1.0e9, 1.0e9 + 960.0, 0.0)), sorted (clipsMeetingByHand (*notes, 1.0e9, 1.0e9 + 960.0, 0.0)));
    EXPECT_EQ (sorted (notes->getClipsInInterval (-infinite, infinite, 0.0)), sorted (clipsMeetingByHand (*notes, -infinite, infinite, 0.0)));
}

TEST_F (TrackTest, ClipObserversHearOnlyTheirClipAfterTheTrackObservers)
{
    // No master track: no master transform reacts to the placements in between.
    const auto plain = makeArrangement();
    const auto track = makeTrack (*plain, false);
    const auto watched = plain->createNoteSequenceClip ("watched", false, userEdit);
    const auto other = plain->createNoteSequenceClip ("other", false, userEdit);
    std::vector<std::string> events;
    // Registered before the clip is on the track, and before the track's own log, so even the
    // first attachment must be heard.
    ClipLog clipLog (*track, watched, events, "clip");
    TrackLog trackLog (*track);

    // Both clips go through the same five steps. Only the first is watched, so the clip log must
    // end with five entries, not ten.
    for (const auto uid : { watched, other })
    {
        track->attachClip (uid, 0, 960, userEdit);
        track->setClipStart (uid, 960, userEdit);
        track->setClipLength (uid, 480, userEdit);
        plain->getClip (uid)->properties.set ("clipMute", true, userEdit);
        track->detachClip (uid, userEdit);
    }

    const auto id = std::to_string (watched);
    EXPECT_EQ (events, (std::vector<std::string> { "clip attached " + id, "clip moved " + id, "clip resized " + id, "clip changed " + id, "clip detached " + id }));
    EXPECT_EQ (std::count (trackLog.events.begin(), trackLog.events.end(), "attached " + std::to_string (other)), 1) << "the track's observers hear every clip";

    // After the track's observers: one registered with the track later still hears first.
    class Late : public Track::Observer
    {
    public:
        Late (Track& observed, std::vector<std::string>& sharedEvents) : log (sharedEvents), scope (*this, observed) {}
        void onClipMoved (Track&, unsigned int) override { log.push_back ("track moved"); }

    private:
        std::vector<std::string>& log;
        ScopedObserver<Late, Track> scope;
    };

    ClipLog secondClipLog (*track, watched, events, "second");
    // Joins after both clip logs and still has to be told first. The two clip logs then follow in
    // the order they registered.
    Late late (*track, events);
    track->attachClip (watched, 0, 960, userEdit);
    // Removes the attachment entries, leaving just the callbacks of the move.
    events.clear();
    track->setClipStart (watched, 1920, userEdit);
    EXPECT_EQ (events, (std::vector<std::string> { "track moved", "clip moved " + id, "second moved " + id }));
}

TEST_F (TrackTest, PlacingAClipDerivesItsNotesOnceAndTellsOfTheChangeOnce)
{
    struct Case
    {
        const char* name;
        bool onMaster;
    };

    // The order of the cases matters: the chord placed on the master track by the first is what
    // the notes clip of the second follows, and is where its three notes come from.
    for (const auto& [name, onMaster] : { Case { "chord clip on the master track", true }, Case { "clip on a notes track", false } })
    {
        auto& track = onMaster ? *master : *notes;
        const auto uid = onMaster ? makeChordClip (*arrangement, { 60, 64, 67 }) : makeClip();
        auto& sequence = *arrangement->getClip (uid)->getNoteSequence();
        int derivations = 0;
        sequence.attachTransform (project.createTransform<DerivationCounter> (true, userEdit, derivations), userEdit);
        // Attaching the counter may already derive the notes, so the count restarts here and the
        // log is created afterwards. Both then cover the placement alone.
        derivations = 0;
        TrackLog log (track);

        track.attachClip (uid, 0, 3840, userEdit);

        // Placing a clip adds a number of transforms, yet the notes must be derived once for the
        // whole placement and not once for each transform.
        EXPECT_EQ (derivations, 1) << name;
        const auto id = std::to_string (uid);
        EXPECT_EQ (log.events, (std::vector<std::string> { "attached " + id, "changed " + id })) << name << ": followers still hear the placed clip change";
        EXPECT_EQ (sequence.getNotes().size(), 3u) << name << ": its chord, or the chord placed under it before";
    }
}

TEST_F (TrackTest, AFollowerMovedOnItsOwnTrackTakesTheChordsUnderItsNewPlace)
{
    const auto placeChord = [this] (std::vector<unsigned char> keys, double start)
    {
        master->attachClip (makeChordClip (*arrangement, keys), start, 3840, userEdit);
    };
    placeChord ({ 60, 64, 67 }, 0);
    placeChord ({ 65, 69, 72 }, 3840);

    const auto follower = makeClip();
    notes->attachClip (follower, 0, 1920, userEdit);
    const auto& sequence = *arrangement->getClip (follower)->getNoteSequence();
    // Reads through a reference to the sequence, so each call sees the current notes. The keys are
    // sorted because only which chords are followed matters here.
    const auto keysFollowed = [&sequence]
    {
        std::vector<unsigned char> keys;

        for (const auto& note : sequence.getMasterTransformNotes())
            keys.push_back (note.noteKey);

        std::sort (keys.begin(), keys.end());
        return keys;
    };
    EXPECT_EQ (keysFollowed(), (std::vector<unsigned char> { 60, 64, 67 }));

    // The follower hears of its own placement only through the observers of its own clip.
    notes->setClipStart (follower, 3840, userEdit);
    EXPECT_EQ (keysFollowed(), (std::vector<unsigned char> { 65, 69, 72 }));

    notes->setClipStart (follower, 0, userEdit);
    notes->setClipLength (follower, 7680, userEdit);
    // From 0 to 7680 the clip lies over both chords, so the keys of the two are merged into one
    // sorted list of six.
    EXPECT_EQ (keysFollowed(), (std::vector<unsigned char> { 60, 64, 65, 67, 69, 72 })) << "both chords under the longer clip";
}

TEST_F (TrackTest, PushingMovesEverythingInTheWayLatestFirst)
{
    const auto clips = placeClips ({ { 0, 1920 }, { 1920, 960 }, { 2880, 960 } });
    TrackLog log (*notes);
    // The push distance is the interval's length, 960. The first clip moves to 960 to 2880 and
    // runs into the second, which moves to 2880 to 3840 and in turn runs into the third.
    notes->pushInterval (960, 1920, 0, userEdit);

    EXPECT_EQ (notes->getClipStart (clips[0]), 960);
    EXPECT_EQ (notes->getClipStart (clips[1]), 2880);
    EXPECT_EQ (notes->getClipStart (clips[2]), 3840);
    std::vector<std::string> moves;
    std::copy_if (log.events.begin(), log.events.end(), std::back_inserter (moves), [] (const auto& event) { return event.starts_with ("moved"); });
    // The last clip moves first, so no clip is put on top of one that has yet to move.
    EXPECT_EQ (moves, (std::vector<std::string> { "moved " + std::to_string (clips[2]), "moved " + std::to_string (clips[1]), "moved " + std::to_string (clips[0]) }));

    // A separate project, so that the lone clip has no neighbours that could push it.
    Tonvia::Test::ProjectFixture other;
    const auto lone = other.makeArrangement();
    const auto track = other.makeTrack (*lone, false);
    const auto uid = lone->createNoteSequenceClip ("a", false, userEdit);
    track->attachClip (uid, 0, 960, userEdit);
    track->pushInterval (960, 1920, 0, userEdit);
    EXPECT_EQ (track->getClipStart (uid), 0) << "a clip that only touches the interval stays";
}

TEST_F (TrackTest, PushingReachesClipsRoundByRoundAndStopsAtAGapWideEnough)
{
    // The first clip runs into the second only once pushed; the pushed second still ends before the third.
    const auto clips = placeClips ({ { 0, 1920 }, { 2400, 960 }, { 4800, 960 } });
    // Pushed by 960, the first clip ends at 2880 and reaches the second at 2400. That one moves to
    // 3360 and ends at 4320, short of 4800, so the chain stops there.
    notes->pushInterval (960, 1920, 0, userEdit);

    EXPECT_EQ (notes->getClipStart (clips[0]), 960);
    EXPECT_EQ (notes->getClipStart (clips[1]), 3360);
    EXPECT_EQ (notes->getClipStart (clips[2]), 4800);
}

TEST_F (TrackTest, MovingAnIntervalShiftsClipsSharingAStart)
{
    const auto clips = placeClips ({ { 0, 1500 }, { 2000, 500 }, { 2000, 800 } });
    // Two clips with the same start both move from 2000 to 3000; neither may be skipped or moved
    // twice. The first clip stays although it reaches to 1500, past the beginning of the interval:
    // its start decides.
    notes->moveInterval (1000, 3000, 0, userEdit);

    EXPECT_EQ (notes->getClipStart (clips[0]), 0) << "starts before the interval";
    EXPECT_EQ (notes->getClipStart (clips[1]), 3000);
    EXPECT_EQ (notes->getClipStart (clips[2]), 3000);
}

TEST_F (TrackTest, InsertingASelectionBackToBackOrSpaced)
{
    for (const auto keepSpacing : { false, true })
    {
        // Each pass needs an empty track, otherwise the clips inserted by the first would still be
        // there.
        Tonvia::Test::ProjectFixture fresh;
        const auto arrangementHere = fresh.makeArrangement();
        const auto track = fresh.makeTrack (*arrangementHere, false);
        const auto a = arrangementHere->createNoteSequenceClip ("a", false, userEdit);
        const auto b = arrangementHere->createNoteSequenceClip ("b", false, userEdit);

        // Each entry is a uid with its start and length. The first clip lands on 3840. Keeping the
        // spacing puts the second at 3840 + 1920 = 5760; without it the gap closes and it follows
        // at 3840 + 960 = 4800.
        track->insertClipSelection ({ { a, { 0, 960 } }, { b, { 1920, 960 } } }, 3840, keepSpacing, false, 0, userEdit);
        EXPECT_EQ (track->getClipStart (a), 3840);
        EXPECT_EQ (track->getClipStart (b), keepSpacing ? 5760 : 4800);
    }
}

TEST_F (TrackTest, ReplacingWithOneClipOnlyReplaces)
{
    const auto clips = placeClips ({ { 0, 960 }, { 960, 960 } });
    const auto replacement = makeClip();
    // The replacement takes over the start and length of the clip it replaces, so its own 5000 and
    // 480 are ignored. The replaced clip leaves the arrangement as well as the track, and the
    // neighbour does not move.
    notes->replaceClipWithSelection (clips[0], { { replacement, { 5000, 480 } } }, true, false, 0, userEdit);

    EXPECT_EQ (arrangement->getClip (clips[0]), nullptr);
    EXPECT_EQ (notes->getClipStart (replacement), 0);
    EXPECT_EQ (notes->getClipLength (replacement), 960);
    EXPECT_EQ (notes->getClipStart (clips[1]), 960);
}

// A document read and written again is the same text: a host compares saved states to tell
// whether a session changed.
TEST_F (TrackTest, DocumentsKeepPlacementsAndTheirFactoryOrNone)
{
    const auto clips = placeClips ({ { 0, 960 }, { 1920, 480 } });

    // The case without a factory must come first, because the one set in the second pass stays on
    // the track.
    for (const auto withFactory : { false, true })
    {
        if (withFactory)
            notes->setDefaultTransformFactory (TransformFactory::create<Transforms::Modifiers::Octaves> (project, true, {}));

        const auto document = notes->serialize();
        EXPECT_EQ (document.has ("defaultTransformFactory"), withFactory);

        // Built with uid 0 and no settings, so what the checks find must come from the document.
        // It uses the same arrangement, where the saved clip uids exist.
        Track loaded (0, *arrangement, undoManager, {}, InvisibleAction);
        loaded.deserialize (document);
        EXPECT_EQ (loaded.getUid(), notes->getUid());
        EXPECT_EQ (loaded.getClipStart (clips[1]), 1920);
        EXPECT_EQ (loaded.getClipLength (clips[1]), 480);
        EXPECT_EQ (loaded.getDefaultTransformFactory() != nullptr, withFactory);
        EXPECT_EQ (loaded.serialize().toJSONString(), document.toJSONString()) << withFactory;
    }
}

TEST_F (TrackTest, MutedClipsStayOutOfTheTracksMidi)
{
    const auto chord = makeChordClip (*arrangement, { 60, 64, 67 });
    master->attachClip (chord, 3840, 3840, userEdit);

    juce::MidiMessageSequence midi;
    master->exportMidiMessages (midi);
    // Three notes give a note-on and a note-off each. Event times include the clip's place on the
    // track, so they run from 3840 to 7680 and do not start at 0.
    ASSERT_EQ (midi.getNumEvents(), 6);
    EXPECT_EQ (midi.getEventTime (0), 3840);
    EXPECT_EQ (midi.getEndTime(), 7680);

    arrangement->getClip (chord)->properties.set ("clipMute", true, userEdit);
    // A separate sequence, so the six events of the first export cannot be counted again.
    juce::MidiMessageSequence muted;
    master->exportMidiMessages (muted);
    EXPECT_EQ (muted.getNumEvents(), 0);
}
} // namespace
} // namespace Tonvia::Sequencer
