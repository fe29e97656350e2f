/*
 * Checks the Pitch transform, which moves notes by steps through a pool of pitches instead of by
 * semitones. The pool holds the pitch classes of the note's chord from key 12 up to 127, joined by
 * those of the project's scale if that is a known one. The transpose property shifts the notes by
 * that many pool entries, while range moves the outer notes apart or together. The tests attach
 * notes to a chord, apply a transform from make and read the keys back in note order.
 */
#include "Sequencer/Transforms/Modifiers/Pitch.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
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

class PitchTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    Keys run (const Keys& keys, int transpose, int range)
    {
        // This local keeps the chord alive until the keys are read back; notes without a live
        // chord would not move.
        const auto chord = std::make_shared<Chord> (keys);
        auto notes = inChord (notesWithKeys (keys), chord);
        EXPECT_TRUE (make (transpose, range)->apply (notes, true));
        return Chord::getMidiNotes (notes);
    }

    std::shared_ptr<Pitch> make (int transpose, int range)
    {
        auto transform = Transform::make_shared<Pitch> (1, project, undoManager, true);
        transform->properties.set ("transpose", transpose, InvisibleAction);
        transform->properties.set ("range", range, InvisibleAction);
        return transform;
    }

    void useCMajor() { project.setScaleId (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId()); }
};

TEST_F (PitchTest, StepsAlongTheChordsOwnPitchClassesWithoutAScale)
{
    struct Case
    {
        Keys keys;
        int transpose;
        int range;
        Keys expected;
    };

    // At these limits of int, adding a range of 1 to the transpose would overflow in plain int
    // arithmetic.
    constexpr auto huge = std::numeric_limits<int>::max();
    constexpr auto hugeDown = std::numeric_limits<int>::min();

    // For C, E and G the pool reads 52, 55, 60, 64, 67, 72 around middle C, so -2 takes 60 to 52.
    // A range of 1 takes the lowest note 60 down to 55 and the highest 67 up to 72, while 64
    // stays. A range of -2 takes 48 up to 55 and 79 down to 72. In the case of 12 and 67, nothing
    // lies below 12, so that note is removed.
    for (const auto& [keys, transpose, range, expected] : {
             Case { { 60, 64, 67 }, 0, 0, { 60, 64, 67 } },
             Case { { 60, 64, 67 }, 1, 0, { 64, 67, 72 } },
             Case { { 60, 64, 67 }, -2, 0, { 52, 55, 60 } },
             // The second pool entry (16) is never carried down to the first; the
             // last (127) has nowhere to go up.
             Case { { 16, 60, 64, 67 }, -1, 0, { 55, 60, 64 } },
             Case { { 60, 127 }, 1, 0, { 67 } },
             // Pitches below 12 are outside the pool and stay.
             Case { { 5, 60 }, 1, 0, { 5, 65 } },
             // Step counts far beyond the pool remove the notes rather than wrap.
             Case { { 60, 64, 67 }, huge, 0, {} },
             Case { { 60, 64, 67 }, hugeDown, 0, {} },
             Case { { 60, 64, 67 }, huge, 1, {} },
             Case { { 60 }, 0, 1, { 60 } },
             Case { { 60, 64, 67 }, 0, 1, { 55, 64, 72 } },
             Case { { 60, 67 }, 0, 1, { 55, 72 } },
             // Narrowing stops at the middle.
             Case { { 60, 67 }, 0, -1, { 60, 67 } },
             Case { { 48, 60, 64, 79 }, 0, -2, { 55, 60, 64, 72 } },
             Case { { 12, 67 }, 0, 1, { 72 } },
             Case { { 60, 64 }, 0, hugeDown, {} },
         })
    {
        EXPECT_EQ (run (keys, transpose, range), expected) << testing::PrintToString (keys) << " " << transpose << " " << range;
    }
}

TEST_F (PitchTest, TheProjectScaleJoinsThePool)
{
    useCMajor();
    EXPECT_EQ (run ({ 60, 64, 67 }, 1, 0), (Keys { 62, 65, 69 }));
    // An F sharp of the chord joins the white keys.
    EXPECT_EQ (run ({ 62, 66, 69 }, 1, 0), (Keys { 64, 67, 71 }));

    // A default juce::Uuid is newly generated, so this id matches no scale and the pool is the
    // chord's own classes again.
    project.setScaleId (MusicTheory::ScaleId (juce::Uuid(), juce::Uuid()));
    EXPECT_EQ (run ({ 60, 64, 67 }, 1, 0), (Keys { 64, 67, 72 }));
}

TEST_F (PitchTest, EachChordGetsItsOwnPool)
{
    const auto c = std::make_shared<Chord> (Keys { 60, 64, 67 });
    const auto d = std::make_shared<Chord> (Keys { 62, 65, 69 });
    auto notes = inChord (notesWithKeys ({ 60, 64, 67 }), c);
    const auto second = inChord (notesWithKeys ({ 62, 65, 69 }), d);
    notes.insert (notes.end(), second.begin(), second.end());

    // With one pool shared by both chords, 60 would step to 62 instead of 64.
    make (1, 0)->apply (notes, true);
    EXPECT_EQ (Chord::getMidiNotes (notes), (Keys { 64, 67, 72, 65, 69, 74 }));
}

TEST_F (PitchTest, NotesWithoutALiveChordStay)
{
    auto notes = notesWithKeys ({ 60, 64, 67 });
    EXPECT_TRUE (make (1, 1)->apply (notes, false));
    EXPECT_EQ (Chord::getMidiNotes (notes), (Keys { 60, 64, 67 }));
}
} // namespace
} // namespace Tonvia::Sequencer::Transforms::Modifiers
