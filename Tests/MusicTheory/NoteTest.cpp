/*
 * Checks the spelling and interval arithmetic of single notes fetched from the shared NotesData
 * catalogue. Names are tested both as fixed flat and sharp forms and as a pitch forced onto a
 * given letter.
 */
#include "MusicTheory/Note.h"

#include "MusicTheory/NotesData.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
// Callers dereference the result unchecked, so the class must be 0 to 11; the catalogue returns
// null outside that range.
std::shared_ptr<Note> pitch (int pitchClass)
{
    return NotesData::get().getNoteFromPitch (pitchClass);
}

TEST (Note, FlatAndSharpNamesOfNaturalNotesAreTheLetter)
{
    const auto c = pitch (0);
    const auto cSharp = pitch (1);

    EXPECT_EQ (c->getFlatName(), "C");
    EXPECT_EQ (c->getSharpName(), "C");
    EXPECT_EQ (cSharp->getFlatName(), "Db");
    EXPECT_EQ (cSharp->getSharpName(), "C#");
}

TEST (Note, SemitoneIntervalsGoUpwardsWhileAbsoluteOnesAreThePlainDifference)
{
    const auto c = pitch (0);
    const auto b = pitch (11);

    // The upward interval wraps at the octave: B to C is 0 - 11 + 12 = 1, while the absolute one
    // stays 11 both ways.
    EXPECT_EQ (c->getSemitoneIntervalWithNote (b), 11);
    EXPECT_EQ (b->getSemitoneIntervalWithNote (c), 1);
    EXPECT_EQ (c->getSemitoneIntervalWithNote (c), 0);
    EXPECT_EQ (c->getAbsSemitoneIntervalWithNote (b), 11);
    EXPECT_EQ (b->getAbsSemitoneIntervalWithNote (c), 11);
}

TEST (Note, NameAsPitchClassSpellsThePitchOnTheLetter)
{
    const struct
    {
        int pitch;
        const char* letter;
        const char* expected;
    } cases[] = {
        { 3, "E", "Eb" }, { 3, "D", "D#" }, { 0, "B", "B#" },     { 11, "C", "Cb" }, { 2, "E", "Ebb" },
        { 9, "G", "G##" }, { 4, "E", "E" }, { 6, "C", "C######" }, { 5, "B", "Bbbbbbb" },
        { 1, "X", "" }, // not a natural letter
    };

    // The shorter way round decides the accidentals: 0 on B is -11, which wraps to one sharp. At
    // six the sign of the plain difference holds, so 6 on C takes six sharps and 5 on B six flats.
    for (const auto& each : cases)
        EXPECT_EQ (pitch (each.pitch)->getNameAsPitchClass (each.letter), each.expected) << each.pitch << " on " << each.letter;
}
} // namespace
} // namespace Tonvia::MusicTheory
