/*
 * Checks how a project numbers its transforms, passes global ones on to the master clips of its
 * arrangements, and brings them back through undo and saving. The tests put chord clips on a
 * master track, create or delete transforms through the project, then read the result from two
 * sides: the project's lookup by uid or type, and the clip's own record of attached uids. Lookups
 * return weak pointers, so an expired one stands for a missing transform or one of another type.
 * Uids count up from 1 in each fresh fixture, and tests that name a uid outright rely on their
 * order of creation.
 */
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer
{
namespace
{
using namespace Transforms::Modifiers;

// A global transform that supersedes older ones of its own kind, as motions do.
class SupersedingTransform : public Octaves
{
public:
    using Octaves::Octaves;
    // A type of its own keeps this class apart from plain Octaves: shouldReplace compares these
    // types, so it matches another SupersedingTransform and spares an Octaves.
    std::type_index getType() const override { return typeid (SupersedingTransform); }
    bool shouldReplace (const Transform& other) const override { return other.getType() == getType(); }
};

// Counts each kind of notice separately, so a test can tell which of them a quiet creation still
// sends.
class GlobalLog : public Project::Observer
{
public:
    explicit GlobalLog (Project& project) : scope (*this, project) {}
    void onTransformCreated (Project&, unsigned int) override { ++created; }
    void onTransformDeleted (Project&, unsigned int) override { ++deleted; }
    void onGlobalTransformCreated (Project&, unsigned int) override { ++globals; }
    int created = 0, deleted = 0, globals = 0;

private:
    // Declared last so that the counters are initialised before the scope is built and still exist
    // while it is destroyed.
    ScopedObserver<GlobalLog, Project> scope;
};

class TransformRegistryTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    // Reuses the master track if the arrangement has one and attaches the clip at the current end
    // of its content, so repeated calls line clips up instead of overlapping them. The returned
    // sequence is the one whose transforms the tests inspect.
    std::shared_ptr<NoteSequence> placeChordClip (Arrangement& arrangement)
    {
        auto master = arrangement.getMasterTrack();

        if (master == nullptr)
            master = makeTrack (arrangement, true);

        const auto uid = makeChordClip (arrangement, { 60, 64, 67 });
        master->attachClip (uid, master->getContentLength(), 3840.0, userEdit);
        return arrangement.getClip (uid)->getNoteSequence();
    }
};

TEST_F (TransformRegistryTest, TypedCreationAndLookup)
{
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 1u);
    EXPECT_EQ (project.createTransform<Octaves> (true, userEdit), 2u);

    // Uid 1 is a Velocity, so asking for it as Octaves must fail while asking for the base type
    // succeeds. Uid 3 was not handed out at all.
    EXPECT_TRUE (project.getTransform<Octaves> (1).expired());
    EXPECT_FALSE (project.getTransform<Transform> (1).expired());
    EXPECT_FALSE (project.getTransform<Octaves> (2).expired());
    EXPECT_TRUE (project.getTransform<Octaves> (3).expired());
}

TEST_F (TransformRegistryTest, GlobalTransformsReachMasterClipsOfArrangementsThatApplyThem)
{
    const auto applying = makeArrangement();
    const auto notApplying = makeArrangement ({ "preview", "preview", true, false });
    const auto reached = placeChordClip (*applying);
    const auto untouched = placeChordClip (*notApplying);

    // Both clips are already in place here, so creation itself has to visit existing clips and
    // skip those of the arrangement that does not apply globals.
    const auto uid = project.createGlobalTransform<Octaves> (userEdit);

    EXPECT_TRUE (reached->hasTransform (uid));
    EXPECT_FALSE (untouched->hasTransform (uid));
    EXPECT_EQ (project.getGlobalTransformWithType<Octaves>().lock()->getUid(), uid);
    EXPECT_TRUE (project.getGlobalTransformWithType<Velocity>().expired());

    // A single undo has to take back everything the creation did; a second undo step would leave
    // the clip attached to a uid that no longer resolves.
    undoManager.undo();
    EXPECT_TRUE (project.getTransform (uid).expired());
    EXPECT_FALSE (reached->hasTransform (uid)) << "creation, flag and attachments are one step";
}

TEST_F (TransformRegistryTest, NewGlobalsReplaceOnlyWhatTheySupersede)
{
    const auto sequence = placeChordClip (*makeArrangement());
    const auto first = project.createGlobalTransform<SupersedingTransform> (userEdit);
    const auto kept = project.createGlobalTransform<Octaves> (userEdit);
    const auto second = project.createGlobalTransform<SupersedingTransform> (userEdit);

    EXPECT_TRUE (project.getTransform (first).expired());
    EXPECT_FALSE (sequence->hasTransform (first));
    EXPECT_FALSE (project.getTransform (kept).expired());
    EXPECT_TRUE (sequence->hasTransform (second));

    // Plain Octaves do not supersede each other, so this one joins the kept one. With the second
    // superseding transform that makes three; the first was removed when the second arrived.
    project.createGlobalTransform<Octaves> (userEdit);
    EXPECT_EQ (project.getGlobalTransforms().size(), 3u) << "two plain globals and the superseding one";
}

// The list is kept as the flag is written, so every way of writing it must reach it.
TEST_F (TransformRegistryTest, GlobalListFollowsEveryWriteOfTheFlag)
{
    const auto uid = project.createTransform<Octaves> (true, userEdit);
    // The strong pointer keeps this object alive after the project has deleted it, which the last
    // check of the test needs.
    const auto transform = project.getTransform (uid).lock();
    const std::vector<unsigned int> none, justIt { uid };

    transform->properties.set ("global", true, InvisibleAction);
    EXPECT_EQ (project.getGlobalTransforms(), justIt) << "a silent write";

    transform->properties.set ("global", false, userEdit);
    EXPECT_EQ (project.getGlobalTransforms(), none);
    undoManager.undo();
    EXPECT_EQ (project.getGlobalTransforms(), justIt) << "undo of a recorded write";

    const auto clone = transform->clone (userEdit);
    EXPECT_EQ (project.getGlobalTransforms(), (std::vector<unsigned int> { uid, clone })) << "a clone copies the flag";

    project.deleteTransform (clone, userEdit);
    EXPECT_EQ (project.getGlobalTransforms(), justIt) << "a removed transform leaves";
    undoManager.undo();
    EXPECT_EQ (project.getGlobalTransforms(), (std::vector<unsigned int> { uid, clone })) << "and comes back with it";

    const auto saved = project.serialize();
    // Deleted first so that the list can only regain this uid from the saved data.
    project.deleteTransform (uid, userEdit);
    project.deserialize (saved);
    EXPECT_EQ (project.getGlobalTransforms(), (std::vector<unsigned int> { uid, clone })) << "a read document";

    // The read document holds a new object under the same uid. Writing the flag on the old one,
    // still held here, must not touch the project's list.
    transform->properties.set ("global", false, InvisibleAction);
    EXPECT_EQ (project.getGlobalTransforms().size(), 2u) << "the replaced transform no longer counts";
}

// The second creation replaces the first, which gives two creations and one deletion. Only the
// first, made as a user edit, sends the global notice, hence one.
TEST_F (TransformRegistryTest, QuietCallerStillHearsCreationsButNotTheGlobalNotice)
{
    GlobalLog log (project);
    project.createGlobalTransform<SupersedingTransform> (userEdit);
    project.createGlobalTransform<SupersedingTransform> (InvisibleAction);

    EXPECT_EQ (log.created, 2);
    EXPECT_EQ (log.deleted, 1);
    EXPECT_EQ (log.globals, 1);
    EXPECT_TRUE (undoManager.canUndo()) << "recorded even for a context that does not record";
}

TEST_F (TransformRegistryTest, FactoriesCopyTheirPrototype)
{
    // Ends at 1 after the factory has built its prototype and produced one transform, so the
    // callback runs once over both steps.
    auto configured = 0;
    const auto factory = TransformFactory::create<Octaves> (project, true, [&configured] (std::shared_ptr<Transform>) { ++configured; });
    EXPECT_TRUE (project.getGlobalTransforms().empty());
    EXPECT_EQ (project.createTransform<Velocity> (true, userEdit), 1u) << "the prototype took no uid";

    // Creating the Velocity was recorded, so the history must be emptied before canUndo can say
    // anything about the prototype edit.
    undoManager.clearUndoHistory();
    factory->getPrototype()->properties.set ("octave", 2, userEdit);
    EXPECT_FALSE (undoManager.canUndo()) << "prototype edits stay out of the project's history";

    const auto uid = project.createTransformUsingFactory (*factory, true, userEdit);
    EXPECT_EQ (uid, 2u);
    EXPECT_EQ (project.getTransform (uid).lock()->properties.getOrDefault ("octave", 0), 2);
    EXPECT_EQ (configured, 1);

    // Rebuilds the factory from its saved form alone: the edited octave of 2 must travel with it,
    // while the uid, 9, comes from the caller.
    TransformFactory restored (project);
    restored.deserialize (factory->serialize());
    const auto rebuilt = restored.createTransform (project, 9, true);
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_EQ (rebuilt->getUid(), 9u);
    EXPECT_EQ (rebuilt->properties.getOrDefault ("octave", 0), 2);

    // A factory without a prototype saves as no values, reads that back without gaining one, and
    // answers a creation with null, which callers have to expect.
    TransformFactory empty (project);
    EXPECT_TRUE (empty.serialize().getValues().empty());
    empty.deserialize (empty.serialize());
    EXPECT_EQ (empty.getPrototype(), nullptr);
    EXPECT_EQ (empty.createTransform (project, 1, true), nullptr);
}

TEST_F (TransformRegistryTest, ASavedProjectRestoresEveryType)
{
    // A master transform is saved only with the arrangement it serves.
    const std::vector<std::string_view> names (Tonvia::Test::transformTypeNames.begin() + 1, Tonvia::Test::transformTypeNames.end());

    std::vector<unsigned int> uids;

    for (const auto name : names)
    {
        SerializedData saved;
        // Builds the transform from its name under a mock undo manager with uid 0, then wraps it
        // in the layout a factory reads. The real uid is assigned when the project creates from
        // that factory.
        saved.set ("transforms", Project::createTransformUnmanaged (project, TransformFactory::mockUndoManager(), name, 0, {}, true)->serialize());
        TransformFactory factory (project);
        factory.deserialize (saved);
        uids.push_back (project.createTransformUsingFactory (factory, true, userEdit));
    }

    // A second project, fed through JSON text, so nothing still alive in the first one can answer
    // the lookups.
    Tonvia::Test::ProjectFixture other;
    other.project.deserialize (SerializedData::fromJSONString (project.serialize().toJSONString()));

    for (size_t i = 0; i < names.size(); ++i)
    {
        const auto restored = other.project.getTransform (uids[i]).lock();
        ASSERT_NE (restored, nullptr) << names[i];
        EXPECT_EQ (restored->getTypeString(), names[i]);
    }
}

TEST_F (TransformRegistryTest, AMasterClipKeepsItsOwnVoicingBesideTheGlobalOne)
{
    // Created before the clip exists, so the clip must pick up the global transform when it is
    // placed.
    const auto global = project.createGlobalTransform<Voicing::Transform> (userEdit);
    const auto sequence = placeChordClip (*makeArrangement());
    // Both voicings have the same type, yet this lookup has to yield the clip's own one and not
    // the global.
    const auto own = sequence->getTransformOfType (typeid (Voicing::Transform), true).lock();

    EXPECT_TRUE (sequence->hasTransform (global));
    ASSERT_NE (own, nullptr);
    EXPECT_NE (own->getUid(), global);
}
} // namespace
} // namespace Tonvia::Sequencer
