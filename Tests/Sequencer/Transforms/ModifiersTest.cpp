/*
 * Runs the octave, semitone and velocity modifiers over small note lists and checks the keys or
 * velocities left in them. A test builds the notes, sets one property on a new transform through
 * the fixture, and calls apply, which edits the list in place. The second argument of apply
 * matters at neutral settings: with true, zero semitones still removes key 5, while the default
 * transforms run with false leave that key alone and return false.
 */
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
namespace
{
using Test::notesWithKeys;

class ModifiersTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    // Value is deduced from the argument, so octaves and semitones are stored as int and the
    // velocity scale as float.
    template <class T, class Value>
    std::shared_ptr<T> make (const char* key, Value value)
    {
        auto transform = Transform::make_shared<T> (1, project, undoManager, true);
        transform->properties.set (key, value, InvisibleAction);
        return transform;
    }
};

TEST_F (ModifiersTest, OctavesMoveWholeOctavesAndDropWhatLeavesTheRange)
{
    // Two octaves up, 60 becomes 84 and 120 would become 144, past 127, so one key is left.
    auto up = notesWithKeys ({ 60, 120 });
    make<Octaves> ("octave", 2)->apply (up, false);
    EXPECT_EQ (Chord::getMidiNotes (up), std::vector<unsigned char> { 84 });

    // One octave down, 30 becomes 18 and stays, while 20 would become 8 and is dropped.
    auto down = notesWithKeys ({ 20, 30 });
    make<Octaves> ("octave", -1)->apply (down, false);
    EXPECT_EQ (Chord::getMidiNotes (down), std::vector<unsigned char> { 18 });
}

TEST_F (ModifiersTest, SemitonesTransposeAndAlwaysCleanTheRange)
{
    auto notes = notesWithKeys ({ 60, 64, 67 });
    make<Semitones> ("semitones", -5)->apply (notes, false);
    EXPECT_EQ (Chord::getMidiNotes (notes), (std::vector<unsigned char> { 55, 59, 62 }));

    auto outOfRange = notesWithKeys ({ 5, 60 });
    make<Semitones> ("semitones", 0)->apply (outOfRange, true);
    EXPECT_EQ (Chord::getMidiNotes (outOfRange), std::vector<unsigned char> { 60 });
}

TEST_F (ModifiersTest, VelocityScalesWithinOneTo127)
{
    struct Case
    {
        float scale;
        unsigned char velocity;
        unsigned char expected;
    };

    // Raw products are 0, 200, 0.5 and 50.5: the first three are clamped to 1, 127 and 1, and the
    // last loses its fraction.
    for (const auto& [scale, velocity, expected] : { Case { 0.0f, 100, 1 }, Case { 2.0f, 100, 127 }, Case { 0.5f, 1, 1 }, Case { 0.5f, 101, 50 } })
    {
        auto notes = notesWithKeys ({ 60 }, velocity);
        make<Velocity> ("velocity-scale", scale)->apply (notes, true);
        EXPECT_EQ (notes[0].noteVelocity, expected) << scale << " x " << int (velocity);
    }
}

TEST_F (ModifiersTest, DefaultsChangeNothingAndAreSkipped)
{
    const std::vector<std::shared_ptr<Transform>> modifiers { Transform::make_shared<Octaves> (1, project, undoManager, true),
                                                              Transform::make_shared<Semitones> (2, project, undoManager, true),
                                                              Transform::make_shared<Velocity> (3, project, undoManager, true) };

    for (const auto& modifier : modifiers)
    {
        EXPECT_FALSE (modifier->isAppliedImpl()) << modifier->getTypeString();
        EXPECT_TRUE (modifier->modifiesChord());

        auto notes = notesWithKeys ({ 5 });
        EXPECT_FALSE (modifier->apply (notes, false));
        EXPECT_EQ (notes.size(), 1u);
    }
}
} // namespace
} // namespace Tonvia::Sequencer::Transforms::Modifiers
