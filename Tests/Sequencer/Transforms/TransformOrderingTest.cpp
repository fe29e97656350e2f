/*
 * Checks the order that transforms take in a sequence's chain and in the sidebar list. Most tests
 * create transforms in the fixture's project, attach their uids to a sequence in a scrambled order
 * and read the chain back as type strings. They do so for sequences made with isChord false and
 * true, because the two follow different orderings. The last two tests leave sequences aside and
 * hand uids straight to compareTransforms and sortTransforms, with the comparison serving as the
 * reference for the sort.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Pitch.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <list>
#include <random>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
using namespace Transforms::Modifiers;

class TransformOrderingTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    std::shared_ptr<NoteSequence> makeSequence (bool isChord)
    {
        const auto uid = arrangement->createNoteSequenceClip ("clip", isChord, userEdit);
        return arrangement->getClip (uid)->getNoteSequence();
    }

    // The result holds views, not copies, so it relies on type strings that stay alive after the
    // loop has let go of the transforms.
    std::vector<std::string_view> chainOf (const NoteSequence& sequence) const
    {
        std::vector<std::string_view> names;

        for (const auto& transform : sequence.getTransformsWithOwnership())
            names.push_back (transform->getTypeString());

        return names;
    }

    // gtest builds a new fixture object for each test, and the ProjectFixture base is complete
    // before this initialiser runs.
    std::shared_ptr<Arrangement> arrangement = makeArrangement();
};

TEST_F (TransformOrderingTest, ChainsSortByTypeWhateverTheAttachOrder)
{
    const auto notes = makeSequence (false);
    const auto chord = makeSequence (true);

    // Both sequences get the same attach order, which matches neither expected chain, so a chain
    // that merely kept the attach order would fail for both.
    for (const auto& sequence : { notes, chord })
    {
        sequence->attachTransform (project.createTransform<Velocity> (true, userEdit), userEdit);
        sequence->attachTransform (project.createTransform<Octaves> (true, userEdit), userEdit);
        sequence->attachTransform (project.createTransform<MasterTransform> (true, userEdit), userEdit);
        sequence->attachTransform (project.createTransform<Semitones> (true, userEdit), userEdit);
    }

    // The two chains differ in their tail: octaves come before velocity for notes, and after it
    // for chords.
    EXPECT_EQ (chainOf (*notes), (std::vector<std::string_view> { "masterTransform", "semitonesModifierTransform", "octaveModifierTransform", "velocityTransform" }));
    EXPECT_EQ (chainOf (*chord), (std::vector<std::string_view> { "masterTransform", "semitonesModifierTransform", "velocityTransform", "octaveModifierTransform" }));
}

TEST_F (TransformOrderingTest, VoicingAndInversionTakeTheirPlaces)
{
    const auto notes = makeSequence (false);
    const auto chord = makeSequence (true);

    for (const auto& sequence : { notes, chord })
    {
        sequence->attachTransform (project.createTransform<Inversion> (true, userEdit), userEdit);
        sequence->attachTransform (project.createTransform<Octaves> (true, userEdit), userEdit);
        sequence->attachTransform (project.createTransform<Voicing::Transform> (true, userEdit), userEdit);
        sequence->attachTransform (project.createTransform<Semitones> (true, userEdit), userEdit);
    }

    // Two pairs swap between the kinds: voicing leads semitones for notes but follows them for
    // chords, and inversion and octaves trade places as well.
    EXPECT_EQ (chainOf (*notes), (std::vector<std::string_view> { "voiceGroupingTransform", "semitonesModifierTransform", "inversionTransform", "octaveModifierTransform" }));
    EXPECT_EQ (chainOf (*chord), (std::vector<std::string_view> { "semitonesModifierTransform", "voiceGroupingTransform", "octaveModifierTransform", "inversionTransform" }));

    // The list is kept in a local so that begin and end in the lambda belong to the same
    // container.
    const auto sidebar = getSidebarTypeOrdering();
    // A type missing from the list gets the position size(), so the check against size() - 1 below
    // also proves that voicing is in it.
    const auto position = [&sidebar] (std::type_index type) { return std::find (sidebar.begin(), sidebar.end(), type) - sidebar.begin(); };
    EXPECT_LT (position (typeid (Octaves)), position (typeid (Inversion)));
    EXPECT_LT (position (typeid (Inversion)), position (typeid (Semitones)));
    EXPECT_EQ (position (typeid (Voicing::Transform)), static_cast<std::ptrdiff_t> (sidebar.size()) - 1) << "voicing comes last";
}

TEST_F (TransformOrderingTest, PitchAndChordDensityTakeTheirPlaces)
{
    const auto notes = makeSequence (false);
    notes->attachTransform (project.createTransform<Velocity> (true, userEdit), userEdit);
    notes->attachTransform (project.createTransform<Pitch> (true, userEdit), userEdit);
    notes->attachTransform (project.createTransform<Octaves> (true, userEdit), userEdit);
    // The attach order was velocity, pitch, octaves, the exact reverse of what is expected here;
    // the chord below is reversed in the same way.
    EXPECT_EQ (chainOf (*notes), (std::vector<std::string_view> { "octaveModifierTransform", "pitchModifierTransform", "velocityTransform" }));

    const auto chord = makeSequence (true);
    chord->attachTransform (project.createTransform<Pitch> (true, userEdit), userEdit);
    chord->attachTransform (project.createTransform<Arpeggio::Transform> (true, userEdit), userEdit);
    chord->attachTransform (project.createTransform<ChordDensity> (true, userEdit), userEdit);
    chord->attachTransform (project.createTransform<Semitones> (true, userEdit), userEdit);
    EXPECT_EQ (chainOf (*chord), (std::vector<std::string_view> { "semitonesModifierTransform", "chordDensityTransform", "arpeggioTransform", "pitchModifierTransform" }));

    const auto sidebar = getSidebarTypeOrdering();
    const auto at = [&sidebar] (std::type_index type) { return std::find (sidebar.begin(), sidebar.end(), type) - sidebar.begin(); };
    // Adding 1 demands direct neighbours, not just an earlier place: chord density, pitch and
    // voicing follow one another with nothing between.
    EXPECT_EQ (at (typeid (ChordDensity)) + 1, at (typeid (Pitch)));
    EXPECT_EQ (at (typeid (Pitch)) + 1, at (typeid (Voicing::Transform)));
}

TEST_F (TransformOrderingTest, EqualTypesKeepTheirAttachOrder)
{
    const auto sequence = makeSequence (false);
    const auto first = project.createTransform<Semitones> (true, userEdit);
    const auto second = project.createTransform<Semitones> (true, userEdit);
    // Velocity is attached first although it sorts last, so both semitones transforms have to be
    // placed ahead of it without changing places with each other.
    sequence->attachTransform (project.createTransform<Velocity> (true, userEdit), userEdit);
    sequence->attachTransform (first, userEdit);
    sequence->attachTransform (second, userEdit);

    // begin and end come from two separate calls, which form a valid range only if both calls
    // yield the same container.
    const std::vector<unsigned int> chain (sequence->getTransforms().begin(), sequence->getTransforms().end());
    // The 3 is the uid of the velocity transform, the third one created in this test's project.
    EXPECT_EQ (chain, (std::vector<unsigned int> { first, second, 3 }));
}

TEST_F (TransformOrderingTest, DeadOrUnknownUidsCompareFalse)
{
    const auto master = project.createTransform<MasterTransform> (true, userEdit);
    const auto velocity = project.createTransform<Velocity> (true, userEdit);
    // The comparison takes uids, not transforms, so it has to look up the type behind each one in
    // the project before it can rank it.
    const auto less = compareTransforms (project, getTransformTypeOrdering());

    EXPECT_TRUE (less (master, velocity));
    EXPECT_FALSE (less (velocity, master));
    // No transform has uid 99. It compares false on the right as well as on the left, so it ties
    // with both master and velocity although those two are ordered. Such ties are not transitive,
    // which matters for the sorting test below.
    EXPECT_FALSE (less (master, 99));
    EXPECT_FALSE (less (99, velocity));
    EXPECT_FALSE (less (master, master));
}
TEST_F (TransformOrderingTest, SortingRanksOnceAndOrdersAsTheComparison)
{
    // Chains with types an ordering does not hold and with dead uids, where the comparison is
    // no strict order and only the same merge steps give the same result.
    const std::vector<unsigned int> pool {
        project.createTransform<MasterTransform> (true, userEdit), project.createTransform<Velocity> (true, userEdit),
        project.createTransform<Octaves> (true, userEdit),         project.createTransform<ChordDensity> (true, userEdit),
        project.createTransform<Semitones> (true, userEdit),       project.createTransform<Pitch> (true, userEdit),
        project.createTransform<Arpeggio::Transform> (true, userEdit), project.createTransform<Voicing::Transform> (true, userEdit),
        project.createTransform<Inversion> (true, userEdit),       project.createTransform<ChordDensity> (true, userEdit),
        99u,
    };
    // The seed is fixed and the standard defines the output of mt19937, so the chains are the same
    // on each run. Taking the remainder instead of using a distribution class keeps them the same
    // across standard libraries too.
    std::mt19937 random (3);

    // The loop takes addresses, so both orderings must be objects that outlive the call, not
    // temporaries.
    for (const auto* ordering : { &getTransformTypeOrdering(), &getChordTransformTypeOrdering() })
    {
        for (int round = 0; round < 200; ++round)
        {
            std::list<unsigned int> chain;
            // The remainder is 0 to 8, which gives chains of 1 to 9 entries. They are drawn with
            // repetition from 11 pool entries, so one uid can occur twice, and two different uids
            // can share the chord density type.
            const auto length = 1 + static_cast<int> (random() % 9);

            for (int i = 0; i < length; ++i)
                chain.push_back (pool[random() % pool.size()]);

            // The copy has to be taken before sortTransforms runs, because that call reorders the
            // chain in place.
            auto expected = chain;
            expected.sort (compareTransforms (project, *ordering));
            sortTransforms (project, *ordering, chain);
            EXPECT_EQ (chain, expected);
        }
    }
}
} // namespace
} // namespace Tonvia::Sequencer
