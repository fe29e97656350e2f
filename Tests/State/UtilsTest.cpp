/*
 * Checks the note arithmetic of State::Utils on plain note lists, then on catalogue chords whose
 * notes are set first, and finally the reduction of richer chords to a major or minor triad.
 */
#include "State/Utils.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"

#include <gtest/gtest.h>

using namespace Tonvia::State::Utils;

// Pitch classes set the targets, not the octave in which next spells them: from C to A minor, G at
// 67 goes to A at 69, two semitones away, though next lists that A as 57.
TEST (UtilsTest, VoicesMoveTheShortWayToTheNextChordsNewPitchClasses)
{
    struct Case
    {
        const char* name;
        std::vector<int> previous, next, moved;
    };

    const std::vector<Case> cases {
        { "C to E minor: C steps down to B", { 60, 64, 67 }, { 64, 67, 71 }, { 59, 64, 67 } },
        { "C to A minor: G steps up to A", { 60, 64, 67 }, { 57, 60, 64 }, { 60, 64, 69 } },
        { "C to F: G takes the lower of two equal steps", { 60, 64, 67 }, { 65, 69, 72 }, { 60, 65, 65 } },
        { "C maj7 to C: B has nowhere to go", { 60, 64, 67, 71 }, { 60, 64, 67 }, { 60, 64, 67 } },
        { "B3 to C crosses the octave upwards", { 59 }, { 60, 64 }, { 60 } },
        { "nothing before", {}, { 60 }, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (preserveMidiNotes (c.previous, c.next), c.moved) << c.name;
}

TEST (UtilsTest, ChordsTakeTheNotesTheyAreGiven)
{
    const auto& chords = Tonvia::MusicTheory::ChordsData::get();
    const auto previous = chords.getChordFromName ("C maj");
    auto next = chords.getChordFromName ("A min");
    applyMidiNotesToChord (*next, { 57, 60, 64 });
    EXPECT_EQ (next->getMidiNotes(), (std::vector<int> { 57, 60, 64 }));

    // preserveVoices2 works from the notes of previous, so they are set first: 67 then rises to
    // 69, and the 57 written into next above is replaced.
    applyMidiNotesToChord (*previous, { 60, 64, 67 });
    preserveVoices2 (*previous, *next);
    EXPECT_EQ (next->getMidiNotes(), (std::vector<int> { 60, 64, 69 }));
    // C lies lowest in an A minor chord here, yet the inversion index is 0.
    EXPECT_EQ (next->getInversionIdx(), 0);
}

TEST (UtilsTest, BasicTriadsAreMajorOrMinorOnTheSameRoot)
{
    const auto& chords = Tonvia::MusicTheory::ChordsData::get();
    // G sus4 has no third to choose by and is expected to give major.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "C maj7", "C maj" }, { "D min7", "D min" }, { "B dim", "B min" }, { "E aug", "E maj" }, { "G sus4", "G maj" }, { "A 9 13", "A maj" },
    };

    for (const auto& [from, to] : cases)
        EXPECT_EQ (getMajorOrMinorBasicTriad (chords.getChordFromName (from))->getName (false), to) << from;
}
