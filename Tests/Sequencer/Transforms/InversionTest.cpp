/*
 * Checks chord inversion at three levels: a single step on bare keys, a signed number of steps on
 * notes, and the whole transform over a sequence of chords. It also checks the search for the
 * inversion whose top note lies nearest to that of a reference chord. A step up lifts the lowest
 * pitch by octaves and a step down lowers the highest. Notes then take the new pitch of the same
 * rank, so their order and doublings survive, while pitches pushed out of range vanish.
 */
#include "Sequencer/Transforms/Modifiers/Inversion.h"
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

class InversionTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    // The stored count drives apply and isAppliedImpl, while applyInversion is handed its count
    // directly.
    std::shared_ptr<Inversion> inversion (int count)
    {
        auto transform = Transform::make_shared<Inversion> (1, project, undoManager, true);
        transform->properties.set ("inversion", count, InvisibleAction);
        return transform;
    }
};

TEST_F (InversionTest, StepsRotateTheChordAndMapPitchesByRank)
{
    struct Case
    {
        Keys keys;
        int count;
        Keys expected;
    };

    // The extreme counts must end with an empty chord. The least value has no positive counterpart
    // in 32 bits, so it cannot simply be negated.
    constexpr auto most = std::numeric_limits<int32_t>::max();
    constexpr auto least = std::numeric_limits<int32_t>::min();

    const std::vector<Case> cases {
        { { 60, 64, 67 }, 1, { 64, 67, 72 } },
        { { 60, 64, 67 }, 2, { 67, 72, 76 } },
        { { 60, 64, 67 }, 3, { 72, 76, 79 } },
        { { 60, 64, 67 }, -1, { 55, 60, 64 } },
        { { 60, 67, 76 }, 1, { 67, 72, 76 } },         // 60 goes just above the new bass
        { { 60, 60, 64, 67 }, 1, { 64, 64, 67, 72 } }, // shared pitches stay shared
        { { 67, 60, 64 }, 1, { 72, 64, 67 } },         // the notes keep their order
        { { 120, 124, 127 }, 1, { 124, 127 } },        // 120 cannot rise, the top loses its partner
        { { 10, 14, 17 }, -1, { 10, 14 } },            // 17 cannot fall, the bottom loses its partner
        { { 60, 60 }, 1, { 72, 72 } },                 // a lone pitch moves an octave
        { { 60, 60 }, -1, { 48, 48 } },
        { { 60, 60 }, 6, {} },
        { { 60, 64, 67 }, 0, { 60, 64, 67 } },
        { { 60 }, 3, { 60 } },
        { { 60, 64, 67 }, most, {} },
        { { 60, 64, 67 }, least, {} },
    };

    for (const auto& [keys, count, expected] : cases)
    {
        auto notes = notesWithKeys (keys);
        // True is expected even for a count of 0 and for chords that end up empty, so the result
        // does not tell whether a pitch changed.
        EXPECT_TRUE (inversion (count)->applyInversion (notes, count));
        EXPECT_EQ (Chord::getMidiNotes (notes), expected) << int (keys.front()) << " by " << count;
    }
}

TEST_F (InversionTest, OneStepOfMidiNotes)
{
    Keys up { 64, 60, 67 };
    Inversion::invertMidiNotes (up, true);
    EXPECT_EQ (up, (Keys { 64, 67, 72 })) << "sorted, the moved note appended";

    // Going down sorts from the top: 67, 64, 60 loses 67 and gets 55 at the end.
    Keys down { 60, 64, 67 };
    Inversion::invertMidiNotes (down, false);
    EXPECT_EQ (down, (Keys { 64, 60, 55 }));

    // An octave above 120 is 132, beyond the highest MIDI key of 127, so the note is removed.
    Keys lone { 120 };
    Inversion::invertMidiNotes (lone, true);
    EXPECT_TRUE (lone.empty());

    Keys none;
    Inversion::invertMidiNotes (none, true);
    EXPECT_TRUE (none.empty());
}

TEST_F (InversionTest, EveryChordOfTheSequenceIsInverted)
{
    // Notes refer to their chord weakly, so these pointers must live until apply is done.
    const auto first = std::make_shared<Chord> (Keys { 60, 64, 67 });
    const auto second = std::make_shared<Chord> (Keys { 62, 65, 69 });
    auto notes = inChord (notesWithKeys ({ 60, 64, 67 }), first);
    const auto more = inChord (notesWithKeys ({ 62, 65, 69 }), second);
    notes.insert (notes.end(), more.begin(), more.end());

    const auto transform = inversion (1);
    EXPECT_TRUE (transform->isAppliedImpl());
    EXPECT_TRUE (transform->apply (notes, false));
    // The two chords are rotated apart from each other: 60 rises to 72 in the first and 62 to 74
    // in the second.
    EXPECT_EQ (Chord::getMidiNotes (notes), (Keys { 64, 67, 72, 65, 69, 74 }));

    auto plain = notesWithKeys ({ 60, 64, 67 });
    EXPECT_FALSE (transform->apply (plain, false)) << "notes of no chord stay";
    EXPECT_EQ (Chord::getMidiNotes (plain), (Keys { 60, 64, 67 }));

    EXPECT_FALSE (inversion (0)->isAppliedImpl());
}

TEST (ClosestInversionTest, WalksTowardsTheReferenceTop)
{
    struct Case
    {
        const char* what;
        Keys reference, target;
        int steps;
        Keys expected;
    };

    // The count includes a last step that brought no gain, so it can be one more than the notes
    // show. From 62, 65, 69 a step down puts the top at 65, as far from 67 as 69 was, giving -1
    // with the notes unmoved. In the last case the two 60s have become 72 and 84 after two steps,
    // and the third step is only counted.
    const std::vector<Case> cases {
        { "one step up reaches the top", { 60, 64, 67 }, { 55, 59, 62 }, 1, { 59, 62, 67 } },
        { "an equal distance is walked but not kept", { 60, 64, 67 }, { 62, 65, 69 }, -1, { 62, 65, 69 } },
        { "equal tops", { 60, 64, 67 }, { 67, 55, 60 }, 0, { 55, 60, 67 } },
        { "a reference of one note", { 60 }, { 62, 65, 69 }, 0, {} },
        { "a target of one note", { 60, 64, 67 }, { 62 }, 0, {} },
        { "stops where a note would leave the range", { 110, 120, 127 }, { 100, 104, 107 }, 4, { 116, 119, 124 } },
        { "repeated pitches are kept", { 72, 76, 79 }, { 60, 60, 67 }, 3, { 67, 72, 84 } },
    };

    for (const auto& [what, reference, target, steps, expected] : cases)
        EXPECT_EQ (findClosestInversion (notesWithKeys (reference), notesWithKeys (target)), std::pair (steps, expected)) << what;
}
} // namespace
} // namespace Tonvia::Sequencer::Transforms::Modifiers
