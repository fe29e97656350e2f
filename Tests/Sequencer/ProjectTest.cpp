/*
 * Drives a Project through its public calls and checks uid counters, undo and redo, observer
 * calls, what serialising leaves out and how reading treats odd documents. The tests share a
 * fixture holding a project and its undo manager, plus builders such as makeArrangement(). Edits
 * made with userEdit land in the undo history, which the tests then step through, while
 * InvisibleAction is used where no step is wanted. Round trips run from serialize() through JSON
 * text into a second fixture's project, and canonical() reduces both sides to what has to match.
 * Small documents for the reading tests are put together by hand with the tree helpers.
 */
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
using namespace Transforms::Modifiers;

// Turns observer calls into short strings in order of arrival, so a test can compare a whole
// sequence with one vector. Creating transform 3 gives "transform+3" and deleting it
// "transform-3".
class ProjectLog : public Project::Observer
{
public:
    explicit ProjectLog (Project& project) : scope (*this, project) {}

    void onTransformCreated (Project&, unsigned int uid) override { events.push_back ("transform+" + std::to_string (uid)); }
    void onTransformDeleted (Project&, unsigned int uid) override { events.push_back ("transform-" + std::to_string (uid)); }
    void onGlobalTransformCreated (Project&, unsigned int uid) override { events.push_back ("global" + std::to_string (uid)); }
    void onArrangementCreated (Project&, unsigned int uid) override { events.push_back ("arrangement+" + std::to_string (uid)); }
    void onArrangementDeleted (Project&, unsigned int uid) override { events.push_back ("arrangement-" + std::to_string (uid)); }
    void onScaleChanged (Project&, MusicTheory::ScaleId) override { events.push_back ("scale"); }

    std::vector<std::string> events;

private:
    // Declared after events, so the vector is built before the registration and destroyed after
    // it. A call arriving in between still finds it alive.
    ScopedObserver<ProjectLog, Project> scope;
};

// The least a document needs for a transform to be read: its type name and uid. The uid has to be
// unsigned int, since typed reads of a tree do not convert from int.
SerializedData transformTree (const char* typeName, unsigned int uid)
{
    SerializedData tree;
    // A bare char pointer is not one of the types a tree can hold, hence the std::string.
    tree.set ("transformType", std::string (typeName));
    tree.set ("uid", uid);
    return tree;
}

// The name sits one level down, under "properties", because the arrangement reads it back into its
// property bag and not into a field of its own.
SerializedData arrangementTree (unsigned int uid, const char* name)
{
    SerializedData properties;
    properties.set ("name", std::string (name));
    SerializedData tree;
    tree.set ("uid", uid);
    tree.set ("properties", properties);
    return tree;
}

// The order of both lists is kept. This matters for repeated uids, where the entry that comes
// first wins.
SerializedData documentWith (std::vector<SerializedData> transforms, std::vector<SerializedData> arrangements)
{
    SerializedData document;
    document.set ("transforms", std::move (transforms));
    document.set ("arrangements", std::move (arrangements));
    return document;
}

// A document with what reading may legitimately change taken out: chord notes are rebuilt with
// fresh uids, placements and notes are written in hash order, and a loaded track gains an
// (empty) default transform factory.
unsigned int sortKey (const SerializedData& entry)
{
    // A missing field counts as 0, so a note reduced to its key sorts by that key alone and an
    // entry without a key by its uid. The note key has to be read as unsigned char: asking for
    // another type would give the default for all notes and leave them unsorted.
    return entry.getOrDefault ("uid", 0u) + entry.getOrDefault<unsigned char> ("noteKey", 0);
}

// Builds a reduced copy and leaves the input alone. It recurses through nested trees and lists of
// trees, so the rules hold at any depth, while plain values and lists of numbers pass through
// unchanged.
SerializedData canonical (const SerializedData& tree)
{
    SerializedData result;

    for (const auto& [key, value] : tree.getValues())
    {
        // Skipped on both sides of a comparison, so it makes no difference which of the two
        // documents has the factory.
        if (key == "defaultTransformFactory")
            continue;

        if (const auto* child = std::get_if<SerializedData> (&value))
        {
            result.set (key, canonical (*child));
        }
        else if (const auto* children = std::get_if<std::vector<SerializedData>> (&value))
        {
            std::vector<SerializedData> list;

            // A note shrinks to its key, so notes written as 67, 60, 64 and as 60, 64, 67 come out
            // the same after sorting. A note without a key makes at() throw, which fails the test
            // instead of letting the note pass as equal.
            for (const auto& element : *children)
                list.push_back (key == "notes" ? SerializedData ({ { "noteKey", element.getValues().at ("noteKey") } }) : canonical (element));

            // Sorting has to follow the reduction. Lists under other keys keep their order, so
            // transforms or arrangements that change places still make two documents differ.
            if (key == "notes" || key == "attachedClips")
                std::sort (list.begin(), list.end(), [] (const SerializedData& a, const SerializedData& b) { return sortKey (a) < sortKey (b); });

            result.set (key, list);
        }
        else
        {
            result.set (key, value);
        }
    }

    return result;
}

// Test bodies derive from this class, so the protected base lets them use project and undoManager
// by name. GoogleTest builds a new object for each test, which is why the expected uids can start
// at 1 again.
class ProjectTest : public testing::Test, protected Test::ProjectFixture
{
};

// Arrangements and transforms draw from separate counters. Undoing a creation takes the object
// away but does not step its counter back, so a uid that something else may still remember cannot
// come to mean a different object.
TEST_F (ProjectTest, UidsCountFromOneAndAreNeverReused)
{
    EXPECT_EQ (makeArrangement()->getUid(), 1u);
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 1u) << "an independent counter";
    EXPECT_EQ (makeArrangement()->getUid(), 2u);

    // Takes back arrangement 2 only. The counter stays where it was, and the next arrangement
    // therefore gets 3.
    undoManager.undo();
    EXPECT_EQ (project.getArrangement (2), nullptr);
    EXPECT_EQ (makeArrangement()->getUid(), 3u);

    // Redo has to use the uid recorded with the action. Drawing a fresh one would give 4, and
    // later actions that refer to 3 would miss their target.
    undoManager.undo();
    undoManager.redo();
    EXPECT_NE (project.getArrangement (3), nullptr) << "redo brings back the same uid";
}

// Shows where in a creation the uid is drawn. Source 42 does not exist and is turned down before
// that point, so the next transform gets 1. The empty factory fails after 2 was drawn, so the next
// one gets 3.
TEST_F (ProjectTest, FailedCreationsConsumeUidsOnlyOnceTheyStarted)
{
    EXPECT_EQ (project.createTransform (42, userEdit), InvalidUid);
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 1u) << "a missing source takes no uid";

    const TransformFactory empty (project);
    EXPECT_EQ (project.createTransformUsingFactory (empty, true, userEdit), InvalidUid);
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 3u) << "an empty factory used one up";
}

// The source is made with the flag off, unlike the usual true, so a false on the copy can only
// have come from the source.
TEST_F (ProjectTest, CreateTransformBuildsTheSourcesTypeAndSerialiseFlag)
{
    const auto source = project.createTransform<Octaves> (false, userEdit);
    // The project hands out weak pointers. Locking one keeps the copy alive for the checks below.
    const auto copy = project.getTransform (project.createTransform (source, userEdit)).lock();

    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getTypeString(), "octaveModifierTransform");
    EXPECT_FALSE (copy->shouldSerialize());
}

// Type names are compared as they stand: a capital letter, a trailing space or an empty name gives
// a null result instead of a near match.
TEST_F (ProjectTest, UnmanagedCreationMatchesNamesExactly)
{
    EXPECT_EQ (Project::createTransformUnmanaged (project, undoManager, "velocityTransform", 9, {}, true)->getUid(), 9u);
    EXPECT_EQ (Project::createTransformUnmanaged (project, undoManager, "VelocityTransform", 9, {}, true), nullptr);
    EXPECT_EQ (Project::createTransformUnmanaged (project, undoManager, "velocityTransform ", 9, {}, true), nullptr);
    EXPECT_EQ (Project::createTransformUnmanaged (project, undoManager, "", 9, {}, true), nullptr);
    // The project keeps no hold on the transform built above, so uid 9 stays unknown to it.
    EXPECT_TRUE (project.getTransform (9).expired());

    // Each listed type has to report the name it was built from. Otherwise a saved transform would
    // be read back as another type or not at all. Uid 1 can be repeated because none of these is
    // registered.
    for (const auto name : Tonvia::Test::transformTypeNames)
        EXPECT_EQ (Project::createTransformUnmanaged (project, undoManager, name, 1, {}, true)->getTypeString(), name);
}

// Neither an event nor an undo step may come of it, since an empty step would make the user's next
// undo appear to do nothing.
TEST_F (ProjectTest, DeletingAnUnknownTransformDoesNothing)
{
    ProjectLog log (project);
    project.deleteTransform (5, userEdit);

    EXPECT_TRUE (log.events.empty());
    EXPECT_FALSE (undoManager.canUndo());
}

// Deleting a transform also detaches it from the clips that hold it. Those detaches and the
// removal must share one undo step, or an undo could leave a clip without a transform that exists
// again.
TEST_F (ProjectTest, DeleteInsideAScopeIsOneStepWithItsDetaches)
{
    const auto arrangement = makeArrangement();
    const auto clip = arrangement->getClip (arrangement->createNoteSequenceClip ("a", false, userEdit));
    const auto uid = project.createTransform<Octaves> (true, userEdit);
    clip->getNoteSequence()->attachTransform (uid, userEdit);

    {
        // Groups what is recorded until the block ends under one name. The block has to close
        // before undo() is called, so that the step is complete.
        const UndoManager::ScopedTransaction scope (undoManager, "Edit::delete");
        project.deleteTransform (uid, userEdit);
    }

    EXPECT_TRUE (project.getTransform (uid).expired());
    EXPECT_FALSE (clip->getNoteSequence()->hasTransform (uid));
    EXPECT_EQ (undoManager.getUndoDescription(), "Edit::delete");

    // A single undo has to bring back both the transform and its place on the clip.
    undoManager.undo();
    EXPECT_FALSE (project.getTransform (uid).expired());
    EXPECT_TRUE (clip->getNoteSequence()->hasTransform (uid));
}

// However the transform came onto the clips (attached, re-attached by an undo, read with the
// project), deleting it leaves no clip of any arrangement holding it, and undoing the delete brings
// all back.
TEST_F (ProjectTest, DeleteDetachesEveryClipThatHoldsTheTransform)
{
    std::vector<std::pair<unsigned int, unsigned int>> holders; // arrangement and clip uids
    const auto uid = project.createTransform<Octaves> (true, userEdit);

    for (auto arrangementIndex = 0; arrangementIndex < 3; ++arrangementIndex)
    {
        const auto arrangement = makeArrangement();

        for (auto clipIndex = 0; clipIndex < 4; ++clipIndex)
        {
            const auto clipUid = makeChordClip (*arrangement, { 60, 64, 67 });

            // An even sum picks clips 0 and 2 in arrangements 0 and 2, and clips 1 and 3 in
            // arrangement 1. That makes six holders among twelve clips, so clips with and without
            // the transform lie side by side.
            if ((arrangementIndex + clipIndex) % 2 == 0)
            {
                arrangement->getClip (clipUid)->getNoteSequence()->attachTransform (uid, userEdit);
                holders.emplace_back (arrangement->getUid(), clipUid);
            }
        }
    }

    // Takes the project as a parameter so that the same uids can be looked up in the reopened one.
    // The arrangements and clips themselves must still exist, which holds because deleting a
    // transform removes neither.
    const auto heldBy = [&holders, uid] (const Project& owner)
    {
        return std::count_if (holders.begin(), holders.end(), [&owner, uid] (const auto& holder)
                              { return owner.getArrangement (holder.first)->getClip (holder.second)->getNoteSequence()->hasTransform (uid); });
    };
    // count_if() returns a signed number, and the cast keeps the comparisons below from mixing
    // signed and unsigned.
    const auto all = static_cast<long> (holders.size());

    // The first holder now has its transform through an undo and not through attachTransform(),
    // which covers the second way onto a clip.
    project.getArrangement (holders.front().first)->getClip (holders.front().second)->getNoteSequence()->detachTransform (uid, userEdit);
    undoManager.undo();
    ASSERT_EQ (heldBy (project), all);

    {
        const UndoManager::ScopedTransaction scope (undoManager, "Edit::delete");
        project.deleteTransform (uid, userEdit);
    }
    EXPECT_EQ (heldBy (project), 0);
    EXPECT_TRUE (project.getTransform (uid).expired());

    undoManager.undo();
    EXPECT_EQ (heldBy (project), all);

    // Here the links come from reading a document, the third way onto a clip. The uids collected
    // above stay valid because reading keeps the saved ones.
    Tonvia::Test::ProjectFixture reopened;
    reopened.project.deserialize (SerializedData::fromJSONString (project.serialize().toJSONString()));
    ASSERT_EQ (heldBy (reopened.project), all);
    reopened.project.deleteTransform (uid, userEdit);
    EXPECT_EQ (heldBy (reopened.project), 0);
}

// Setting the scale it already has must neither notify nor record. The two calls therefore give
// one event, and one undo empties the history.
TEST_F (ProjectTest, ScaleChangesAreSingleUndoSteps)
{
    ProjectLog log (project);
    // A default constructed juce::Uuid is random, so this scale differs from the one the project
    // starts with.
    const auto scale = MusicTheory::ScaleId (juce::Uuid(), juce::Uuid());

    project.setScaleId (scale);
    project.setScaleId (scale);
    EXPECT_EQ (log.events, std::vector<std::string> { "scale" });
    EXPECT_EQ (project.getScaleId(), scale);

    undoManager.undo();
    EXPECT_FALSE (undoManager.canUndo());
    EXPECT_EQ (project.getScaleId(), MusicTheory::ScaleId (juce::String())) << "the empty text again";
}

TEST_F (ProjectTest, DefaultVelocityIsClamped)
{
    // About 0.866, which has no exact float form, so this comparison allows a small tolerance. The
    // clamped ends are exact and need none.
    EXPECT_FLOAT_EQ (project.getDefaultNormVelocity(), 110.0f / 127.0f);
    project.setDefaultNormVelocity (1.5f);
    EXPECT_EQ (project.getDefaultNormVelocity(), 1.0f);
    project.setDefaultNormVelocity (-0.2f);
    EXPECT_EQ (project.getDefaultNormVelocity(), 0.0f);
}

// Velocity 1 is created with its serialise flag off. The master transforms get uids 2 to 5 and
// point at arrangements 1, 2, 0 and 99, and the last velocity gets 6. Only 2 and 6 are written:
// the other masters name an arrangement that is not saved or does not exist, although their own
// flag is on.
TEST_F (ProjectTest, SerialisingLeavesOutWhatShouldNotBeSaved)
{
    const auto saved = makeArrangement();
    const auto hidden = makeArrangement ({ "preview", "preview", false, true });
    project.createTransform<Velocity> (false, userEdit);

    for (const auto arrangementUid : { saved->getUid(), hidden->getUid(), 0u, 99u })
    {
        const auto uid = project.createTransform<MasterTransform> (true, userEdit);
        // Links the master transform to its arrangement by uid. The invisible context keeps this
        // setup out of the undo history.
        project.getTransform (uid).lock()->properties.set ("arrangementUid", arrangementUid, InvisibleAction);
    }

    const auto velocityUid = project.createTransform<Velocity> (true, userEdit);
    const auto document = project.serialize();
    const auto transforms = document.getOrDefault ("transforms", std::vector<SerializedData> {});
    const auto arrangements = document.getOrDefault ("arrangements", std::vector<SerializedData> {});

    // The size is asserted because the lines below index into the list. They also fix the order,
    // with the lower uid first.
    ASSERT_EQ (transforms.size(), 2u);
    EXPECT_EQ (transforms[0].getOrDefault ("uid", 0u), 2u) << "the master transform of the saved arrangement";
    EXPECT_EQ (transforms[1].getOrDefault ("uid", 0u), velocityUid);
    ASSERT_EQ (arrangements.size(), 1u);
    EXPECT_EQ (arrangements[0].getOrDefault ("uid", 0u), saved->getUid());
}

// After reading, a counter continues above the highest uid that was accepted, but a document with
// lower uids does not pull it back.
TEST_F (ProjectTest, ReadingSetsCountersFromTheDocumentButNeverBackwards)
{
    // Transform 50 has an unknown type and is dropped without moving the counter, so the highest
    // accepted uid is 7 and the next one is 8. Of the two arrangements numbered 4 the first is
    // kept, and the next gets 5.
    project.deserialize (documentWith ({ transformTree ("velocityTransform", 3), transformTree ("noSuchTransform", 50), transformTree ("octaveModifierTransform", 7) },
                                       { arrangementTree (4, "first"), arrangementTree (4, "second") }));

    EXPECT_FALSE (project.getTransform (3).expired());
    EXPECT_TRUE (project.getTransform (50).expired());
    EXPECT_EQ (project.getArrangement (4)->properties.getOrDefault ("name", std::string {}), "first");
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 8u);
    EXPECT_EQ (makeArrangement()->getUid(), 5u);

    // By itself this document would lead to uid 3. Since 8 was already handed out, the counter
    // stays ahead and gives 9.
    project.deserialize (documentWith ({ transformTree ("velocityTransform", 2) }, {}));
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 9u) << "8 was used in this project's life";
    EXPECT_EQ (makeArrangement()->getUid(), 6u) << "no arrangements read";
}

// Both ends of the unsigned range are turned down, and neither moves a counter. Accepting
// 0xffffffff would leave no higher number for anything created afterwards.
TEST_F (ProjectTest, ReadingSkipsUnusableUids)
{
    project.deserialize (documentWith ({ transformTree ("velocityTransform", 0), transformTree ("velocityTransform", 0xffffffff) },
                                       { arrangementTree (0, "zero"), arrangementTree (0xffffffff, "top") }));

    EXPECT_TRUE (project.serialize().getOrDefault ("transforms", std::vector<SerializedData> {}).empty());
    EXPECT_TRUE (project.serialize().getOrDefault ("arrangements", std::vector<SerializedData> {}).empty());
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 1u);
    EXPECT_EQ (makeArrangement()->getUid(), 1u);
}

// The document leaves one number free, 0xffffffff. Adding one to that would wrap to 0, so the
// counter stops there and hands out the same uid again.
TEST_F (ProjectTest, CountersSaturateInsteadOfWrapping)
{
    project.deserialize (documentWith ({ transformTree ("velocityTransform", 0xfffffffe) }, {}));

    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 0xffffffffu);
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 0xffffffffu) << "never InvalidUid";
}

TEST_F (ProjectTest, WholeProjectSurvivesAJsonRoundTrip)
{
    const auto arrangement = makeArrangement ({ "arrange", "arrange", true, true });
    const auto master = makeTrack (*arrangement, true);
    const auto notes = makeTrack (*arrangement, false);

    // The chords start at 0, 3840 and 7680 and last 3840 each, so they follow one another without
    // a gap. Their first notes are 60, 61 and 62, which keeps the clips distinguishable after
    // canonical() has reduced the notes to their keys.
    for (int bar = 0; bar < 3; ++bar)
    {
        const auto chord = makeChordClip (*arrangement, { static_cast<unsigned char> (60 + bar), 64, 67 });
        master->attachClip (chord, bar * 3840.0, 3840.0, userEdit);
    }

    // Lasts as long as the first two chords together, so the two tracks have different placements
    // to save.
    notes->attachClip (arrangement->createNoteSequenceClip ("follow", false, userEdit), 0.0, 7680.0, userEdit);
    project.setScaleId (MusicTheory::ScaleId (juce::Uuid(), juce::Uuid()));

    Voicing::Data voicing;
    voicing.pitchToOctaves = { { 0, { 1, 2 } }, { 7, { 1 } } };
    voicing.lowestNote = 48;
    voicing.highestNote = 72;
    project.setExtractedVoicing (voicing);

    const auto text = project.serialize().toJSONString();

    Tonvia::Test::ProjectFixture other;
    other.project.deserialize (SerializedData::fromJSONString (text));

    // Writes the loaded project again and compares the two results, so a value lost either in
    // writing or in reading shows up as a difference.
    EXPECT_TRUE (canonical (other.project.serialize()) == canonical (project.serialize()));
    EXPECT_EQ (other.project.getExtractedVoicing().pitchToOctaves, voicing.pitchToOctaves);
    EXPECT_EQ (other.project.getExtractedVoicing().lowestNote, 48);
    EXPECT_EQ (other.project.getScaleId(), project.getScaleId());

    // The comparison above would also pass if both documents lacked the same thing. These checks
    // therefore look at the restored objects themselves.
    const auto restored = other.project.getArrangement (arrangement->getUid());
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (restored->getMasterTrack(), nullptr);
    EXPECT_EQ (restored->getMasterTrack()->getClips().size(), 3u);
    EXPECT_EQ (restored->getClip (restored->getMasterTrack()->getClips().front())->getNoteSequence()->getNotes().size(), 3u);
}

// Undo actions can outlive the project they edited, so each has to notice that its owner is gone
// before it acts.
TEST_F (ProjectTest, UndoAfterTheProjectIsGoneTouchesNothing)
{
    // Declared outside the block so that it survives the project and still holds the project's
    // actions.
    UndoManager history (30000, 30);
    {
        // Comes before the project, which takes it as an argument, and is therefore destroyed
        // after it.
        Data::ExpressionSets sets;
        Project shortLived (history, sets);

        // A fixed arrangement, made without an undo step: only its tracks' and clips' actions
        // keep parts of it alive.
        const auto arrangement = shortLived.createArrangement ({}, InvisibleAction).lock();
        const auto master = arrangement->getTrack (arrangement->createTrackAtEnd ({ true, "Chords", "", false }, userEdit));
        const auto notes = arrangement->getTrack (arrangement->createTrackAtEnd ({ false, "Notes", "", false }, userEdit));
        const auto chord = arrangement->createNoteSequenceClip ("chord", true, userEdit);
        arrangement->getClip (chord)->getNoteSequence()->setChord (std::vector<unsigned char> { 60, 64, 67 }, userEdit);
        master->attachClip (chord, 0, 3840, userEdit);
        const auto follower = arrangement->createNoteSequenceClip ("follower", false, userEdit);
        notes->attachClip (follower, 0, 3840, userEdit);
        master->setClipStart (chord, 960, userEdit);
        // back() needs a chain that is not empty, so this relies on a new clip's sequence already
        // having a transform.
        const auto& chain = arrangement->getClip (follower)->getNoteSequence()->getTransformsWithOwnership();
        chain.back()->properties.set ("velocity-scale", 0.5f, userEdit);
        chain.back()->properties.set ("velocity-scale", 0.7f, userEdit);
    }

    // Without this check the loops below could pass by having nothing to undo.
    ASSERT_TRUE (history.canUndo());

    // Twelve passes are more than the ten userEdit calls in the block, so the loop also covers
    // undo() on a history that has run out.
    for (int i = 0; i < 12; ++i)
        history.undo();

    for (int i = 0; i < 12; ++i)
        history.redo();

    // Destroys whatever actions are left while their project no longer exists, so their
    // destructors must not reach for it either.
    history.clearUndoHistory();
    SUCCEED() << "the actions found their owners gone and touched nothing";
}
} // namespace
} // namespace Tonvia::Sequencer
