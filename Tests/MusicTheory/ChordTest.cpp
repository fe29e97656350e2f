/*
 * Builds chords from a root and type, from a voicing alone or from a scale and a voicing, and
 * checks what they sound and how they are named. The voicing, octave and inversion together give
 * the MIDI notes, and the setters work these out again. The stored root and type belong to the
 * construction, while the name follows the sounding notes. Notes, types and scales come from
 * shared catalogues, so many checks compare pointers.
 */
#include "MusicTheory/Chord.h"

#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tonvia::MusicTheory
{
namespace
{
using Midi = std::vector<int>;

// The tests compare this pointer with the ones held by chords, which works only because the
// catalogue hands out the same Note object for a name each time.
std::shared_ptr<Note> noteNamed (const juce::String& name)
{
    return NotesData::get().getNoteFromName (name);
}

std::shared_ptr<Chord> chordOf (const juce::String& root, const juce::String& type, int octave = 3, int inversion = 0)
{
    return std::make_shared<Chord> (noteNamed (root), ChordTypeData::get().getChordTypeFromName (type), octave, inversion);
}

// The last two parameters stand in the opposite order to those of the Voicing constructor: here
// transposition comes before rootOffset. Swapping them compiles without a warning, as both are
// int.
std::shared_ptr<Voicing> voicingOf (Midi intervals, const juce::String& kind = "user", int transposition = 0, int rootOffset = 0)
{
    return std::make_shared<Voicing> (std::move (intervals), kind, rootOffset, transposition);
}

std::shared_ptr<Scale> scaleNamed (const juce::String& name)
{
    return ScalesData::get().getScaleFromName (name);
}

TEST (Voicing, OnlyLibraryKindsAreAbsolute)
{
    for (const auto* kind : { "song", "artist", "user", "voicing", "community" })
        EXPECT_TRUE (voicingOf ({}, kind)->hasAbsoluteKind()) << kind;

    for (const auto* kind : { "chord", "named", "rest", "detection", "userChordSet", "bright", "dark", "neutral", "" })
        EXPECT_FALSE (voicingOf ({}, kind)->hasAbsoluteKind()) << kind;
}

// Each step up lifts the lowest note by an octave, so 60 64 67 becomes 64 67 72. Each step down
// lowers the highest note, so 67 becomes 55. Three steps move a triad by a whole octave.
TEST (Chord, InversionsOfAChordType)
{
    const std::pair<int, Midi> cases[] = {
        { 0, { 60, 64, 67 } }, { 1, { 64, 67, 72 } },  { 2, { 67, 72, 76 } },  { 3, { 72, 76, 79 } },
        { -1, { 55, 60, 64 } }, { -2, { 52, 55, 60 } }, { -3, { 48, 52, 55 } }, { 6, { 84, 88, 91 } },
    };

    for (const auto& [inversion, midi] : cases)
    {
        const auto chord = chordOf ("C", "maj", 3, inversion);
        EXPECT_EQ (chord->getMidiNotes(), midi) << inversion;
        EXPECT_EQ (chord->getInversionIdx(), inversion);

        // Inverting an existing chord must give the same notes as building it inverted, so the
        // setter starts from the voicing and not from notes already inverted.
        const auto moved = chordOf ("C", "maj");
        moved->setInversionIdx (inversion);
        EXPECT_EQ (moved->getMidiNotes(), midi) << inversion;
    }
}

TEST (Chord, ChordTypeOnARootListsOneNotePerFormulaItem)
{
    const auto chord = chordOf ("D", "13");
    const auto& voicing = *chord->getVoicing();

    EXPECT_EQ (chord->getRoot(), noteNamed ("D"));
    EXPECT_EQ (chord->getChordType()->name, "13");
    ASSERT_EQ (chord->getNotes().size(), 7u);
    // Index 4 is the ninth. It lies 14 semitones above D, so it sounds at 62 + 14 = 76, an E.
    EXPECT_EQ (chord->getNotes()[4], noteNamed ("E"));
    EXPECT_EQ (chord->getVoicingNotes(), chord->getNotes());
    EXPECT_EQ (voicing.kind, "chord");
    EXPECT_EQ (voicing.rootOffset, 2);
    // The intervals are counted from the root and begin with 0. The pitch of D is kept apart in
    // rootOffset, so MIDI 62 is 60 + 2 + 0.
    EXPECT_EQ (voicing.intervals, (Midi { 0, 4, 7, 10, 14, 17, 21 }));
    EXPECT_EQ (chord->getMidiNotes(), (Midi { 62, 66, 69, 72, 76, 79, 83 }));
}

TEST (Chord, OctaveMovesTheMidiNotesOnly)
{
    const auto chord = chordOf ("F", "maj", 2);
    EXPECT_EQ (chord->getMidiNotes(), (Midi { 53, 57, 60 }));
    // Asking for another octave calculates a separate list and leaves the chord at octave 2. F has
    // pitch 5, so octave 2 starts at 48 + 5 = 53 and octave 5 at 84 + 5 = 89.
    EXPECT_EQ (chord->getMidiNotesAtOctave (5), (Midi { 89, 93, 96 }));
    EXPECT_EQ (chord->getOctave(), 2);

    const auto notes = chord->getNotes();
    chord->setOctave (4);

    EXPECT_EQ (chord->getMidiNotes(), (Midi { 77, 81, 84 }));
    EXPECT_EQ (chord->getNotes(), notes);
    EXPECT_EQ (chord->getName (false), "F maj");
}

TEST (Chord, LibraryVoicingsSoundFromTheReferenceC)
{
    const struct
    {
        // Whole octaves are dropped from the transposition: 15 acts as 3 and moves 36 to 39, while
        // -3 moves it to 33.
        int transposition;
        int inversion;
        Midi expected;
    } cases[] = {
        { 0, 0, { 36, 52, 55, 60 } },
        { 0, 1, { 52, 55, 60, 72 } }, // the lifted lowest value collides with the 0 and moves up an octave
        { -3, 0, { 33, 49, 52, 57 } },
        { 15, 0, { 39, 55, 58, 63 } },
        { 0, 4, { 48, 64, 67, 72 } },
        { 0, -4, { 24, 40, 43, 48 } },
    };

    for (const auto& each : cases)
    {
        const Chord chord (voicingOf ({ -24, -8, -5, 0 }, "song", each.transposition), 3, each.inversion);
        EXPECT_EQ (chord.getMidiNotes(), each.expected) << each.transposition << " " << each.inversion;
    }
}

TEST (Chord, VoicingChordsTakeTheCatalogueChordOrANameFromTheirNotes)
{
    const struct
    {
        Midi intervals;
        const char* root;
        // Type and name are checked apart because they can differ: { 0, 12 } has the type unison
        // but is shown as C octave.
        const char* type;
        const char* name;
    } cases[] = {
        { { 0, 4, 7 }, "C", "maj", "C maj" },
        { { 7, 12, 16 }, "C", "maj", "C maj" }, // three notes compete only as three-note types
        { { 0, 7 }, "C", "5", "C 5" },
        { { 0, 6 }, "C", "tritone", "C tritone" },
        { { -12, 0, 6 }, "C", "octave", "C tritone" }, // the two lowest MIDI notes name the voicing
        { { 0 }, "C", "unison", "C Unison" },
        { { 0, 12 }, "C", "unison", "C octave" },
    };

    for (const auto& each : cases)
    {
        const Chord chord (voicingOf (each.intervals));

        ASSERT_NE (chord.getChordType(), nullptr) << each.name;
        EXPECT_EQ (chord.getRoot(), noteNamed (each.root)) << each.name;
        EXPECT_EQ (chord.getChordType()->name, each.type) << each.name;
        EXPECT_EQ (chord.getName (false), each.name);
    }
}

TEST (Chord, AVoicingWithoutNotesIsAnEmptyChord)
{
    // An inversion normally moves the first or last note. With no notes there is none to move, so
    // both directions must pass over the empty list.
    for (const auto inversion : { 0, 1, -2 })
    {
        const Chord chord (voicingOf ({}), 3, inversion);

        EXPECT_TRUE (chord.getNotes().empty());
        EXPECT_TRUE (chord.getMidiNotes().empty());
        EXPECT_EQ (chord.getRoot(), nullptr);
        EXPECT_EQ (chord.getChordType(), nullptr);
        EXPECT_EQ (chord.getName (true), "Rest");
    }
}

TEST (Chord, SetVoicingKeepsRootTypeAndNotesWhileTheNameFollowsTheSound)
{
    const auto chord = chordOf ("C", "maj");
    // The values 9, 12 and 16 sound A C E at 69, 72 and 76. The name therefore changes to A min
    // while root and type still say C and maj, so the name cannot be put together from those two
    // getters.
    chord->setVoicing (voicingOf ({ 9, 12, 16 }, "song"));

    EXPECT_EQ (chord->getMidiNotes(), (Midi { 69, 72, 76 }));
    EXPECT_EQ (chord->getIntervals(), (Midi { 9, 12, 16 }));
    EXPECT_EQ (chord->getRoot(), noteNamed ("C"));
    EXPECT_EQ (chord->getChordType()->name, "maj");
    EXPECT_EQ (chord->getNotes().size(), 3u);
    EXPECT_EQ (chord->getName (false), "A min");
}

TEST (Chord, ChordVoicingsSoundAroundTheRootOnEveryRoot)
{
    // At octave 3 the root sounds in the octave from MIDI 60 (C4); the voicing adds notes around it.
    const struct
    {
        const char* root;
        Midi intervals;
        Midi midi;
    } cases[] = {
        { "D", { 0, 4, 7 }, { 62, 66, 69 } },                // D4 F#4 A4
        { "D", { 4, 7, 12 }, { 66, 69, 74 } },               // first inversion up to D5
        { "D", { -5, 0, 4 }, { 57, 62, 66 } },               // the fifth below: A3 D4 F#4
        { "C", { -12, 0, 4, 7 }, { 48, 60, 64, 67 } },       // the root doubled an octave below
        { "D", { -12, 0, 4, 7 }, { 50, 62, 66, 69 } },       // D3 D4 F#4 A4
        { "F#/Gb", { -12, 0, 4, 7 }, { 54, 66, 70, 73 } },   // F#3 F#4 A#4 C#5
        { "B", { -12, 0, 4, 7 }, { 59, 71, 75, 78 } },       // B3 B4 D#5 F#5
        { "A", { -24, 0, 4, 7 }, { 45, 69, 73, 76 } },       // A2 A4 C#5 E5
        { "G", { -5, 0, 4 }, { 62, 67, 71 } },               // the fifth below G4: D4 G4 B4
        { "G", { 7, 12, 16 }, { 74, 79, 83 } },              // fifth, octave and tenth above G4
        { "C", { 7, 12, 16 }, { 67, 72, 76 } },              // the same above C4
    };

    for (const auto& each : cases)
    {
        const auto chord = chordOf (each.root, "maj");
        const auto rootPitch = noteNamed (each.root)->getPitch();
        // The root's pitch is passed as rootOffset and is added to every interval. G has pitch 7,
        // so { -5, 0, 4 } sounds at 60 + 7 - 5 = 62, then 67 and 71.
        chord->setVoicing (voicingOf (each.intervals, "chord", 0, rootPitch));
        EXPECT_EQ (chord->getMidiNotes(), each.midi) << each.root << " from " << each.intervals.front();
        EXPECT_EQ (chord->getName (false), juce::String (each.root) + " maj");
    }
}

TEST (Chord, OctavesAndInversionsAreClampedToWhereMidiNotesCanSound)
{
    const auto chord = chordOf ("C", "maj");

    // Octave 3 begins at MIDI 60, so the top octave, which begins at 120, is 8 and the bottom one,
    // at 0, is -2. The extreme int values would overflow when multiplied by 12 if they were not
    // clamped first.
    chord->setOctave (std::numeric_limits<int>::max());
    EXPECT_EQ (chord->getOctave(), Chord::highestOctave);
    EXPECT_EQ (chord->getMidiNotes(), (Midi { 120, 124, 127 })); // C9 E9 G9, the top of MIDI

    chord->setOctave (std::numeric_limits<int>::min());
    EXPECT_EQ (chord->getOctave(), Chord::lowestOctave);
    EXPECT_EQ (chord->getMidiNotes(), (Midi { 0, 4, 7 }));
    // The octave passed here is clamped as well, even though it is not stored.
    EXPECT_EQ (chord->getMidiNotesAtOctave (std::numeric_limits<int>::max()), (Midi { 120, 124, 127 }));

    // These two are built right at the limits and serve as the expected notes for the setter calls
    // below, which go far beyond them.
    const auto deepest = chordOf ("C", "maj", 3, -Chord::maximumInversion);
    const auto highest = chordOf ("C", "maj", 3, Chord::maximumInversion);
    EXPECT_EQ (chordOf ("C", "maj", std::numeric_limits<int>::min(), 0)->getOctave(), Chord::lowestOctave);

    chord->setOctave (3);
    chord->setInversionIdx (std::numeric_limits<int>::max());
    EXPECT_EQ (chord->getInversionIdx(), Chord::maximumInversion);
    EXPECT_EQ (chord->getMidiNotes(), highest->getMidiNotes());

    chord->setInversionIdx (std::numeric_limits<int>::min());
    EXPECT_EQ (chord->getInversionIdx(), -Chord::maximumInversion);
    EXPECT_EQ (chord->getMidiNotes(), deepest->getMidiNotes());

    // A twelve-note voicing still reaches from the bottom to the top of MIDI within the clamp.
    const auto cluster = std::make_shared<Chord> (voicingOf ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }), Chord::lowestOctave,
                                                  Chord::maximumInversion);
    // One inversion lifts the lowest of twelve adjacent notes above the other eleven, so the
    // bottom rises by a single semitone. Going from 0 to 127 takes 127 steps, and maximumInversion
    // must not be smaller than that.
    EXPECT_GE (cluster->getMidiNotes().front(), 127);
}

TEST (Chord, CopiesShareTheVoicingAndOnlyTheFullCopyCarriesMidiNotes)
{
    const auto original = chordOf ("G", "min7", 3, 1);
    // Copying from a reference leaves the MIDI notes empty, whereas the constructor that takes a
    // shared pointer copies them. Both copies hold the same voicing object as the original.
    const Chord plain (*original);
    const Chord full (original);

    EXPECT_TRUE (plain.getMidiNotes().empty());
    EXPECT_EQ (full.getMidiNotes(), original->getMidiNotes());
    EXPECT_EQ (plain.getVoicing(), original->getVoicing());
    EXPECT_EQ (full.getVoicing(), original->getVoicing());
    EXPECT_EQ (plain.getInversionIdx(), 1);

    auto moved = plain;
    // The octave is already 3, yet the call has to work out the MIDI notes. A shortcut for an
    // unchanged octave would leave this copy silent.
    moved.setOctave (3);
    EXPECT_EQ (moved.getMidiNotes(), original->getMidiNotes());
}

TEST (Chord, NamesDescribeWhatSounds)
{
    const auto cMajor = scaleNamed ("C Major scale");
    const auto firstInversion = chordOf ("C", "maj", 3, 1);

    EXPECT_EQ (firstInversion->getName (false), "C maj");
    EXPECT_EQ (firstInversion->getName (true), "C maj"); // the bass is shown only in a scale
    // The lowest note is 64, an E, which differs from the root and is added after the slash. In
    // root position the bass is the root and nothing is added.
    EXPECT_EQ (firstInversion->getNameInScale (cMajor, true), "C maj / E");
    EXPECT_EQ (firstInversion->getNameInScale (cMajor, false), "C maj");
    EXPECT_EQ (chordOf ("C", "maj")->getNameInScale (cMajor, true), "C maj");
    EXPECT_EQ (chordOf ("F#/Gb", "min7")->getName (false), "F#/Gb min7");
    EXPECT_EQ (chordOf ("C", "maj")->getNameInScaleForChord (nullptr, false, nullptr), "Rest");
    EXPECT_EQ (ChordsData::get().getRestChord()->getName (true), "Rest");
}

TEST (Chord, PitchNameFollowsTheScaleSpelling)
{
    const auto cSharpMinor = chordOf ("C#/Db", "min");

    EXPECT_EQ (cSharpMinor->getPitchName (nullptr), "C#/Db");
    // Pitch 1 is stored under both spellings, and the scale picks one of them. Without a scale the
    // double name is kept.
    EXPECT_EQ (cSharpMinor->getPitchName (scaleNamed ("Db Major scale")), "Db");
    EXPECT_EQ (cSharpMinor->getPitchName (scaleNamed ("C# Minor scale")), "C#");
    EXPECT_EQ (cSharpMinor->getPitchName (scaleNamed ("C Major scale")), "Db") << "a lowered second";
    EXPECT_EQ (cSharpMinor->getPitchName (scaleNamed ("A Major scale")), "C#");
    // A bass outside the scale is spelled from the chord's root.
    EXPECT_EQ (chordOf ("C", "maj", 3, 1)->getNameInScale (scaleNamed ("Db Major scale"), true), "C maj / E");
    // The second inversion puts the fifth in the bass. Neither note belongs to C major, so the
    // root is written Ab and the bass is spelled to match it, as Eb and not D#.
    EXPECT_EQ (chordOf ("G#/Ab", "maj", 3, 2)->getNameInScale (scaleNamed ("C Major scale"), true), "Ab maj / Eb");
    EXPECT_EQ (chordOf ("B", "maj", 3, 1)->getNameInScale (scaleNamed ("D#/Eb Major scale"), true), "Cb maj / Eb");
}

TEST (Chord, StepVoicingsAreFittedIntoTheScale)
{
    const auto aMinor = scaleNamed ("A Minor scale");
    const Chord chord (aMinor, voicingOf ({ 0, 4, 7 }, "bright"), 3, 0);

    EXPECT_EQ (chord.getRoot(), noteNamed ("A"));
    EXPECT_EQ (chord.getChordType()->name, "min");
    // The fitted notes A C E have the pitches 9, 0 and 4. They are placed above C in ascending
    // order, so the intervals are 0, 4, 9 and the lowest note is C, although the root is A.
    EXPECT_EQ (chord.getIntervals(), (Midi { 0, 4, 9 }));
    EXPECT_EQ (chord.getMidiNotes(), (Midi { 60, 64, 69 }));
    EXPECT_EQ (chord.getNotes().size(), 3u);

    // The pentatonic scale has no fourth degree, so that value gives nothing.
    const Chord withoutFourth (scaleNamed ("C Major Pentatonic scale"), voicingOf ({ 0, 5, 7, 12 }, "dark"), 3, 0);
    // 5 is dropped without leaving a gap, and 12 stays an octave above the 0. Only C and G are
    // left, so the type is 5.
    EXPECT_EQ (withoutFourth.getMidiNotes(), (Midi { 60, 67, 72 }));
    EXPECT_EQ (withoutFourth.getChordType()->name, "5");
}

TEST (Chord, AbsoluteVoicingsInAScaleKeepTheirSemitones)
{
    const auto cMajor = scaleNamed ("C Major scale");
    const Chord matched (cMajor, voicingOf ({ 4, 7, 12 }, "community"), 3, 0);
    const Chord unmatched (cMajor, voicingOf ({ 0, 6 }, "user"), 3, 0);

    EXPECT_EQ (matched.getMidiNotes(), (Midi { 64, 67, 72 }));
    EXPECT_EQ (matched.getChordType()->name, "maj");
    EXPECT_EQ (unmatched.getRoot(), noteNamed ("C"));
    // The same values { 0, 6 } give the type tritone when a chord is built without a scale. Built
    // with one, they match no catalogue chord and get the unnamed type.
    EXPECT_EQ (unmatched.getChordType()->name, "?");
}
} // namespace
} // namespace Tonvia::MusicTheory
