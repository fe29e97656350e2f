/*
 * Checks how the voices of one chord are carried into the next, first on bare note lists and then
 * on chord objects. The list cases are transposed by shifted and go straight to preserveMidiNotes.
 * The chord cases use preserveVoices2 and applyMidiNotesToChord, which change a chord in place, so
 * notes that must stay the same are copied beforehand.
 */
#include "HarmonyTestSupport.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Voicing.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
using namespace Testing;
using MusicTheory::Testing::chord;

namespace
{
    // Takes the notes by value, so a const case list can be passed in and stays as written; an
    // empty list stays empty.
    std::vector<int> shifted (std::vector<int> notes, int semitones)
    {
        for (auto& note : notes)
            note += semitones;

        return notes;
    }
} // namespace

TEST (VoicePreservation, MovesEachVoiceTheShortWayAndSoundsEveryNewPitchClass)
{
    struct Case
    {
        const char* move;
        std::vector<int> previous, next, expected;
    };

    // Every move in every key: the nearest notes do not depend on where the octave boundary falls.
    for (int key = 0; key < 12; ++key)
    {
        // Inputs and expected notes all move by the same key: at key 7, C to A minor becomes 67,
        // 71, 74 to 64, 67, 71, and 67, 71, 76 is expected.
        for (const auto& [move, previous, next, expected] : {
                 Case { "C to E minor: C falls to B", { 60, 64, 67 }, { 64, 67, 71 }, { 59, 64, 67 } },
                 Case { "C to A minor: G rises to A", { 60, 64, 67 }, { 57, 60, 64 }, { 60, 64, 69 } },
                 Case { "C to F: G takes the A that E and G both reached for", { 60, 64, 67 }, { 65, 69, 72 }, { 60, 65, 69 } },
                 Case { "G to C: D takes the E", { 55, 59, 62 }, { 60, 64, 67 }, { 55, 60, 64 } },
                 Case { "C to D minor", { 60, 64, 67 }, { 62, 65, 69 }, { 62, 65, 69 } },
                 Case { "C major seventh to C: B has nowhere to go", { 60, 64, 67, 71 }, { 60, 64, 67 }, { 60, 64, 67 } },
                 Case { "C major seventh to D minor: two voices on one F are one note", { 60, 64, 67, 71 }, { 62, 65, 69 }, { 62, 65, 69 } },
                 Case { "B up to C across the octave", { 59 }, { 60, 64, 67 }, { 60 } },
                 Case { "doubled C to F", { 48, 60, 64, 67 }, { 65, 69, 72 }, { 48, 60, 65, 69 } },
                 Case { "nothing before", {}, { 60, 64, 67 }, {} },
                 Case { "nothing after", { 60, 64, 67 }, {}, {} } })
            EXPECT_EQ (Utils::preserveMidiNotes (shifted (previous, key), shifted (next, key)), shifted (expected, key))
                << move << ", moved up " << key;
    }
}

TEST (VoicePreservation, RevoicesTheNextChordOnly)
{
    struct Case
    {
        const char* from;
        const char* fromType;
        const char* to;
        const char* toType;
        std::vector<int> expected;
    };

    // Taking A minor as 69, 72, 76, the step to E major lowers A to 68 and C to 71 and holds E at
    // 76.
    for (const auto& [from, fromType, to, toType, expected] : { Case { "C", "maj", "F", "maj", { 60, 65, 69 } },
                                                                Case { "G", "maj", "C", "maj", { 67, 72, 76 } },
                                                                Case { "A", "min", "E", "maj", { 68, 71, 76 } } })
    {
        const auto previous = chord (from, fromType);
        const auto before = previous->getMidiNotes();
        auto next = chord (to, toType);
        // Octave and inversion are both set to 2 first, so the checks below can tell that the
        // octave is kept while the inversion goes back to 0.
        next->setOctave (2);
        next->setInversionIdx (2);

        Utils::preserveVoices2 (previous, next);
        EXPECT_EQ (next->getMidiNotes(), expected) << from << " to " << to;
        EXPECT_EQ (next->getOctave(), 2);
        EXPECT_EQ (next->getInversionIdx(), 0);
        EXPECT_EQ (next->getVoicing()->kind, "detection");
        // The new notes leave the chord's name as it was. The raw pointer comes from a temporary
        // string that lives only to the end of this expression.
        EXPECT_EQ (nameOf (next), chordNames ({ (juce::String (to) + " " + toType).toRawUTF8() })[0]);
        EXPECT_EQ (previous->getMidiNotes(), before);
    }
}

TEST (VoicePreservation, LeavesAChordAsItIsWhenNothingCanBePreserved)
{
    auto next = chord ("F", "maj");
    const auto before = next->getMidiNotes();
    // This chord's voicing holds no notes, so it offers no voices to carry over.
    const auto rest = std::make_shared<MusicTheory::Chord> (std::make_shared<MusicTheory::Voicing> (std::vector<int>(), "rest", 0, 0));

    Utils::preserveVoices2 (rest, next);
    Utils::preserveVoices2 (nullptr, next);
    Utils::applyMidiNotesToChord (next, {});
    EXPECT_EQ (next->getMidiNotes(), before);

    // With no chord to change, these two calls only have to return.
    Utils::preserveVoices2 (chord ("C", "maj"), nullptr);
    Utils::applyMidiNotesToChord (nullptr, { 60 });

    auto low = chord ("D", "min");
    low->setOctave (1);
    Utils::applyMidiNotesToChord (low, { 50, 45, 65 });
    // getMidiNotes gives the notes in ascending order, while the intervals keep the order passed
    // in, each note less 36: 50 gives 14, 45 gives 9 and 65 gives 29.
    EXPECT_EQ (low->getMidiNotes(), (std::vector<int> { 45, 50, 65 }));
    EXPECT_EQ (low->getVoicing()->intervals, (std::vector<int> { 14, 9, 29 }));
}
} // namespace Tonvia::State
