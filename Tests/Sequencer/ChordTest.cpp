/*
 * Tests how a set of MIDI keys is recognised as a named chord and how an optional scale then
 * judges it. Keys can be replaced and a scale set or cleared on an existing chord, and the checks
 * read name, degree and scale membership after such changes. Two cases stand apart: the shared
 * rest chord must survive edits to a copy of it, and note lists must convert to keys one to one.
 */
#include "Sequencer/Chord.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace Tonvia::Sequencer
{
namespace
{
// A failed lookup is reported without ending the test, because gtest's fatal assertions need a
// function returning void. The null scale is then still returned to the caller.
std::shared_ptr<MusicTheory::Scale> scaleNamed (const char* name)
{
    auto scale = MusicTheory::ScalesData::get().getScaleFromName (name);
    EXPECT_NE (scale, nullptr) << name;
    return scale;
}

TEST (ChordTest, NoNotesGiveTheRestChord)
{
    Chord chord ({});

    EXPECT_TRUE (chord.getMidiNotes().empty());
    EXPECT_EQ (chord.getName(), "Rest");
    EXPECT_FALSE (chord.isRootInScale());

    chord.setScale (scaleNamed ("C Major scale"));
    EXPECT_EQ (chord.getName(), "Rest");
    EXPECT_FALSE (chord.isInScale());
    EXPECT_FALSE (chord.isRootInScale());
}

TEST (ChordTest, TheSharedRestChordIsHandedOutReadOnly)
{
    using Handed = decltype (Chord ({}).getInternalChord (true));
    // decltype does not evaluate its operand, so these two checks work purely at compile time and
    // break the build if either getter starts handing out a mutable chord.
    static_assert (std::is_same_v<Handed, std::shared_ptr<const MusicTheory::Chord>>);
    static_assert (std::is_same_v<decltype (MusicTheory::ChordsData::get().getRestChord()), Handed>);

    // Re-voicing goes through a copy, which leaves the rest silent for everyone else.
    const auto revoiced = std::make_shared<MusicTheory::Chord> (Chord ({}).getInternalChord (true));
    // The intervals 0, 4, 7 come out as keys 60, 64, 67, which proves the copy changed before the
    // shared chord is looked at again.
    revoiced->setVoicing (std::make_shared<MusicTheory::Voicing> (std::vector<int> { 0, 4, 7 }, "song", 0, 0));
    EXPECT_EQ (revoiced->getMidiNotes(), (std::vector<int> { 60, 64, 67 }));

    const auto rest = MusicTheory::ChordsData::get().getActiveChordFromMidiNotes ({});
    EXPECT_TRUE (rest->getMidiNotes().empty());
    EXPECT_EQ (rest->getName (false), "Rest");
    EXPECT_EQ (Chord ({}).getName(), "Rest");
}

TEST (ChordTest, OnePitchClassIsAUnisonWithOrWithoutScale)
{
    // 60 and 72 are both 0 modulo 12, so an octave still counts as one pitch class.
    Chord chord ({ 60, 72 });
    EXPECT_EQ (chord.getName(), "C Unison");

    chord.setScale (scaleNamed ("C Major scale"));
    EXPECT_EQ (chord.getName(), "C Unison");

    chord.setMidiNotes ({ 61 });
    EXPECT_EQ (chord.getName(), "C#/Db Unison") << "the note's display name";
}

TEST (ChordTest, WithoutScaleNothingIsJudged)
{
    const Chord chord ({ 60, 64, 67 });

    EXPECT_TRUE (chord.getDegree().getText().isEmpty());
    EXPECT_FALSE (chord.isInScale());
    EXPECT_FALSE (chord.isRootInScale());
    EXPECT_EQ (chord.countOutOfScaleNotes(), 0);
    // Without a scale, the flag decides the result: false gives null, true gives a chord. Once a
    // scale is set, false gives a chord too, even one outside the scale, as the table cases check.
    EXPECT_EQ (chord.getInternalChord (false), nullptr);
    ASSERT_NE (chord.getInternalChord (true), nullptr);
    EXPECT_EQ (chord.getRoot()->getPitch(), 0);
    EXPECT_EQ (chord.getMidiNotes(), (std::vector<unsigned char> { 60, 64, 67 }));
}

struct ChordInScaleCase
{
    const char* scaleName;
    std::vector<unsigned char> keys;
    bool inScale;
    bool rootInScale;
    // A repeated key counts once: 61, 61 gives 1. In D major, 60 and 63 are outside and 67 is
    // inside, giving 2.
    int outOfScale;
};

class ChordInScaleTest : public testing::TestWithParam<ChordInScaleCase>
{
};

TEST_P (ChordInScaleTest, JudgesTheChordInTheScale)
{
    Chord chord (GetParam().keys);
    chord.setScale (scaleNamed (GetParam().scaleName));

    EXPECT_EQ (chord.isInScale(), GetParam().inScale);
    EXPECT_EQ (chord.isRootInScale(), GetParam().rootInScale);
    EXPECT_EQ (chord.countOutOfScaleNotes(), GetParam().outOfScale);
    EXPECT_NE (chord.getInternalChord (false), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Chords,
                          ChordInScaleTest,
                          testing::Values (ChordInScaleCase { "C Major scale", { 60, 63, 67 }, false, true, 1 },
                                           ChordInScaleCase { "D Major scale", { 60, 63, 67 }, false, false, 2 },
                                           ChordInScaleCase { "C Major scale", { 60, 64, 67, 72 }, true, true, 0 },
                                           ChordInScaleCase { "C Major scale", { 61, 61 }, false, false, 1 }));

TEST (ChordTest, TheScaleNamesTheDegreeAndALaterScaleChangeFollows)
{
    Chord chord ({ 62, 65, 69 });
    chord.setScale (scaleNamed ("C Major scale"));

    EXPECT_TRUE (chord.getDegree().getText().startsWith ("ii"));
    EXPECT_TRUE (chord.getType()->isMinor);
    EXPECT_TRUE (chord.isInScale());

    chord.setMidiNotes ({ 61, 65, 68 });
    EXPECT_FALSE (chord.isInScale()) << "recognising again keeps the scale";

    chord.setScale (nullptr);
    EXPECT_TRUE (chord.getDegree().getText().isEmpty());
}

TEST (ChordTest, MidiNotesOfNoteListsKeepOrderAndDuplicates)
{
    std::vector<TransformedNote> transformed;

    for (const unsigned char key : { 64, 60, 60 })
        transformed.emplace_back (Note (1, Note::Args { key, 100, 0.0, 960.0 }), true);

    EXPECT_EQ (Chord::getMidiNotes (transformed), (std::vector<unsigned char> { 64, 60, 60 }));

    // This overload takes shared notes instead of transformed ones and keeps list order in the
    // same way, so 67 stays ahead of 55.
    const std::vector notes { std::make_shared<Note> (1, Note::Args { 67, 90, 0.0, -1.0 }),
                              std::make_shared<Note> (2, Note::Args { 55, 90, 0.0, -1.0 }) };
    EXPECT_EQ (Chord::getMidiNotes (notes), (std::vector<unsigned char> { 67, 55 }));
}
} // namespace
} // namespace Tonvia::Sequencer
