/*
 * Checks how a note is written to and read from serialized data, and how a transformed note is
 * built from one. Stored entries are typed: a value is read only if both its key and its type
 * match, and otherwise the field becomes zero. The chord of a note is a weak link that is not
 * stored, so a note that was read has none. Transformed notes are derived data and take no part in
 * storage.
 */
#include "Sequencer/Chord.h"
#include "Sequencer/Note.h"
#include "Sequencer/TransformedNote.h"

#include <gtest/gtest.h>

#include <optional>

namespace Tonvia::Sequencer
{
namespace
{
// The start has a fraction that binary floating point holds exactly, so the tests can compare it
// with EXPECT_EQ even after a trip through JSON text.
Note makeNote (unsigned int uid)
{
    return Note (uid, Note::Args { 60, 100, 480.25, 960.0 });
}

TEST (NoteTest, WritesItsFiveEntriesWithTheirAlternatives)
{
    const auto tree = SerializedData::fromJSONString (makeNote (7).serialize().toJSONString());

    EXPECT_EQ (tree.getValues().size(), 5u);
    // The fallbacks differ from the expected values, so an entry that is missing or has changed
    // its type in the JSON text fails the check.
    EXPECT_EQ (tree.getOrDefault ("uid", 0u), 7u);
    EXPECT_EQ (tree.getOrDefault<unsigned char> ("noteKey", 0), 60);
    EXPECT_EQ (tree.getOrDefault<unsigned char> ("noteVelocity", 0), 100);
    EXPECT_EQ (tree.getOrDefault ("timeStart", 0.0), 480.25);
    EXPECT_EQ (tree.getOrDefault ("timeLength", 0.0), 960.0);
}

TEST (NoteTest, ReadsBackExactlyWithAnEmptyChord)
{
    const auto written = makeNote (7);
    Note read;
    read.deserialize (SerializedData::fromJSONString (written.serialize().toJSONString()));

    EXPECT_EQ (read.getUid(), 7u);
    EXPECT_EQ (read.noteKey, 60);
    EXPECT_EQ (read.noteVelocity, 100);
    EXPECT_EQ (read.timeStart, 480.25);
    EXPECT_EQ (read.timeLength, 960.0);
    EXPECT_TRUE (read.chord.expired());
}

struct NoteTreeCase
{
    const char* name;
    std::string key;
    std::optional<SerializableTypes> value; // none: the key is left out
    unsigned int expectedUid;
    unsigned char expectedVelocity;
    double expectedStart;
};

class NoteTreeTest : public testing::TestWithParam<NoteTreeCase>
{
};

// Starts from a valid tree and replaces or removes a single entry, so the other fields show that
// one bad entry does not spoil the rest.
TEST_P (NoteTreeTest, ReadsMissingOrMistypedEntriesAsZero)
{
    auto values = makeNote (7).serialize().getValues();

    if (GetParam().value.has_value())
        values.insert_or_assign (GetParam().key, *GetParam().value);
    else
        values.erase (GetParam().key);

    Note note;
    note.deserialize (SerializedData (std::move (values)));

    EXPECT_EQ (note.getUid(), GetParam().expectedUid);
    EXPECT_EQ (note.noteVelocity, GetParam().expectedVelocity);
    EXPECT_EQ (note.timeStart, GetParam().expectedStart);
}

// The type counts as much as the key: 7 is a signed int and 480.25f a float, so both read as 0
// instead of being converted.
INSTANTIATE_TEST_SUITE_P (
    Trees,
    NoteTreeTest,
    testing::Values (NoteTreeCase { "VelocityMissing", "noteVelocity", std::nullopt, 7, 0, 480.25 },
                     NoteTreeCase { "VelocityAsNothing", "noteVelocity", std::monostate {}, 7, 0, 480.25 },
                     NoteTreeCase { "UidMissing", "uid", std::nullopt, InvalidUid, 100, 480.25 },
                     NoteTreeCase { "StartMissing", "timeStart", std::nullopt, 7, 100, 0.0 },
                     NoteTreeCase { "UidAsSignedInteger", "uid", 7, 0, 100, 480.25 },
                     NoteTreeCase { "StartAsFloat", "timeStart", 480.25f, 7, 100, 0.0 },
                     NoteTreeCase { "LargestCountableUid", "uid", UidOwner<unsigned int>::largestUid, UidOwner<unsigned int>::largestUid, 100, 480.25 },
                     // a counter continuing after this uid would wrap to InvalidUid
                     NoteTreeCase { "UidTooLargeToCountAfter", "uid", std::numeric_limits<unsigned int>::max(), InvalidUid, 100, 480.25 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (TransformedNoteTest, CopiesItsNoteAndMarksChordNotes)
{
    auto note = makeNote (5);
    const auto chord = std::make_shared<Chord> (std::vector<unsigned char> { 60, 64, 67 });
    // The note holds the chord weakly, so the local shared pointer must stay alive until the last
    // check.
    note.chord = chord;

    const TransformedNote transformed (note, true);

    EXPECT_EQ (transformed.uid, 5u);
    EXPECT_EQ (transformed.noteKey, 60);
    EXPECT_EQ (transformed.noteVelocity, 100);
    EXPECT_EQ (transformed.timeStart, 480.25);
    EXPECT_EQ (transformed.timeLength, 960.0);
    EXPECT_TRUE (transformed.isChord);
    EXPECT_EQ (transformed.chord.lock(), chord);
}

TEST (TransformedNoteTest, IsNeverStored)
{
    TransformedNote transformed (makeNote (5), false);

    EXPECT_TRUE (transformed.serialize().getValues().empty());

    // Reading a document with uid 9 changes nothing: the uid stays 5.
    transformed.deserialize (makeNote (9).serialize());
    EXPECT_EQ (transformed.uid, 5u);
    EXPECT_FALSE (transformed.isChord);
}
} // namespace
} // namespace Tonvia::Sequencer
