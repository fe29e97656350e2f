/*
 * Exercises scales taken from the shared catalogues: their notes and spellings, the chords stacked
 * on them, the maps that lock playing to them, and the labels and modes derived from them. Scales
 * are fetched by name, or by root, parent scale and mode number, and are then questioned through
 * their getters. Chords come back as catalogue objects or as stacks with MIDI notes, and the two
 * are checked against each other. Several tests also sweep the whole scale catalogue for rules
 * that must hold beyond the hand-written cases.
 */
#include "MusicTheory/Scale.h"

#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"
#include "ScaleTestSupport.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
using namespace Testing;

// Reduces chords to names so that a failing comparison prints readable text. The pointers are
// dereferenced unchecked, so the list must not contain null.
std::vector<juce::String> chordNames (const std::vector<std::shared_ptr<Chord>>& chords)
{
    std::vector<juce::String> result;

    for (const auto& each : chords)
        result.push_back (each->getName (false));

    return result;
}

TEST (Scale, MajorScaleOnC)
{
    const auto cMajor = scale ("C Major scale");

    EXPECT_EQ (namesOf (cMajor->getNotes()), juce::StringArray ({ "C", "D", "E", "F", "G", "A", "B" }));
    EXPECT_EQ (cMajor->getType()->getDegrees(), (std::vector<juce::String> { "I", "II", "III", "IV", "V", "VI", "VII" }));
    EXPECT_EQ (cMajor->getPitchDegree (4), "III");
    // A pitch outside the scale has no degree and gives empty text; the formula number uses -1 for
    // the same case.
    EXPECT_EQ (cMajor->getPitchDegree (1), "");
    EXPECT_EQ (cMajor->getPitchFormulaNumber (1), -1);
    EXPECT_EQ (cMajor->getPitchFormulaNumber (11), 7);
    // Octave 3 starts at MIDI 60 here, and the list closes with the root an octave up, so seven
    // notes give eight pitches.
    EXPECT_EQ (cMajor->getPitches (3), (std::vector<int> { 60, 62, 64, 65, 67, 69, 71, 72 }));
    // Six semitones above the root; the note need not belong to the scale, and F#/Gb is not in C
    // major.
    EXPECT_EQ (cMajor->getTritoneNote(), note ("F#/Gb"));
    EXPECT_TRUE (cMajor->isHeptatonic());
    EXPECT_FALSE (cMajor->isMinor());
    EXPECT_EQ (cMajor->getName(), "C Major scale");
    EXPECT_EQ (cMajor->getScaleId(), ScaleId (note ("C")->getUuid(), cMajor->getType()->uuid));
}

TEST (Scale, ContainmentTakesPitchClassesOnly)
{
    const auto cMajor = scale ("C Major scale");

    // 12 is refused even by scales that contain C, so a caller holding a MIDI note has to fold it
    // to 0 to 11 first.
    for (const auto& each : ScalesData::get().getScales())
        EXPECT_FALSE (each->containsPitch (12)) << each->getName();

    EXPECT_TRUE (cMajor->containsPitch (0));
    EXPECT_FALSE (cMajor->containsPitch (-12));
    // Counting, unlike containsPitch, does fold MIDI notes: 60, 72, 64 and 127 count, with C
    // counted twice. 61 is outside the scale and -12 adds nothing.
    EXPECT_EQ (cMajor->getNbNoteInScale ({ 60, 72, 61, -12, 64, 127 }), 4);
    EXPECT_TRUE (cMajor->containsNotes (notes ({ "C", "E", "G" })));
    EXPECT_FALSE (cMajor->containsNotes (notes ({ "C", "D#/Eb" })));
    // An empty list counts as not contained, although "all of no notes" would logically be true.
    EXPECT_FALSE (cMajor->containsNotes ({}));
    EXPECT_TRUE (cMajor->containsChord (chord ("D", "min7")));
    // D major needs F#, which C major lacks, while D min7 is D, F, A, C and fits.
    EXPECT_FALSE (cMajor->containsChord (chord ("D", "maj")));
    EXPECT_FALSE (cMajor->containsChord (ChordsData::get().getRestChord()));
}

TEST (Scale, AccidentalRootsSpellWithFewerAccidentals)
{
    struct Case { const char* name; const char* rootName; const char* rootLetter; const char* alternative; };
    // Db major needs five flats against seven sharps for C#, so the flat name wins. F# minor needs
    // three sharps against nine flats, so there the sharp name wins.
    const Case cases[] {
        { "Db Major scale", "Db", "D", "C#" },
        { "C# Major scale", "Db", "D", "C#" },
        { "F#/Gb Major scale", "Gb", "G", "F#" },   // six each way: flats win the tie
        { "F#/Gb Minor scale", "F#", "F", "Gb" },
        { "D#/Eb Minor scale", "Eb", "E", "D#" },   // six each way again
        { "C Major scale", "C", "C", "C" },
    };

    for (const auto& c : cases)
    {
        const auto each = scale (c.name);
        EXPECT_EQ (each->getRootName(), c.rootName) << c.name;
        EXPECT_EQ (each->getRootLetter(), c.rootLetter) << c.name;
        EXPECT_EQ (each->getRootAlternativeName(), c.alternative) << c.name;
    }

    // Shared pointers are compared, so both spellings must lead to the same scale object.
    EXPECT_EQ (scale ("Db Major scale"), scale ("C#/Db Major scale"));
    EXPECT_EQ (scale ("Db Major scale")->getFlatName(), "Db Major scale");
    EXPECT_EQ (scale ("Db Major scale")->getSharpName(), "C# Major scale");
}

TEST (Scale, NamesSpelledInTheScale)
{
    const auto dbMajor = scale ("Db Major scale");

    // The letter picks the spelling of the whole scale. From C the letters run C, D, E and so on,
    // which turns pitch 5 into E# and pitch 0 into B#; from D the same pitches become F and C.
    EXPECT_EQ (dbMajor->getPitchNamesStartingFrom ("C"), (std::vector<juce::String> { "C#", "D#", "E#", "F#", "G#", "A#", "B#" }));
    EXPECT_EQ (dbMajor->getPitchNamesStartingFrom ("D"), (std::vector<juce::String> { "Db", "Eb", "F", "Gb", "Ab", "Bb", "C" }));
    // H is no note letter, and the answer is an empty list.
    EXPECT_TRUE (dbMajor->getPitchNamesStartingFrom ("H").empty());

    struct Case { const char* scaleName; int pitch; const char* name; };
    // Pitch 2 is not in Db major and gives empty text. In F#/Gb Major pitch 11 must be Cb, because
    // the letter B is already taken by Bb.
    const Case pitchNames[] {
        { "Db Major scale", 5, "F" },
        { "Db Major scale", 1, "Db" },
        { "Db Major scale", 2, "" },
        { "F#/Gb Minor scale", 9, "A" },
        { "F#/Gb Minor scale", 8, "G#" },
        { "F#/Gb Major scale", 11, "Cb" },
    };

    for (const auto& c : pitchNames)
        EXPECT_EQ (scale (c.scaleName)->getPitchName (c.pitch), c.name) << c.scaleName << " " << c.pitch;

    struct NoteCase { const char* scaleName; const char* noteName; const char* spelled; };
    const NoteCase noteNames[] {
        { "Db Major scale", "Db", "Db" },
        { "Db Major scale", "F#/Gb", "Gb" },
        { "F#/Gb Major scale", "B", "Cb" },
    };

    for (const auto& c : noteNames)
        EXPECT_EQ (scale (c.scaleName)->getNoteNameInScale (note (c.noteName)), c.spelled) << c.scaleName << " " << c.noteName;
}

TEST (Scale, NotesOutsideTheScaleAreSpelledAsDegreesOfTheKey)
{
    // Lowered degrees take flats in every key, raised ones sharps; double flats and sharps give way.
    const struct
    {
        const char* scaleName;
        std::vector<std::pair<int, const char*>> spelled;
    } keys[] = {
        { "C Major scale", { { 1, "Db" }, { 3, "Eb" }, { 6, "F#" }, { 8, "Ab" }, { 10, "Bb" } } },
        { "D#/Eb Major scale", { { 1, "Db" }, { 4, "Fb" }, { 6, "Gb" }, { 9, "A" }, { 11, "Cb" } } },
        { "F Major scale", { { 1, "Db" }, { 3, "Eb" }, { 6, "Gb" }, { 8, "Ab" }, { 11, "B" } } },
        { "G Major scale", { { 1, "C#" }, { 3, "Eb" }, { 5, "F" }, { 8, "Ab" }, { 10, "Bb" } } },
        { "C#/Db Major scale", { { 2, "D" }, { 4, "Fb" }, { 7, "G" }, { 9, "A" }, { 11, "Cb" } } },
        { "A Minor scale", { { 1, "C#" }, { 3, "D#" }, { 6, "F#" }, { 8, "G#" }, { 10, "Bb" } } },
        { "F#/Gb Minor scale", { { 0, "C" }, { 3, "D#" }, { 5, "E#" }, { 7, "G" }, { 10, "A#" } } },
    };

    // In C major pitch 6 is the raised fourth, F#, while 1, 3, 8 and 10 are lowered degrees with
    // flats. In C#/Db Major pitch 2 would be the lowered second, Ebb, and gives way to D; pitch 4
    // needs just one flat and stays Fb.
    for (const auto& key : keys)
        for (const auto& [pitch, spelled] : key.spelled)
            EXPECT_EQ (scale (key.scaleName)->getNoteNameInScale (NotesData::get().getNoteFromPitch (pitch)), spelled)
                << key.scaleName << " " << pitch;
}

TEST (Scale, BluesHexatonicRepeatsAndLacksDegrees)
{
    const auto blues = mode ("C", "major blues hexatonic", 1);
    // The mode lookup can come back null, and everything below dereferences the result.
    ASSERT_NE (blues, nullptr);

    EXPECT_EQ (namesOf (blues->getNotes()), juce::StringArray ({ "C", "D", "D#/Eb", "E", "G", "A" }));
    // D#/Eb and E share degree III. Going from degree to note gives E, yet both pitches report
    // III, so the two directions are not inverse.
    EXPECT_EQ (blues->getNoteAtDegree ("III"), note ("E"));
    EXPECT_EQ (blues->getPitchDegree (3), "III");
    EXPECT_FALSE (blues->containsDegree ("IV"));
    EXPECT_EQ (blues->getNoteAtDegree ("IV"), nullptr);
    // The minor third is enough to count as minor, even though the major third E is in the scale
    // too.
    EXPECT_TRUE (blues->isMinor());

    const auto diatonic = blues->getDiatonicChords (3);
    // Six roots yield only two chords: roots whose stack makes no chord are left out, so an index
    // in this list is not a scale position.
    EXPECT_EQ (chordNames (diatonic), (std::vector<juce::String> { "C maj", "A min" }));
    EXPECT_EQ (diatonic[1]->getMidiNotes(), (std::vector<int> { 69, 72, 76 }));
}

TEST (Scale, DiatonicChordsStackThirds)
{
    const auto cMajor = scale ("C Major scale");
    const auto triads = cMajor->getDiatonicChords (3);

    EXPECT_EQ (chordNames (triads), (std::vector<juce::String> { "C maj", "D min", "E min", "F maj", "G maj", "A min", "B dim" }));
    // The stack climbs past the octave: B is 71, and D and F follow as 74 and 77 instead of
    // dropping to 62 and 65.
    EXPECT_EQ (triads[6]->getMidiNotes(), (std::vector<int> { 71, 74, 77 }));

    // The arguments are root, number of notes and octave. With C at 60, G starts on 67, and taking
    // every second scale note gives 71, 74 and 77.
    const auto [stackNotes, midiNotes] = cMajor->getDiatonicChordNotesAndMidiNotes (note ("G"), 4, 3);
    EXPECT_EQ (namesOf (stackNotes), juce::StringArray ({ "G", "B", "D", "F" }));
    EXPECT_EQ (midiNotes, (std::vector<int> { 67, 71, 74, 77 }));
    // A root outside the scale gives empty lists, not an error.
    EXPECT_TRUE (cMajor->getDiatonicChordNotesAndMidiNotes (note ("C#/Db"), 3, 3).first.empty());
    EXPECT_EQ (cMajor->getChordForNNotes (note ("G"), 4, 3)->getName (false), "G 7");

    // Notes below the root sound an octave higher, so the chords climb from the root.
    const auto aMinor = scale ("A Minor scale");
    const auto minorTriads = aMinor->getDiatonicChords (3);
    ASSERT_EQ (minorTriads.size(), 7u);
    EXPECT_EQ (minorTriads[0]->getMidiNotes(), (std::vector<int> { 69, 72, 76 }));
    // C lies below the root A within the octave, so its chord starts on 72 and not on 60.
    EXPECT_EQ (minorTriads[2]->getMidiNotes(), (std::vector<int> { 72, 76, 79 }));

    // With the flag true, chords on notes below the root are raised an octave, so the third chord
    // starts on 72. With false the same chord starts on 60, as the last check of this test shows.
    const auto sevenths = aMinor->getDiatonicChordsForNNotes (4, true, 3);
    ASSERT_EQ (sevenths.size(), 7u);
    EXPECT_EQ (sevenths[0]->getMidiNotes(), (std::vector<int> { 69, 72, 76, 79 }));
    EXPECT_EQ (sevenths[1]->getMidiNotes(), (std::vector<int> { 71, 74, 77, 81 }));
    EXPECT_EQ (sevenths[2]->getMidiNotes(), (std::vector<int> { 72, 76, 79, 83 }));
    EXPECT_EQ (aMinor->getDiatonicChordsForNNotes (4, false, 3)[2]->getMidiNotes(), (std::vector<int> { 60, 64, 67, 71 }));
}

TEST (Scale, NoStackGivesNoChord)
{
    const auto cMajor = scale ("C Major scale");

    // An empty stack must not hand out (and let callers move) the shared rest chord.
    EXPECT_EQ (cMajor->getChordForNNotes (note ("C"), 0, 3), nullptr);
    EXPECT_TRUE (cMajor->getDiatonicChordsForNNotes (0, true, 3).empty());
    // A root outside the scale and a null root both give null, so callers have to test the result
    // before using it.
    EXPECT_EQ (cMajor->getChordForNNotes (note ("C#/Db"), 3, 3), nullptr);
    EXPECT_EQ (cMajor->getChordForNNotes (nullptr, 3, 3), nullptr);
}

// Recognition voices every stacked chord on exactly the stacked notes, so no scale ever needs the re-voicing
// that is logged.
TEST (Scale, RecognisedDiatonicChordsSoundTheStack)
{
    // Collects what is logged during the sweep; an empty list at the end means that no chord had
    // to be re-voiced.
    struct CapturingLogger : juce::Logger
    {
        void logMessage (const juce::String& message) override { lines.add (message); }
        juce::StringArray lines;
    } logger;

    // JUCE keeps this as a plain pointer and does not take ownership. The logger is a local
    // object, so it must be unset before the test returns.
    juce::Logger::setCurrentLogger (&logger);

    for (const auto& each : ScalesData::get().getScales())
        for (const auto& root : each->getNotes())
            for (const int count : { 3, 4, 5 })
            {
                // Some stacks are no known chord and give null; they are passed over, not counted
                // as failures.
                if (const auto stacked = each->getChordForNNotes (root, count, 2))
                {
                    // EXPECT and not ASSERT: a fatal failure would return from the test before the
                    // logger is unset.
                    EXPECT_EQ (stacked->getMidiNotes(), each->getDiatonicChordNotesAndMidiNotes (root, count, 2).second);
                }
            }

    juce::Logger::setCurrentLogger (nullptr);
    EXPECT_TRUE (logger.lines.isEmpty()) << logger.lines.joinIntoString ("\n");
}

TEST (Scale, LockedToScaleOffsets)
{
    struct Case { std::shared_ptr<Scale> scale; std::map<int, int> offsets; };
    // The offset leads to a nearby scale note. In the second scale, which holds pitches 0, 2, 4, 7
    // and 9, pitch 6 moves up to 7 since 4 is two steps away, and 11 moves up to 12, which is C
    // again. A tie can go either way: in C major 6 falls to F but 3 rises to E.
    const Case cases[] {
        { scale ("C Major scale"), { { 1, -1 }, { 3, 1 }, { 6, -1 }, { 8, -1 }, { 10, 1 } } },
        { mode ("A", "major pentatonic", 5), { { 1, -1 }, { 3, -1 }, { 5, -1 }, { 6, 1 }, { 8, -1 }, { 10, -1 }, { 11, 1 } } },
        { mode ("C", "whole", 1), { { 1, -1 }, { 3, -1 }, { 5, 1 }, { 7, -1 }, { 9, -1 }, { 11, -1 } } },
    };

    for (const auto& c : cases)
    {
        ASSERT_NE (c.scale, nullptr);
        const auto& offsets = c.scale->getLockedToScaleNotesPitchOffsetMap();

        for (int pitch = 0; pitch < 12; ++pitch)
        {
            // Scale notes must not move, so their offset is 0 and the table lists just the others.
            // Calling at throws if a pitch was forgotten there.
            const auto expected = c.scale->containsPitch (pitch) ? 0 : c.offsets.at (pitch);
            EXPECT_EQ (offsets[static_cast<size_t> (pitch)], expected) << c.scale->getName() << " " << pitch;
        }
    }

    // The second remainder lifts negative sums: 0 with offset -1 gives 11.
    const auto pitchClass = [] (int pitch) { return (pitch % 12 + 12) % 12; };

    for (const auto& each : ScalesData::get().getScales())
        for (int pitch = 0; pitch < 12; ++pitch)
        {
            const auto offset = each->getLockedToScaleNotesPitchOffsetMap()[static_cast<size_t> (pitch)];
            EXPECT_TRUE (offset >= -2 && offset <= 2) << each->getName() << " " << pitch;

            // Looks for a scale note within two semitones either side. The range is shifted up by
            // 12 to stay positive, so pitch 0 is tested as 10 to 14. Where the scale has a wider
            // gap, only the limit of two semitones is checked.
            if (each->getNbNoteInScale ({ pitch + 10, pitch + 11, pitch + 12, pitch + 13, pitch + 14 }) > 0)
            {
                EXPECT_TRUE (each->containsPitch (pitchClass (pitch + offset))) << each->getName() << " " << pitch;
            }
        }
}

TEST (Scale, LockedToWhiteKeys)
{
    const auto& dMajor = scale ("D Major scale")->getLockedToWhiteNotesOnlyPitchOffsetMap();
    // One entry for each MIDI note, holding the pitch to play, or -1 for silence.
    EXPECT_EQ (dMajor.size(), 128u);
    // White keys take the scale notes in order from C: key 60 plays D, and the seventh white key,
    // 71, plays C# at 73. The black key 61 is silent.
    EXPECT_EQ (dMajor.at (60), 62);
    EXPECT_EQ (dMajor.at (71), 73);
    EXPECT_EQ (dMajor.at (61), -1);
    EXPECT_EQ (dMajor.at (120), 122);
    EXPECT_EQ (dMajor.at (127), -1);  // 127 + 1 leaves the MIDI range

    for (const char* root : { "C", "B" })
    {
        const auto pentatonic = mode (root, "major pentatonic", 1);
        ASSERT_NE (pentatonic, nullptr);
        const auto& map = pentatonic->getLockedToWhiteNotesOnlyPitchOffsetMap();

        // Ten octaves reach key 119. An eleventh would ask for key 131, past the 128 entries, and
        // at would throw.
        for (size_t octave = 0; octave < 10; ++octave)
        {
            // Five notes fill C, D, E, G and A, so F and B, at 5 and 11, stay silent whatever the
            // root.
            EXPECT_EQ (map.at (octave * 12 + 5), -1) << root;
            EXPECT_EQ (map.at (octave * 12 + 11), -1) << root;
        }
    }

    // The lowest octave stays silent unless the picked note lies below the root and so moves up an octave.
    const auto& cPentatonic = mode ("C", "major pentatonic", 1)->getLockedToWhiteNotesOnlyPitchOffsetMap();
    const auto& bPentatonic = mode ("B", "major pentatonic", 1)->getLockedToWhiteNotesOnlyPitchOffsetMap();

    for (size_t midiNote = 0; midiNote < 12; ++midiNote)
        EXPECT_EQ (cPentatonic.at (midiNote), -1) << midiNote;

    // Key 0 would play the root B itself, which is not below the root, so it is silent. Key 2
    // takes C#, which is 1 and moves up to 13; five octaves higher the same key, 62, gives 73.
    EXPECT_EQ (bPentatonic.at (0), -1);
    EXPECT_EQ (bPentatonic.at (2), 13);
    EXPECT_EQ (bPentatonic.at (62), 73);

    // Six-note scales play their notes on the white keys in order, B stays silent.
    const auto& blues = mode ("C", "major blues hexatonic", 1)->getLockedToWhiteNotesOnlyPitchOffsetMap();
    // With six notes the F key is used too: the scale runs C, D, D#/Eb, E, G, A, so key 64 plays
    // 63 and key 65 plays 64.
    const std::pair<size_t, int> bluesKeys[] { { 60, 60 }, { 62, 62 }, { 64, 63 }, { 65, 64 }, { 67, 67 }, { 69, 69 }, { 71, -1 } };

    for (const auto& [key, played] : bluesKeys)
        EXPECT_EQ (blues.at (key), played) << key;
}

TEST (Scale, DegreeLabelOfAChord)
{
    const auto cMajor = scale ("C Major scale");

    struct Case { std::shared_ptr<Chord> chord; const char* text; };
    // The text is the numeral, a space and the chord suffix. The space stays when the suffix is
    // empty, as in "I ", and is all that remains when the chord's root has no degree in the scale.
    const Case cases[] {
        { chord ("D", "min7"), "ii 7" },
        { chord ("G", "7"), "V 7" },
        { chord ("C", "maj"), "I " },
        { chord ("B", "dim"), "vii o" },
        { chord ("C#/Db", "maj"), " " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (cMajor->getDegreeForChord (c.chord).getText(), c.text);

    const auto label = cMajor->getDegreeForChord (chord ("D", "min7"));
    ASSERT_EQ (label.getNumAttributes(), 2);
    // The first range covers the numeral with its space, the three characters "ii ", and the
    // suffix after it is set smaller.
    EXPECT_EQ (label.getAttribute (0).range, juce::Range<int> (0, 3));
    EXPECT_FLOAT_EQ (label.getAttribute (0).font.getHeight(), 12.0f);
    EXPECT_EQ (label.getAttribute (0).font.getTypefaceName(), "Inter");
    EXPECT_FLOAT_EQ (label.getAttribute (1).font.getHeight(), 7.0f);
    // A null chord gives fully empty text, without the space that an out-of-scale chord leaves.
    EXPECT_EQ (cMajor->getDegreeForChord (nullptr).getText(), "");
}

TEST (Scale, ANumeralIsLowerCaseExactlyWhenTheChordHasAMinorThird)
{
    const auto gLydian = scale ("G Lydian mode");

    struct Case { const char* root; const char* type; const char* text; };
    // Judged in G Lydian whether or not the chord belongs to it: the third alone decides the case.
    const Case cases[] {
        { "G", "maj7", "I 7" },       { "G", "min7", "i 7" },   { "G", "min6", "i 6" },   { "G", "min9", "i 9" },
        { "G", "min7(b5)", "i 7(b5)" }, { "G", "dim", "i o" },    { "G", "dim7", "i o7" },  { "G", "min maj7", "i 7" },
        { "G", "7", "I 7" },          { "G", "sus4", "I sus4" }, { "G", "5", "I 5" },      { "A", "min", "ii " },
        { "A", "7", "II 7" },
    };

    // Chords without a third, sus4 and 5, keep the upper case. The suffix does not tell the
    // sevenths apart: maj7 and 7 both read "I 7", min7 and min maj7 both "i 7". A min contains C,
    // which G Lydian lacks, and still reads "ii ".
    for (const auto& [root, type, text] : cases)
        EXPECT_EQ (gLydian->getDegreeForChord (chord (root, type)).getText(), text) << root << " " << type;
}

TEST (Scale, NextModeKeepsTheRoot)
{
    EXPECT_EQ (scale ("C Major scale")->getNextMode(), scale ("C Dorian mode"));
    // The last mode leads back to the first on the same root, so repeated calls circle through the
    // family.
    EXPECT_EQ (scale ("C Locrian mode")->getNextMode(), scale ("C Major scale"));
    EXPECT_EQ (scale ("C#/Db Minor scale")->getNextMode(), scale ("Db Locrian mode"));

    const auto ryo = ScalesData::get().getScaleFamilyFromScaleParentScaleName ("ryo");
    // The family has three entries, used below as modes 1, 3 and 4. Mode 1 has no successor and
    // gives null, while mode 3 returns to mode 1 and does not go on to 4.
    ASSERT_EQ (ryo.size(), 3u);
    EXPECT_EQ (mode ("C", "ryo", 1)->getNextMode(), nullptr);
    EXPECT_EQ (mode ("C", "ryo", 3)->getNextMode(), mode ("C", "ryo", 1));
    EXPECT_EQ (mode ("C", "ryo", 4)->getNextMode(), nullptr);
    // The whole-tone scale on D is its own successor, so a caller stepping through modes must not
    // wait for a different scale.
    EXPECT_EQ (mode ("D", "whole", 1)->getNextMode(), mode ("D", "whole", 1));
}

TEST (Scale, ChordCacheHoldsTheInScaleCatalogueChords)
{
    const auto cMajor = scale ("C Major scale");
    const auto onC = cMajor->getChordsForNote (note ("C"));

    ASSERT_FALSE (onC.empty());
    // Asking again must give the same chord objects in the same order, as the vectors compare
    // shared pointers.
    EXPECT_EQ (onC, cMajor->getChordsForNote (note ("C")));
    EXPECT_TRUE (cMajor->getChordsForNote (note ("C#/Db")).empty());
    EXPECT_TRUE (cMajor->getChordsForNote (nullptr).empty());

    // Counts the matching catalogue chords independently of the cache. Equal sizes rule out
    // missing chords, and the loop further down rules out chords that do not belong.
    size_t inScaleOnC = 0;

    for (const auto& catalogueChord : ChordsData::get().getChords (note ("C")))
        inScaleOnC += cMajor->containsChord (catalogueChord) ? 1u : 0u;

    EXPECT_EQ (onC.size(), inScaleOnC);

    for (const auto& cached : onC)
    {
        EXPECT_TRUE (cMajor->containsChord (cached));
        EXPECT_EQ (cached->getRoot(), note ("C"));
    }

    // The cached chords are the catalogue's own, ready to sound and to name.
    EXPECT_EQ (onC.front(), ChordsData::get().getChords (note ("C")).front());
    EXPECT_EQ (onC.front()->getName (false), "C maj");
    EXPECT_EQ (onC.front()->getMidiNotes(), (std::vector<int> { 60, 64, 67 }));
}
} // namespace
} // namespace Tonvia::MusicTheory
