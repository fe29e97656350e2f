/*
 * Checks the note catalogue twice over: as a loader fed small JSON texts, and as the shared
 * instance from NotesData::get(). The loader tests show that a bad entry is dropped while its
 * neighbours survive, and that a text without a top-level array still yields a usable, empty
 * catalogue. The shared instance is then compared with a fixed table, and its lookups by pitch,
 * name and UUID must lead to the same note objects. The rest note stands apart from the list and
 * from those lookups.
 */
#include "MusicTheory/NotesData.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
// Adds the braces, so that a test passes just the fields and can leave one out or spoil it.
juce::String noteEntry (const juce::String& fields)
{
    return "{" + fields + "}";
}

// This entry has to load in the tests that use it, since they look for its note next to the
// entries under test. Its flat and sharp names differ from its name, unlike those of the shipped
// C.
const juce::String validFields = R"("pitch": 0, "isAccidental": false, "name": "C", "flatName": "Dbb", "sharpName": "B#",
                                    "uuid": "ad72b5cb-571e-401b-a882-a686c8bdaec6")";

TEST (NotesDataLoader, SkipsEveryMalformedEntry)
{
    // The entries describe a D with one thing wrong in each. In order: pitch missing, given as
    // text, and fractional; a number for the flag; a number for the name; flatName missing;
    // sharpName null; then the UUID missing, null, and unreadable.
    const juce::String malformed[] = {
        R"("isAccidental": false, "name": "D", "flatName": "Ebb", "sharpName": "C##", "uuid": "cea7d06c-355e-4089-8945-b2b5091824f8")",
        R"("pitch": "2", "isAccidental": false, "name": "D", "flatName": "Ebb", "sharpName": "C##", "uuid": "cea7d06c-355e-4089-8945-b2b5091824f8")",
        R"("pitch": 2.5, "isAccidental": false, "name": "D", "flatName": "Ebb", "sharpName": "C##", "uuid": "cea7d06c-355e-4089-8945-b2b5091824f8")",
        R"("pitch": 2, "isAccidental": 0, "name": "D", "flatName": "Ebb", "sharpName": "C##", "uuid": "cea7d06c-355e-4089-8945-b2b5091824f8")",
        R"("pitch": 2, "isAccidental": false, "name": 2, "flatName": "Ebb", "sharpName": "C##", "uuid": "cea7d06c-355e-4089-8945-b2b5091824f8")",
        R"("pitch": 2, "isAccidental": false, "name": "D", "sharpName": "C##", "uuid": "cea7d06c-355e-4089-8945-b2b5091824f8")",
        R"("pitch": 2, "isAccidental": false, "name": "D", "flatName": "Ebb", "sharpName": null, "uuid": "cea7d06c-355e-4089-8945-b2b5091824f8")",
        R"("pitch": 2, "isAccidental": false, "name": "D", "flatName": "Ebb", "sharpName": "C##")",
        R"("pitch": 2, "isAccidental": false, "name": "D", "flatName": "Ebb", "sharpName": "C##", "uuid": "00000000-0000-0000-0000-000000000000")",
        R"("pitch": 2, "isAccidental": false, "name": "D", "flatName": "Ebb", "sharpName": "C##", "uuid": "!?")",
    };

    for (const auto& fields : malformed)
    {
        // The bare 7 in the middle is an array element that is no object. It must be skipped as
        // well, without ending the load.
        const NotesData catalogue ("[" + noteEntry (validFields) + ", 7, " + noteEntry (fields) + "]");

        // One note is left, the valid C; finding it by pitch 0 below shows that the bad entries
        // did not discard the whole array.
        EXPECT_EQ (catalogue.getNotesSize(), 1) << fields;
        EXPECT_EQ (catalogue.getNoteFromPitch (2), nullptr) << fields;
        EXPECT_NE (catalogue.getNoteFromPitch (0), nullptr) << fields;
    }
}

TEST (NotesDataLoader, ATopLevelThatIsNoArrayGivesAnEmptyCatalogue)
{
    // The texts cover empty input, objects with and without fields, plain words and an array that
    // is never closed.
    for (const auto* json : { "", "{}", "{\"pitch\": 0}", "not json", "[" })
    {
        const NotesData catalogue (json);

        EXPECT_EQ (catalogue.getNotesSize(), 0) << json;
        EXPECT_EQ (catalogue.getNoteFromName ("C"), nullptr) << json;
        // The rest note does not come from the JSON, so callers can rely on it even when nothing
        // was loaded.
        EXPECT_NE (catalogue.getRestNote(), nullptr) << json;
    }
}

TEST (NotesDataLoader, ALaterNoteWithAnEqualKeyReplacesTheEarlierOne)
{
    // Both entries agree in pitch and in all three names, and differ only in their UUID.
    const NotesData catalogue ("[" + noteEntry (validFields) + ","
                               + noteEntry (R"("pitch": 0, "isAccidental": false, "name": "C", "flatName": "Dbb", "sharpName": "B#",
                                               "uuid": "0000000000000000000000000000000a")")
                               + "]");

    // Replacement concerns the lookups, not the list: both notes stay in getNotes(), in file
    // order. Pitch and name lead to the second one.
    ASSERT_EQ (catalogue.getNotesSize(), 2);
    EXPECT_EQ (catalogue.getNoteFromPitch (0), catalogue.getNotes()[1]);
    EXPECT_EQ (catalogue.getNoteFromName ("C"), catalogue.getNotes()[1]);
    // The first note's own UUID was not reused, so it still leads to the first note. The undashed
    // text here equals the dashed one in the JSON.
    EXPECT_EQ (catalogue.getNoteFromUuid (juce::Uuid ("ad72b5cb571e401ba882a686c8bdaec6")), catalogue.getNotes()[0]);
}

TEST (NotesData, HoldsTheTwelvePitchClassesWithTheirFixedIdentities)
{
    // The row index is the expected pitch, so the rows must stay in chromatic order from C.
    const struct
    {
        bool isAccidental;
        const char* name;
        const char* flatName;
        const char* sharpName;
        const char* uuid;
    } expected[] = {
        { false, "C", "C", "C", "ad72b5cb-571e-401b-a882-a686c8bdaec6" },
        { true, "C#/Db", "Db", "C#", "d7e9a48f-e82d-4e19-93a4-5123578431ca" },
        { false, "D", "D", "D", "cea7d06c-355e-4089-8945-b2b5091824f8" },
        { true, "D#/Eb", "Eb", "D#", "43540aa4-26e7-4d4d-81e6-43405d2e4b28" },
        { false, "E", "E", "E", "e9e30a0e-2d8b-43f0-8801-f8ac9e202093" },
        { false, "F", "F", "F", "2a1ee224-8319-4723-8f15-4e83eb21f3c4" },
        { true, "F#/Gb", "Gb", "F#", "992a4689-fcbe-4823-bc03-b011f4734aa9" },
        { false, "G", "G", "G", "2e88c13b-77fd-4677-a5aa-ab3b891467ed" },
        { true, "G#/Ab", "Ab", "G#", "44ecbf63-c6de-405c-8386-b33b8eb6a115" },
        { false, "A", "A", "A", "86cbd097-5128-43eb-b077-6bb6bcc9c99d" },
        { true, "A#/Bb", "Bb", "A#", "3fc5a065-7e11-4800-ae45-124b141bccac" },
        { false, "B", "B", "B", "dfd64d32-7927-44aa-8da1-f2a3858a3a1d" },
    };

    const auto& catalogue = NotesData::get();
    // Stops the test on a wrong count, because the loop indexes the list up to 11 without a check.
    ASSERT_EQ (catalogue.getNotesSize(), 12);

    for (int pitch = 0; pitch < 12; ++pitch)
    {
        const auto& row = expected[pitch];
        // Indexing by pitch also fixes the order of the list: position 3 must hold D#/Eb.
        const auto note = catalogue.getNotes()[static_cast<size_t> (pitch)];

        EXPECT_EQ (note->getPitch(), pitch);
        EXPECT_EQ (note->isAccidental(), row.isAccidental) << pitch;
        EXPECT_EQ (note->getName(), row.name) << pitch;
        EXPECT_EQ (note->getFlatName(), row.flatName) << pitch;
        EXPECT_EQ (note->getSharpName(), row.sharpName) << pitch;
        EXPECT_EQ (note->getUuid(), juce::Uuid (juce::String (row.uuid).removeCharacters ("-"))) << pitch;

        // Every route reaches the one shared instance.
        EXPECT_EQ (catalogue.getNoteFromPitch (pitch), note);
        EXPECT_EQ (catalogue.getNoteFromUuid (note->getUuid()), note);
        // An accidental answers to three names, so "C#/Db", "Db" and "C#" all give the note of
        // pitch 1. For a natural the three are the same letter.
        EXPECT_EQ (catalogue.getNoteFromName (row.name), note);
        EXPECT_EQ (catalogue.getNoteFromName (row.flatName), note);
        EXPECT_EQ (catalogue.getNoteFromName (row.sharpName), note);
    }
}

TEST (NotesData, LookupsOfAbsentKeysAreEmpty)
{
    const auto& catalogue = NotesData::get();

    // The pitch lookup does not fold octaves: 12 is not taken as C, nor -11 as C#.
    for (const auto pitch : { 12, -1, -11 })
        EXPECT_EQ (catalogue.getNoteFromPitch (pitch), nullptr) << pitch;

    // Names are case-sensitive, and a natural note is found only under its letter.
    for (const auto* name : { "db", "B#", "Dbb", "", "c", "H" })
        EXPECT_EQ (catalogue.getNoteFromName (name), nullptr) << name;

    EXPECT_EQ (catalogue.getNoteFromUuid (juce::Uuid::null()), nullptr);
}

TEST (NotesData, TheRestNoteIsInNoMap)
{
    const auto& catalogue = NotesData::get();
    const auto rest = catalogue.getRestNote();

    // The rest note carries pitch -1 and an empty name, which are the very keys tried below; they
    // must find nothing, so a failed lookup cannot be mistaken for a rest.
    EXPECT_EQ (rest->getPitch(), -1);
    EXPECT_FALSE (rest->isAccidental());
    EXPECT_TRUE (rest->getName().isEmpty());
    EXPECT_EQ (rest->getUuid(), juce::Uuid ("cb717a24bd0f4c20bbddaabf81e8be24"));
    EXPECT_EQ (catalogue.getNoteFromPitch (-1), nullptr);
    EXPECT_EQ (catalogue.getNoteFromName (""), nullptr);
    EXPECT_EQ (catalogue.getNoteFromUuid (rest->getUuid()), nullptr);
    // Compares shared pointers, so it tells whether this very object is in the list.
    EXPECT_EQ (std::count (catalogue.getNotes().begin(), catalogue.getNotes().end(), rest), 0);
}

TEST (NotesData, OctaveDifferenceRoundsTowardsMinusInfinity)
{
    // Integer division in C++ rounds towards zero and would give 0 for -1 and -1 for -13. Rounding
    // down gives -1 and -2, while exact multiples such as -12 stay at -1.
    const std::pair<int, int> cases[] = { { -1, -1 }, { -12, -1 }, { -13, -2 }, { -24, -2 }, { 0, 0 }, { 11, 0 }, { 12, 1 }, { 25, 2 } };

    for (const auto& [semitones, octaves] : cases)
        EXPECT_EQ (NotesData::get().getOctaveDiffFromPitchDiff (semitones), octaves) << semitones;
}

TEST (NotesData, NaturalNoteNamesAreTheSevenLetters)
{
    // The order counts as well as the content: the letters start at C, not at A.
    EXPECT_EQ (NotesData::get().naturalNoteNames, (std::vector<juce::String> { "C", "D", "E", "F", "G", "A", "B" }));
}
} // namespace
} // namespace Tonvia::MusicTheory
