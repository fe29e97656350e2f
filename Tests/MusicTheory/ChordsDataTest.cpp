/*
 * Checks how chords are recognised from MIDI notes, notes and voicings, and how they are looked up
 * by name. The recognition rules run on small catalogues built as JSON, passed through
 * ChordTypeData into ChordsData, so each result can be traced to a few known types. The other
 * tests use the shared instance from ChordsData::get(). Helpers turn note names into notes or
 * ascending MIDI numbers, and describe() reduces a chord to root and type for comparison. The
 * order of the input matters in many cases, because its first note is taken as the bass.
 */
#include "MusicTheory/ChordsData.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Voicing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Tonvia::MusicTheory
{
namespace
{
using Midi = std::vector<int>;

struct TypeRow
{
    const char* name;
    std::vector<const char*> formula;
    // Zero-based positions in the formula; { 2 } in "6(sus4)" means its "5". The default lets a
    // row leave the list out.
    std::vector<int> optional = {};
};

// A small chord-type catalogue in the embedded format, so that recognition rules can be shown
// without depending on what else the shipped catalogue holds.
juce::String catalogueJson (std::initializer_list<TypeRow> rows)
{
    // No delete is needed: DynamicObject is reference counted, and the juce::var made from the
    // pointer at the end keeps it alive and then releases it.
    auto* catalogue = new juce::DynamicObject();
    int number = 1;

    for (const auto& row : rows)
    {
        // Owned in the same way, by the var that setProperty stores in the catalogue.
        auto* entry = new juce::DynamicObject();
        juce::Array<juce::var> formula, optional;

        for (const auto* item : row.formula)
            formula.add (item);

        for (const auto position : row.optional)
            optional.add (position);

        entry->setProperty ("name", row.name);
        entry->setProperty ("formula", formula);
        entry->setProperty ("optional", optional);
        // Gives each row its own identifier of 32 hex digits: the first row gets 31 zeros and a 1.
        entry->setProperty ("uuid", juce::String::toHexString (number++).paddedLeft ('0', 32));
        // The name is the property key, so two rows with one name would leave just the later
        // entry. Names within a table have to differ.
        catalogue->setProperty (row.name, entry);
    }

    return juce::JSON::toString (juce::var (catalogue));
}

// The tests compare notes as shared pointers, so an expected root must be the very object that
// NotesData holds, not an equal Note built here.
std::shared_ptr<Note> noteNamed (const juce::String& name)
{
    return NotesData::get().getNoteFromName (name);
}

// Keeps the given order and any repeats, since the first note acts as the bass and some cases
// double a note on purpose.
ChordsData::Notes notesNamed (const std::vector<const char*>& names)
{
    ChordsData::Notes notes;

    for (const auto* name : names)
        notes.push_back (noteNamed (name));

    return notes;
}

// A null chord becomes "none", so a failed lookup shows up as a text mismatch instead of a crash.
// Roots on black keys carry both spellings, as in "F#/Gb min7".
juce::String describe (const std::shared_ptr<const Chord>& chord)
{
    if (chord == nullptr)
        return "none";

    return chord->getRoot()->getName() + " " + chord->getChordType()->name;
}

class RecognitionRules : public testing::Test
{
protected:
    // Just "6(sus4)" may drop a note here, its fifth. That makes G C E fit both G 6(sus4) and C
    // maj, while the other types need their full formula.
    const ChordTypeData types { catalogueJson ({
        { "maj", { "1", "3", "5" } },
        { "min", { "1", "b3", "5" } },
        { "6(sus4)", { "1", "4", "5", "6" }, { 2 } },
        { "maj7", { "1", "3", "5", "7" } },
        { "6", { "1", "3", "5", "6" } },
        { "min7", { "1", "b3", "5", "b7" } },
    }) };
    // Has to stay below types: members are constructed in order of declaration, and this one is
    // built from types.
    const ChordsData chords { types };
};

// Distance from the bass counts in both directions. With E as bass, C lies four semitones below
// and A five above, so C 6 wins; with G as bass, A is two away and C five, so A min7 wins.
TEST_F (RecognitionRules, TheCandidateWhoseRootIsNearestTheBassWins)
{
    // C E G A is both C 6 and A min7; the first MIDI note counts as the bass.
    const std::pair<Midi, const char*> cases[] = {
        { { 60, 64, 67, 69 }, "C 6" },
        { { 69, 60, 64, 67 }, "A min7" },
        { { 67, 60, 64, 69 }, "A min7" },
        { { 64, 60, 67, 69 }, "C 6" },
    };

    for (const auto& [midi, expected] : cases)
    {
        const auto chord = chords.getActiveChordFromMidiNotes (midi);
        EXPECT_EQ (describe (chord), expected) << midi.front();
        // The input order serves only to pick the bass; the chord returns its MIDI notes in
        // ascending order.
        EXPECT_EQ (chord->getMidiNotes(), (Midi { 60, 64, 67, 69 }));
    }
}

TEST_F (RecognitionRules, ATriadCompetesOnlyWithThreeNoteTypes)
{
    // G C E is also G 6(sus4) without its fifth, and G is the bass.
    EXPECT_EQ (describe (chords.getActiveChordFromMidiNotes ({ 67, 72, 76 })), "C maj");
    // The full list keeps both readings, and the doubled C adds no third one. G 6(sus4) comes
    // first because its root is the bass, so it is the active-chord lookup that prefers the plain
    // triad.
    EXPECT_EQ (chords.getAllMatchingChordsFromNotes (notesNamed ({ "G", "C", "E", "C" })).size(), 2u);
    EXPECT_EQ (describe (chords.getAllMatchingChordsFromNotes (notesNamed ({ "G", "C", "E" })).front()), "G 6(sus4)");
}

TEST_F (RecognitionRules, NotesWithoutAFifthAreTriedWithOne)
{
    // C E B fits no type as it stands, since "maj7" has no optional fifth in this catalogue. With
    // G added it becomes C E G B, which does fit.
    EXPECT_EQ (describe (chords.getActiveChordFromMidiNotes ({ 60, 64, 71 })), "C maj7");
    // A fifth added here would turn the major third into C maj and hide the interval name.
    EXPECT_EQ (describe (chords.getActiveChordFromMidiNotes ({ 60, 64 })), "C maj third"); // two notes get no fifth
}

TEST_F (RecognitionRules, UnknownNotesAreNamedAsATriadWithExtensions)
{
    const struct
    {
        Midi midi;
        const char* root;
        // An extended name has two spaces between the triad and its first extension. When no such
        // name can be formed, the type is "?" and the root is the bass note.
        const char* type;
    } cases[] = {
        { { 60, 64, 67, 73, 78 }, "C", "maj  b9 #11" },
        { { 60, 64, 67, 70, 74 }, "C", "maj  b7 9" },
        { { 60, 61, 64, 67, 70 }, "C", "maj  b7 b9" }, // extensions are sorted by their intervals
        { { 60, 63, 64, 67 }, "C", "maj  #9" },
        { { 64, 67, 72, 77 }, "E", "?" },           // the triad under the notes is not on the bass
        { { 60, 62, 64, 66, 68, 70 }, "C", "?" },   // no triad at all
    };

    for (const auto& each : cases)
    {
        const auto chord = chords.getActiveChordFromMidiNotes (each.midi);

        // Intervals, not playing order, sort the extensions: in the third row "b7" (10) comes
        // before "b9" (13), although note 61 lies below note 70.
        EXPECT_EQ (chord->getRoot(), noteNamed (each.root)) << each.type;
        EXPECT_EQ (chord->getChordType()->name, each.type);
        EXPECT_EQ (chord->getMidiNotes(), each.midi) << each.type;
        EXPECT_EQ (chord->getOctave(), 3);
    }
}

TEST (ChordsDataExtensions, NotesAThirdOrAFifthAboveTheBassAreNoExtensions)
{
    // C Eb E G: leaving out Eb would leave C major, but only C minor is known, and E names no extension.
    const ChordTypeData types { catalogueJson ({ { "min", { "1", "b3", "5" } } }) };
    const ChordsData chords (types);

    // The missing "maj" type makes the difference: in the test above, where it is known, the same
    // four notes are named "maj  #9".
    EXPECT_EQ (chords.getActiveChordFromMidiNotes ({ 60, 63, 64, 67 })->getChordType()->name, "?");
}

TEST (ChordsData, RecognisesTheShippedChordsOnTheirMidiNotes)
{
    const struct
    {
        Midi midi;
        const char* root;
        const char* type;
        // The octave of the lowest note, wherever the root lies: 64, 67, 72 gives 3, and an added
        // 48 brings it down to 2. Note 60 counts as octave 3.
        int octave;
    } cases[] = {
        { { 60, 64, 67 }, "C", "maj", 3 },
        { { 64, 67, 72 }, "C", "maj", 3 },
        { { 48, 64, 67, 72 }, "C", "maj", 2 },
        { { 60, 64, 67, 70 }, "C", "7", 3 },
        { { 48, 60, 67 }, "C", "5", 2 },
        { { 62, 65, 69, 72 }, "D", "min7", 3 },
        { { 60 }, "C", "unison", 3 },
        { { 60, 72 }, "C", "octave", 3 },
        { { 60, 66 }, "C", "tritone", 3 },
        { { 48, 60, 66 }, "C", "tritone", 3 }, // the lowest C and the F# decide
        { { 48, 60, 72 }, "C", "octave", 3 },
        // Every other note of a cluster names an extension of the major triad on its lowest note.
        { { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71 }, "C", "maj  b7 7 b9 9 #9 11 #11 b13 13", 3 },
    };

    for (const auto& each : cases)
    {
        const auto chord = ChordsData::get().getActiveChordFromMidiNotes (each.midi);

        EXPECT_EQ (chord->getRoot(), noteNamed (each.root)) << each.type;
        EXPECT_EQ (chord->getChordType()->name, each.type);
        EXPECT_EQ (chord->getMidiNotes(), each.midi) << each.type;
        EXPECT_EQ (chord->getOctave(), each.octave) << each.type;
    }
}

TEST (ChordsData, ARecognisedCatalogueChordIsVoicedOnTheGivenNotes)
{
    // C in the bass with the triad an octave and more above it, so that doubled and spread notes
    // show in the voicing.
    const auto chord = ChordsData::get().getActiveChordFromMidiNotes ({ 48, 64, 67, 72 });
    const auto& voicing = *chord->getVoicing();

    EXPECT_EQ (voicing.kind, "named");
    EXPECT_EQ (voicing.rootOffset, 48);
    // Measured from rootOffset: 64 - 48 = 16, 67 - 48 = 19 and 72 - 48 = 24. The wide spacing is
    // kept, not folded into one octave.
    EXPECT_EQ (voicing.intervals, (Midi { 0, 16, 19, 24 }));
    // The voicing lists a note for each MIDI note, so C appears twice; getNotes() gives the three
    // notes of the chord type once each.
    EXPECT_EQ (chord->getVoicingNotes(), notesNamed ({ "C", "E", "G", "C" }));
    EXPECT_EQ (chord->getNotes(), notesNamed ({ "C", "E", "G" }));

    const auto unsorted = ChordsData::get().getActiveChordFromMidiNotes ({ 67, 60, 64 });
    EXPECT_EQ (unsorted->getMidiNotes(), (Midi { 60, 64, 67 }));
    EXPECT_EQ (unsorted->getChordType()->name, "maj");
}

TEST (ChordsData, AKnownChordIsReadOntoItsNotesAndTheirTranspositions)
{
    // The chord passed in supplies the type, and the notes decide the root. This settles note sets
    // that plain recognition would give to another chord.
    const auto& catalogue = ChordsData::get();
    const auto eMinor7 = catalogue.getChordFromName ("E", "min7");
    ASSERT_NE (eMinor7, nullptr);

    // A null reading means that no chord must come back. E min7 holds E G B D: adding A (69) or
    // leaving out G rules the reading out, while octaves and order are free. Moved up two
    // semitones, the first row becomes F# min7.
    struct Case { Midi notes; const char* reading; };
    // B D E G alone reads as G 6; the chord that was built tells it is E min7 over its fifth.
    const Case cases[] {
        { { 59, 62, 64, 67 }, "E min7" },
        { { 67, 59, 74, 76 }, "E min7" },
        { { 61, 64, 66, 69 }, "F#/Gb min7" },
        { { 58, 61, 63, 66 }, "D#/Eb min7" },
        { { 59, 62, 64, 67, 69 }, nullptr },
        { { 59, 62, 64 }, nullptr },
        { {}, nullptr },
    };

    for (const auto& [notes, reading] : cases)
    {
        const auto read = catalogue.readChordOnMidiNotes (*eMinor7, notes);
        // Compares only whether each side is null, and stops the test on a difference, because the
        // checks below dereference read.
        ASSERT_EQ (read != nullptr, reading != nullptr) << juce::String (reading);

        if (read == nullptr)
            continue;

        // Rows may start with a higher note, such as 67 before 59, while the chord reports its
        // notes in ascending order.
        auto sorted = notes;
        std::sort (sorted.begin(), sorted.end());
        EXPECT_EQ (read->getRoot()->getName() + " " + read->getChordType()->name, reading);
        EXPECT_EQ (read->getMidiNotes(), sorted) << reading << ": voiced on exactly the notes";
    }

    // The second set is the first one moved up two semitones, so the notes alone would fit. The
    // reading fails because a "?" type brings no interval patterns to compare with.
    const auto unknown = catalogue.getActiveChordFromMidiNotes ({ 60, 61, 62 });
    ASSERT_EQ (unknown->getChordType()->name, "?");
    EXPECT_EQ (catalogue.readChordOnMidiNotes (*unknown, { 62, 63, 64 }), nullptr) << "no catalogue type to read it with";
}

TEST (ChordsData, TheShippedCatalogueNamesAnUnknownFiveNoteChordFromItsTriad)
{
    // Same notes as the first row of the unknown-notes test, now against the full set of types,
    // which must not change the name.
    const auto chord = ChordsData::get().getActiveChordFromMidiNotes ({ 60, 64, 67, 73, 78 });

    EXPECT_EQ (chord->getRoot(), noteNamed ("C"));
    EXPECT_EQ (chord->getChordType()->name, "maj  b9 #11");
}

TEST (ChordsData, NoNotesGiveTheSharedRestChord)
{
    const auto& catalogue = ChordsData::get();
    // The comparisons below are between pointers: the lookups for empty input have to return this
    // one object, not a fresh chord that merely looks like a rest.
    const auto rest = catalogue.getRestChord();

    EXPECT_EQ (catalogue.getActiveChordFromMidiNotes ({}), rest);
    EXPECT_EQ (catalogue.getActiveChordFromNotes ({}, nullptr, {}), rest);
    EXPECT_EQ (catalogue.getMatchingChordFromNotes ({}, nullptr, 0, {}), rest);
    EXPECT_EQ (rest->getRoot(), NotesData::get().getRestNote());
    EXPECT_EQ (rest->getChordType(), ChordTypeData::get().getRestChordType());
    EXPECT_TRUE (rest->getNotes().empty());
    EXPECT_TRUE (rest->getMidiNotes().empty());
    EXPECT_EQ (rest->getVoicing()->kind, "rest");
    EXPECT_EQ (rest->getOctave(), 3);
}

TEST (ChordsData, LookupsByNameHandOutCopies)
{
    const auto& catalogue = ChordsData::get();
    const auto first = catalogue.getChordFromName ("C", "maj");
    const auto second = catalogue.getChordFromName ("C", "maj");

    ASSERT_NE (first, nullptr);
    // Chords are separate objects, but their type is shared, so types can still be compared by
    // pointer.
    EXPECT_NE (first, second);
    EXPECT_EQ (first->getChordType(), second->getChordType());
    EXPECT_EQ (first->getMidiNotes(), (Midi { 60, 64, 67 }));

    // Octave and inversion both change the MIDI notes. If the lookup handed out the stored chord,
    // the change would reach the second chord and also the later lookup by full name.
    first->setOctave (5);
    first->setInversionIdx (1);
    EXPECT_EQ (second->getMidiNotes(), (Midi { 60, 64, 67 }));
    EXPECT_EQ (catalogue.getChordFromName ("C maj")->getMidiNotes(), (Midi { 60, 64, 67 }));
}

TEST (ChordsData, NamesFindRootsUnderEverySpellingAndIntervalTypes)
{
    const struct
    {
        const char* root;
        // Interval names ignore case, so "Fifth" and "MIN THIRD" are found, whereas catalogue type
        // names must match exactly: "Maj" finds nothing in the next test.
        const char* type;
        const char* expectedRoot;
        const char* expectedType;
        Midi midi;
    } cases[] = {
        { "C#/Db", "maj", "C#/Db", "maj", { 61, 65, 68 } },
        { "Db", "maj", "C#/Db", "maj", { 61, 65, 68 } },
        { "C#", "min7 b9", "C#/Db", "min7 b9", { 61, 64, 68, 71, 74 } },
        { "D", "Fifth", "D", "fifth", { 62, 69 } },
        { "D", "fifth", "D", "fifth", { 62, 69 } },
        { "A", "MIN THIRD", "A", "min third", { 69, 72 } },
        { "Eb", "tritone", "D#/Eb", "tritone", { 63, 69 } },
    };

    for (const auto& each : cases)
    {
        const auto chord = ChordsData::get().getChordFromName (each.root, each.type);
        ASSERT_NE (chord, nullptr) << each.root << " " << each.type;

        EXPECT_EQ (chord->getRoot(), noteNamed (each.expectedRoot));
        EXPECT_EQ (chord->getChordType()->name, each.expectedType);
        EXPECT_EQ (chord->getMidiNotes(), each.midi) << each.root << " " << each.type;
        // The one-string form must give the same chord. As "min7 b9" contains a space itself, the
        // root has to end at the first space and the rest is the type.
        EXPECT_EQ (describe (ChordsData::get().getChordFromName (juce::String (each.root) + " " + each.type)), describe (chord));
    }

    // Interval types are made once per root, like the catalogue types.
    EXPECT_EQ (ChordsData::get().getChordFromName ("D", "fifth")->getChordType(),
               ChordsData::get().getChordFromName ("D", "Fifth")->getChordType());
}

TEST (ChordsData, NamesThatFormNoChordGiveNothing)
{
    // Root names are case-sensitive too, and a type must match as a whole, so "fifths" does not
    // pass for "fifth". "?" is only a label for unrecognised notes and cannot be looked up.
    const std::pair<const char*, const char*> pairs[] = { { "C", "?" }, { "H", "maj" }, { "c", "maj" }, { "C", "Maj" },
                                                          { "C", "" },  { "", "maj" },  { "C", "fifths" } };

    for (const auto& [root, type] : pairs)
        EXPECT_EQ (ChordsData::get().getChordFromName (root, type), nullptr) << root << "|" << type;

    // Root and type need exactly one space between them; a missing part or a second space gives
    // null.
    for (const auto* name : { "Cmaj", "C", "", "C  maj", "maj" })
        EXPECT_EQ (ChordsData::get().getChordFromName (juce::String (name)), nullptr) << name;
}

TEST (ChordsData, EveryRootHoldsOneChordPerTypeInCatalogueOrder)
{
    const auto& catalogue = ChordsData::get();
    const auto& types = ChordTypeData::get().getChordTypes();
    // Roots have to come in ascending pitch, so the counter runs from 0 for C to 11 for B along
    // with the loop.
    int expectedPitch = 0;

    ASSERT_EQ (catalogue.getChordsPerNote().size(), 12u);

    for (const auto& [root, rootChords] : catalogue.getChordsPerNote())
    {
        EXPECT_EQ (root->getPitch(), expectedPitch++);
        // Stops the test on a difference, since the loop below indexes both lists with the same i.
        ASSERT_EQ (rootChords.size(), types.size());

        for (size_t i = 0; i < types.size(); ++i)
        {
            EXPECT_EQ (rootChords[i]->getRoot(), root);
            EXPECT_EQ (rootChords[i]->getChordType(), types[i]);
            EXPECT_EQ (rootChords[i]->getOctave(), 3);
            EXPECT_EQ (rootChords[i]->getInversionIdx(), 0);
        }
    }

    // The first shipped type is a major triad, placed on E in octave 3: 64, 68, 71.
    EXPECT_EQ (catalogue.getChords (noteNamed ("E")).front()->getMidiNotes(), (Midi { 64, 68, 71 }));
    // The rest note and a null note have no entry of their own and yield an empty list.
    EXPECT_TRUE (catalogue.getChords (NotesData::get().getRestNote()).empty());
    EXPECT_TRUE (catalogue.getChords (nullptr).empty());
}

TEST (ChordsData, VoicingsFindTheCatalogueChordOfTheirNotes)
{
    const auto& catalogue = ChordsData::get();
    // Intervals count from C, and the transposition shifts them: { 0, 4, 7 } moved by -3 starts on
    // A. Negative and wide intervals fold into one octave, so -24, -8, -5 and 0 are C, E, G and C.
    const auto voicing = [] (Midi intervals, int transposition = 0)
    { return std::make_shared<Voicing> (std::move (intervals), "song", 0, transposition); };

    EXPECT_EQ (describe (catalogue.getChordForVoicing (voicing ({ -24, -8, -5, 0 }))), "C maj");
    EXPECT_EQ (describe (catalogue.getChordForVoicing (voicing ({ 0, 4, 7 }, -3))), "A maj");
    EXPECT_EQ (describe (catalogue.getChordForVoicing (voicing ({ 7, 12, 16 }))), "C maj");
    EXPECT_EQ (describe (catalogue.getChordForVoicing (voicing ({ 4, 7, 10, 12 }))), "C 7");
    // Only catalogue types count here. MIDI recognition names the same interval "tritone", but a
    // voicing with these two notes gets no chord.
    EXPECT_EQ (catalogue.getChordForVoicing (voicing ({ 0, 6 })), nullptr);
    EXPECT_EQ (catalogue.getChordForVoicing (voicing ({})), nullptr);
}

TEST (ChordsData, TriadTest)
{
    // Major, minor, augmented, diminished and both suspended triads count, in any inversion. E Bb
    // C is refused although it is a C 7 without its fifth, and so is anything other than three
    // notes.
    const std::pair<std::vector<const char*>, bool> cases[] = {
        { { "C", "E", "G" }, true },   { { "E", "G", "C" }, true },     { { "G", "C", "D#/Eb" }, true }, { { "A", "C", "E" }, true },
        { { "C", "E", "G#/Ab" }, true }, { { "D#/Eb", "F#/Gb", "C" }, true }, { { "C", "D", "G" }, true }, { { "G", "C", "F" }, true },
        { { "C", "D", "E" }, false },  { { "C", "C#/Db", "G" }, false }, { { "E", "A#/Bb", "C" }, false },
        { { "C", "E" }, false },       { { "C", "E", "G", "B" }, false },
    };

    for (const auto& [names, expected] : cases)
        EXPECT_EQ (ChordsData::get().isTriadOrInversion (notesNamed (names)), expected) << names.front();
}

// The notes from the bass upward, each above the one before, from the E below middle C.
Midi stackedFromBass (const std::vector<const char*>& names)
{
    Midi midi;

    for (const auto* name : names)
    {
        // Places the pitch 0 to 11 semitones above E (52). Adding 12 keeps the remainder from
        // going negative: for C, (0 - 4 + 12) % 12 = 8 gives 60.
        auto midiNote = 52 + (noteNamed (name)->getPitch() - 4 + 12) % 12;

        // Raises a note by octaves until it is strictly above the last one: for C E G Bb, E moves
        // from 52 to 64, G from 55 to 67 and Bb from 58 to 70. The result is ascending, so its
        // first note is both the bass and the lowest.
        while (! midi.empty() && midiNote <= midi.back())
            midiNote += 12;

        midi.push_back (midiNote);
    }

    return midi;
}

struct PlayedChord
{
    // Written as describe() prints it, so a root on a black key needs both spellings, while
    // notesFromBass may use either one.
    const char* expected;
    std::vector<const char*> notesFromBass;
};

void expectNames (const std::vector<PlayedChord>& cases)
{
    for (const auto& [expected, names] : cases)
    {
        const auto midi = stackedFromBass (names);
        const auto chord = ChordsData::get().getActiveChordFromMidiNotes (midi);

        EXPECT_EQ (describe (chord), expected) << "bass " << names.front();
        // A direct comparison works because stackedFromBass() already returns ascending notes. It
        // shows that recognition neither adds a missing fifth to the played notes nor drops any.
        EXPECT_EQ (chord->getMidiNotes(), midi) << expected;
    }
}

TEST (ChordsDataReadings, InversionsOfCommonChordsAreNamedAsPlayed)
{
    // The expected name gives the root and type whatever note is in the bass. The last row also
    // fits G sus4; C wins there because it is two semitones from the bass D, and G is five.
    expectNames ({
        { "C 7", { "C", "E", "G", "Bb" } },            { "C 7", { "E", "G", "Bb", "C" } },
        { "C 7", { "G", "Bb", "C", "E" } },            { "C 7", { "Bb", "C", "E", "G" } },
        { "A 7", { "C#", "E", "G", "A" } },            { "A 7", { "E", "G", "A", "C#" } },
        { "A 7", { "G", "A", "C#", "E" } },            { "C 7", { "E", "Bb", "C" } }, // no fifth
        { "C maj7", { "E", "G", "B", "C" } },          { "C maj7", { "B", "C", "E", "G" } },
        { "C min maj7", { "Eb", "G", "B", "C" } },     { "C min maj7", { "B", "C", "Eb", "G" } },
        { "F 7(sus4)", { "Bb", "C", "Eb", "F" } },     { "F 7(sus4)", { "C", "Eb", "F", "Bb" } },
        { "F 7(sus4)", { "Eb", "F", "Bb", "C" } },     { "C 7(#5)", { "E", "G#", "Bb", "C" } },
        { "C 9", { "E", "G", "Bb", "C", "D" } },       { "C 9", { "Bb", "C", "D", "E", "G" } },
        { "C maj9", { "E", "G", "B", "C", "D" } },     { "C maj9", { "D", "E", "G", "B", "C" } },
        { "C min9", { "Eb", "G", "Bb", "C", "D" } },   { "C min9", { "D", "Eb", "G", "Bb", "C" } },
        { "D 7 b9", { "F#", "A", "C", "D", "Eb" } },   { "D 7 b9", { "C", "D", "Eb", "F#", "A" } },
        { "C 11", { "E", "G", "Bb", "C", "D", "F" } }, { "C 11", { "Bb", "C", "D", "E", "F", "G" } },
        { "C min13", { "Bb", "C", "D", "Eb", "G", "A" } }, // no eleventh
        { "C maj add 9", { "E", "G", "C", "D" } },     { "C min add 9", { "Eb", "G", "C", "D" } },
        { "C dim", { "Eb", "Gb", "C" } },              { "C dim", { "Gb", "C", "Eb" } },
        { "A dim", { "C", "Eb", "A" } },               { "A dim", { "Eb", "A", "C" } },
        { "C sus2", { "D", "G", "C" } },
    });

    // A thirteenth leaves out its eleventh; the catalogue names that note set "9 13".
    expectNames ({ { "C 9 13", { "E", "G", "Bb", "C", "D", "A" } }, { "C 9 13", { "Bb", "C", "D", "E", "G", "A" } } });
}

TEST (ChordsDataReadings, EquallyGoodReadingsGoToTheRootNearestTheBass)
{
    // For Eb G A C, the root C is three semitones from the bass and A is six, so C min6 wins; for
    // G C F, F is two away and C five. Augmented and diminished seventh chords are symmetrical,
    // each note could be the root, and the bass itself is taken.
    expectNames ({
        { "C 6", { "C", "E", "G", "A" } },                 { "A min7", { "A", "C", "E", "G" } },
        { "C 6", { "E", "G", "A", "C" } },                 { "A min7", { "G", "A", "C", "E" } },
        { "C min6", { "C", "Eb", "G", "A" } },             { "A min7(b5)", { "A", "C", "Eb", "G" } },
        { "C min6", { "Eb", "G", "A", "C" } },             { "A min7(b5)", { "G", "A", "C", "Eb" } },
        { "C sus2", { "C", "D", "G" } },                   { "G sus4", { "G", "C", "D" } },
        { "F sus2", { "F", "G", "C" } },                   { "F sus2", { "G", "C", "F" } },
        { "E aug", { "E", "G#", "C" } },                   { "D#/Eb dim7", { "Eb", "Gb", "A", "C" } },
    });
}

TEST (ChordsDataReadings, TheCasesOnceNamedWrongly)
{
    // Literal MIDI numbers with the root above the bass, independent of how stackedFromBass()
    // spaces its notes.
    const std::pair<Midi, const char*> cases[] = {
        { { 64, 67, 70, 72 }, "C 7" },
        { { 67, 70, 72, 76 }, "C 7" },
        { { 63, 66, 72 }, "C dim" },
        { { 64, 67, 71, 72, 74 }, "C maj9" },
    };

    for (const auto& [midi, expected] : cases)
        EXPECT_EQ (describe (ChordsData::get().getActiveChordFromMidiNotes (midi)), expected) << midi.front();

    const auto inversion = ChordsData::get().getActiveChordFromMidiNotes ({ 64, 67, 70, 72 });
    // Without a scale the name is just root and type, with no mention that E is the lowest note.
    EXPECT_EQ (inversion->getNameInScale (nullptr, false), "C 7");
}

TEST (ChordsData, RecognitionAndLookupsAgreeAcrossThreads)
{
    // Worked out before the threads start, so the shared catalogue has already been obtained once
    // and the threads compare with a fixed result.
    const auto expectedName = ChordsData::get().getActiveChordFromMidiNotes ({ 60, 64, 67, 73, 78 })->getName (false);
    // Threads only count their failures here; the one expectation is made on the main thread after
    // all have finished.
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
    {
        // The loop variable t is captured by value because it changes while earlier threads run.
        // The two references stay valid because the threads are joined before the test ends.
        threads.emplace_back ([&mismatches, &expectedName, t]
        {
            for (int i = 0; i < 200; ++i)
            {
                const auto& catalogue = ChordsData::get();
                const auto recognised = catalogue.getActiveChordFromMidiNotes ({ 60, 64, 67, 73, 78 });
                const auto named = catalogue.getChordFromName (t % 2 == 0 ? "Db" : "D", "fifth");
                const auto copy = catalogue.getChordFromName ("Db maj7");

                // Each thread changes its own copy, which works only as long as lookups by name
                // never hand out the stored chord.
                copy->setOctave (i % 6);

                if (recognised->getName (false) != expectedName || named == nullptr || copy->getRoot()->getPitch() != 1)
                    ++mismatches;
            }
        });
    }

    // Needed before the count is read, and before the vector goes away: destroying a thread that
    // is still joinable ends the program.
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mismatches.load(), 0);
}
} // namespace
} // namespace Tonvia::MusicTheory
