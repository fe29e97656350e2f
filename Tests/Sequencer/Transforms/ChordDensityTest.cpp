#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
namespace
{
using Keys = std::vector<unsigned char>;
using Test::inChord;
using Test::notesWithKeys;

class ChordDensityTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    std::shared_ptr<ChordDensity> make (int density, int octaveRange)
    {
        auto transform = Transform::make_shared<ChordDensity> (1, project, undoManager, true);
        transform->properties.set ("density", density, InvisibleAction);
        transform->properties.set ("octaveRange", octaveRange, InvisibleAction);
        return transform;
    }

    const std::shared_ptr<Chord> cMajor = std::make_shared<Chord> (Keys { 60, 64, 67 });
};

TEST_F (ChordDensityTest, AddsBassNotesAndOctaveCopies)
{
    struct Case
    {
        Keys chordKeys;
        Keys keys;
        int density;
        int octaveRange;
        Keys expected;
    };

    constexpr auto huge = std::numeric_limits<int>::max();
    constexpr auto hugeDown = std::numeric_limits<int>::min();

    for (const auto& [chordKeys, keys, density, octaveRange, expected] : {
             // The fifth sits closer under C4 than the root, so it comes first.
             Case { { 60, 64, 67 }, { 67, 60, 64 }, 1, 0, { 55, 60, 64, 67 } },
             Case { { 60, 64, 67 }, { 60, 64, 67 }, 2, 0, { 48, 55, 60, 64, 67 } },
             Case { { 60, 64, 67 }, { 60, 64, 67 }, 3, 0, { 43, 48, 55, 60, 64, 67 } },
             // G over B: the root is closer.
             Case { { 59, 62, 67 }, { 59, 62, 67 }, 2, 0, { 50, 55, 59, 62, 67 } },
             // Without a fifth every bass note is a root.
             Case { { 60, 64, 67 }, { 60, 64 }, 3, 0, { 24, 36, 48, 60, 64 } },
             // A stored count beyond the parameter ends at the bottom of the
             // range.
             Case { { 60, 64, 67 }, { 60, 64, 67 }, huge, 0, { 12, 19, 24, 31, 36, 43, 48, 55, 60, 64, 67 } },
             Case { { 60, 64, 67 }, { 60, 64, 67 }, 0, 1, { 60, 64, 67, 72, 76, 79 } },
             Case { { 60, 64, 67 }, { 60, 64, 67 }, 0, -2, { 60, 64, 67, 48, 52, 55, 36, 40, 43 } },
             Case { { 60, 64, 67 }, { 60, 64, 72 }, 0, 1, { 60, 64, 72, 76, 84 } },
             // Octave copies are summed wide: 100 + 14 octaves is out of range,
             // not 12.
             Case { { 64, 68, 71 }, { 100 }, 0, 14, { 100, 112, 124 } },
             Case { { 60, 64, 67 }, { 60 }, 0, hugeDown, { 60, 48, 36, 24, 12 } },
             Case { { 60, 64, 67 }, { 60, 64, 67 }, 1, 1, { 55, 60, 64, 67, 72, 76, 79 } },
         })
    {
        const auto chord = std::make_shared<Chord> (chordKeys);
        auto notes = inChord (notesWithKeys (keys), chord);
        EXPECT_TRUE (make (density, octaveRange)->apply (notes, false));
        EXPECT_EQ (Chord::getMidiNotes (notes), expected) << testing::PrintToString (keys) << " " << density << " " << octaveRange;
    }
}

TEST_F (ChordDensityTest, ChordsItCannotBuildUnderGetNoBass)
{
    // Notes that do not start together: untouched, but still doubled.
    auto spread = inChord (notesWithKeys ({ 64, 60 }), cMajor);
    spread[0].timeStart = 480.0;
    EXPECT_FALSE (make (1, 1)->apply (spread, false));
    EXPECT_EQ (Chord::getMidiNotes (spread), (Keys { 64, 60, 76, 72 }));

    // The root is missing from the notes: sorted, nothing added.
    auto rootless = inChord (notesWithKeys ({ 67, 64 }), cMajor);
    EXPECT_FALSE (make (2, 0)->apply (rootless, false));
    EXPECT_EQ (Chord::getMidiNotes (rootless), (Keys { 64, 67 }));

    const auto rest = std::make_shared<Chord> (Keys {});
    auto onRest = inChord (notesWithKeys ({ 60 }), rest);
    EXPECT_FALSE (make (2, 0)->apply (onRest, false));
    EXPECT_EQ (Chord::getMidiNotes (onRest), (Keys { 60 }));

    // No live chord: sorted, nothing added, no failure.
    auto unlinked = notesWithKeys ({ 67, 60 });
    EXPECT_TRUE (make (2, 0)->apply (unlinked, false));
    EXPECT_EQ (Chord::getMidiNotes (unlinked), (Keys { 60, 67 }));
}

TEST_F (ChordDensityTest, AppliedOnlyWhenSomethingIsSet)
{
    EXPECT_TRUE (make (0, 0)->modifiesChord());

    for (const auto& [density, octaveRange, applied] : { std::tuple { 0, 0, false }, std::tuple { 1, 0, true }, std::tuple { 0, -1, true } })
        EXPECT_EQ (make (density, octaveRange)->isAppliedImpl(), applied) << density << " " << octaveRange;
}
} // namespace
} // namespace Tonvia::Sequencer::Transforms::Modifiers
