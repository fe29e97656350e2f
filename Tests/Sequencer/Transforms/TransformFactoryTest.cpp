/*
 * Checks how transforms are made, by type name or from a factory's prototype, and where they land
 * when attached to a note sequence. Names go through createTransformUnmanaged, which returns an
 * object that the project does not register. A TransformFactory holds a prototype instead, whose
 * type and properties can be serialized, restored into another factory and copied into the
 * transforms made there. The last test attaches transforms out of order and reads the sorted chain
 * back.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Timing.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer
{
namespace
{
class TransformFactoryTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // Gives null for an unknown name, so tests check the pointer before using it. The default uid
    // 5 is the one looked up in the project below.
    std::shared_ptr<Transform> byName (const std::string& name, unsigned int uid = 5)
    {
        return Project::createTransformUnmanaged (project, undoManager, name, uid, juce::Uuid::null(), true);
    }
};

TEST_F (TransformFactoryTest, TypeNamesCreateTheirClassExactly)
{
    for (const std::string name : { "masterTransform",
                                    "semitonesModifierTransform",
                                    "octaveModifierTransform",
                                    "velocityTransform",
                                    "timingModifierTransform",
                                    "humanizeTransform",
                                    "arpeggioTransform" })
    {
        const auto transform = byName (name);
        ASSERT_NE (transform, nullptr) << name;
        EXPECT_EQ (transform->getTypeString(), name);
        EXPECT_EQ (transform->getUid(), 5u);
        // The project's reference is weak, and expired means it holds nothing under uid 5,
        // although a live transform with that uid exists here.
        EXPECT_TRUE (project.getTransform (5).expired()) << "not entered into the project";

        // Matching is exact: MasterTransform with a capital finds no class, nor does a name ending
        // in a blank.
        auto capitalised = name;
        capitalised[0] = static_cast<char> (std::toupper (capitalised[0]));
        EXPECT_EQ (byName (capitalised), nullptr) << capitalised;
        EXPECT_EQ (byName (name + " "), nullptr) << name << " with a trailing blank";
    }

    EXPECT_EQ (byName (""), nullptr);
}

TEST_F (TransformFactoryTest, AnArpeggioByNamePlaysUpInEighths)
{
    const auto arpeggio = std::dynamic_pointer_cast<Arpeggio::Transform> (byName ("arpeggioTransform"));
    ASSERT_NE (arpeggio, nullptr);
    EXPECT_EQ (arpeggio->getTitle(), "Up");
    // getOrDefault returns -1 when stepSize is missing, so this needs the property to be set on
    // creation, not merely assumed on reading.
    EXPECT_EQ (arpeggio->properties.getOrDefault ("stepSize", -1), Arpeggio::Note1_8);

    const auto prototype = TransformFactory::create<Arpeggio::Transform> (project, true, {})->getPrototype();
    EXPECT_EQ (prototype->properties.getOrDefault ("stepSize", -1), Arpeggio::Note1_8);
    // The prototype keeps uid 0; a transform made from a factory takes the uid passed to
    // createTransform, such as 42 in the next test.
    EXPECT_EQ (prototype->getUid(), 0u);
}

TEST_F (TransformFactoryTest, ARestoredFactoryMakesCopiesOfItsPrototype)
{
    const auto factory = TransformFactory::create<Humanize::Transform> (project, true, {});
    factory->getPrototype()->properties.set ("mode", static_cast<int> (Humanize::Both), userEdit);
    factory->getPrototype()->properties.set ("depth", 0.25f, userEdit);
    EXPECT_FALSE (undoManager.canUndo()) << "prototype edits stay off the user's history";

    // The callback holds this counter by reference, so it is declared before the factory and
    // outlives it.
    int configured = 0;
    TransformFactory restored (project, [&configured] (std::shared_ptr<Transform>) { ++configured; });
    restored.deserialize (factory->serialize());

    const auto made = restored.createTransform (project, 42, true);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getTypeString(), "humanizeTransform");
    EXPECT_EQ (made->getUid(), 42u);
    EXPECT_EQ (made->properties.getOrDefault ("mode", 0), Humanize::Both);
    // 0.25 is exact in binary and can be compared without a tolerance after the round trip. The
    // fallback 1.0 differs from it, so a lost property would show.
    EXPECT_EQ (made->properties.getOrDefault ("depth", 1.0f), 0.25f);
    // One call covers the restore and the transform made after it, so restoring must not trigger
    // the callback in addition to createTransform.
    EXPECT_EQ (configured, 1);

    // Trees without a known type leave the prototype as it was.
    SerializedData unknown;
    SerializedData transforms;
    transforms.set ("transformType", std::string ("noSuchTransform"));
    unknown.set ("transforms", transforms);

    // Each tree lacks a type in its own way: nothing at all, a name that matches no class, and
    // what a factory without a prototype writes. They go into the same factory in turn, so the
    // restored prototype has to survive all three.
    for (const auto& tree : { SerializedData {}, unknown, TransformFactory (project).serialize() })
    {
        restored.deserialize (tree);
        EXPECT_EQ (restored.getPrototype()->getTypeString(), "humanizeTransform");
    }

    const TransformFactory empty (project);
    EXPECT_TRUE (empty.serialize().getValues().empty());
    // With no prototype there is nothing to copy, so callers of createTransform must be ready for
    // null.
    EXPECT_EQ (empty.createTransform (project, 1, true), nullptr);
}

TEST_F (TransformFactoryTest, ChainsOrderMotionsAndHumanize)
{
    const auto arrangement = makeArrangement();
    const auto sequenceOf = [&] (bool isChord) { return arrangement->getClip (arrangement->createNoteSequenceClip ("clip", isChord, userEdit))->getNoteSequence(); };
    const auto chainOf = [] (const NoteSequence& sequence)
    {
        // The views are compared after the lambda returns, so getTypeString has to refer to text
        // that outlives the call.
        std::vector<std::string_view> names;

        for (const auto& transform : sequence.getTransformsWithOwnership())
            names.push_back (transform->getTypeString());

        return names;
    };

    const auto notes = sequenceOf (false);
    // Attached as humanize, velocity, arpeggio and master, but read back as master, arpeggio,
    // humanize and velocity: attaching sorts by type instead of appending.
    notes->attachTransform (project.createTransform<Humanize::Transform> (true, userEdit), userEdit);
    notes->attachTransform (project.createTransform<Transforms::Modifiers::Velocity> (true, userEdit), userEdit);
    notes->attachTransform (project.createTransform<Arpeggio::Transform> (true, userEdit), userEdit);
    notes->attachTransform (project.createTransform<MasterTransform> (true, userEdit), userEdit);
    EXPECT_EQ (chainOf (*notes), (std::vector<std::string_view> { "masterTransform", "arpeggioTransform", "humanizeTransform", "velocityTransform" }));

    const auto chord = sequenceOf (true);
    chord->attachTransform (project.createTransform<Humanize::Transform> (true, userEdit), userEdit);
    chord->attachTransform (project.createTransform<Arpeggio::Transform> (true, userEdit), userEdit);
    // Added last but read back first: on a chord, semitones go ahead of the arpeggio.
    chord->attachTransform (project.createTransform<Transforms::Modifiers::Semitones> (true, userEdit), userEdit);
    EXPECT_EQ (chainOf (*chord), (std::vector<std::string_view> { "semitonesModifierTransform", "arpeggioTransform", "humanizeTransform" }));

    const auto timing = project.createTransform<Transforms::Modifiers::Timing> (true, userEdit);
    const auto arpeggio = project.createTransform<Arpeggio::Transform> (true, userEdit);
    const auto compare = compareTransforms (project, getTransformTypeOrdering());
    // False both ways makes the two equivalent to a sort, so this comparison does not settle which
    // of them comes first.
    EXPECT_FALSE (compare (timing, arpeggio));
    EXPECT_FALSE (compare (arpeggio, timing)) << "the timing modifier has no place in the chain order";
    EXPECT_EQ (getSidebarTypeOrdering()[1], std::type_index (typeid (Humanize::Transform)));
}
} // namespace
} // namespace Tonvia::Sequencer
