/*
 * Builds chords from a scale and a voicing and checks the notes, MIDI numbers, root and type that
 * result. The kind of the voicing decides the path: absolute kinds keep their semitones, while the
 * others move each value to the scale note of the same degree or drop it if the scale has none.
 * Root, type and name are then taken from the notes that remain.
 */
#include "MusicTheory/Chord.h"

#include "MusicTheory/ChordType.h"
#include "MusicTheory/Voicing.h"
#include "ScaleTestSupport.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
using namespace Testing;

// Octave 3 puts the value 0 of an absolute voicing on MIDI 60, and the inversion is fixed at 0 so
// that the expected numbers show the fitting alone.
std::shared_ptr<Chord> chordInScale (const char* scaleName, std::vector<int> intervals, const char* kind, int rootOffset = 0,
                                     int transposition = 0, int octave = 3)
{
    return std::make_shared<Chord> (scale (scaleName), std::make_shared<Voicing> (std::move (intervals), kind, rootOffset, transposition),
                                    octave, 0);
}

TEST (ChordInScale, FittedVoicingsTakeTheScaleDegrees)
{
    struct Case
    {
        const char* scaleName;
        std::vector<int> intervals;
        // Holds each note once, whereas voicingNotes keeps one entry per fitted value. The values
        // -12, 0, 3, 7 in C major give C E G here and C C E G there.
        const char* notes;
        const char* voicingNotes;
        std::vector<int> midiNotes;
        const char* root;
        const char* type;
    };
    // A value chooses a degree and the scale chooses its size: 4 is a third, so C minor turns it
    // into 3 and MIDI 64 becomes 63.
    const Case cases[] {
        { "C Major scale", { 0, 4, 7 }, "C E G", "C E G", { 60, 64, 67 }, "C", "maj" },
        { "C Minor scale", { 0, 4, 7 }, "C D#/Eb G", "C D#/Eb G", { 60, 63, 67 }, "C", "min" },
        { "C Major scale", { 0, 16, 19 }, "C E G", "C E G", { 60, 76, 79 }, "C", "maj" },         // octaves stay
        { "C Major scale", { -12, 0, 3, 7 }, "C E G", "C C E G", { 48, 60, 64, 67 }, "C", "maj" },  // 3 is a third too
        { "A Minor scale", { 0, 4, 7 }, "A C E", "A C E", { 60, 64, 69 }, "A", "min" },           // pitch classes above C
        { "C Major Pentatonic scale", { 0, 5, 7 }, "C G", "C G", { 60, 67 }, "C", "5" },         // no IV: 5 gives nothing
    };

    for (const auto& c : cases)
    {
        const auto fitted = chordInScale (c.scaleName, c.intervals, "bright");
        const auto label = juce::String (c.scaleName) + " " + juce::String (static_cast<int> (c.intervals.size()));

        EXPECT_EQ (namesOf (fitted->getNotes()).joinIntoString (" "), c.notes) << label;
        EXPECT_EQ (namesOf (fitted->getVoicingNotes()).joinIntoString (" "), c.voicingNotes) << label;
        EXPECT_EQ (fitted->getMidiNotes(), c.midiNotes) << label;
        // A chord without notes has neither root nor type, so this stops the test before the type
        // is dereferenced below.
        ASSERT_NE (fitted->getRoot(), nullptr) << label;
        EXPECT_EQ (fitted->getRoot(), note (c.root)) << label;
        EXPECT_EQ (fitted->getChordType()->name, c.type) << label;
    }
}

TEST (ChordInScale, AbsoluteVoicingsIgnoreTheScale)
{
    for (const char* kind : { "song", "artist", "user", "voicing", "community" })
    {
        // The values count from MIDI 60 and not from the tonic D: 60 - 24 = 36, 60 - 8 = 52 and 60
        // - 5 = 55. The root is therefore C.
        const auto absolute = chordInScale ("D Dorian mode", { -24, -8, -5, 0 }, kind);
        EXPECT_EQ (namesOf (absolute->getNotes()).joinIntoString (" "), "C E G") << kind;
        EXPECT_EQ (namesOf (absolute->getVoicingNotes()).joinIntoString (" "), "C E G C") << kind;
        EXPECT_EQ (absolute->getMidiNotes(), (std::vector<int> { 36, 52, 55, 60 })) << kind;
        EXPECT_EQ (absolute->getRoot(), note ("C")) << kind;
        EXPECT_EQ (absolute->getChordType()->name, "maj") << kind;
    }

    // Transposing by -3 gives 57, 61 and 64. 61 is no note of C major, which shows that the result
    // is not fitted afterwards.
    EXPECT_EQ (chordInScale ("C Major scale", { 0, 4, 7 }, "song", 0, -3)->getMidiNotes(), (std::vector<int> { 57, 61, 64 }));
}

TEST (ChordInScale, VoicingsThatDoNotFit)
{
    // Nothing of the voicing lies in the scale: no notes, no sound, no root.
    const auto empty = chordInScale ("C Major Pentatonic scale", { 5, 11 }, "bright");
    // 5 is a fourth and 11 a seventh, and the scale C D E G A has neither. Root and type stay null
    // in this case, so callers must check them before use.
    EXPECT_TRUE (empty->getNotes().empty());
    EXPECT_TRUE (empty->getMidiNotes().empty());
    EXPECT_EQ (empty->getRoot(), nullptr);
    EXPECT_EQ (empty->getChordType(), nullptr);
    EXPECT_EQ (empty->getName (false), "Rest");

    // Fitted notes that name no catalogue chord: the first voicing note is the root of an unnamed type.
    const auto unnamed = chordInScale ("C Major scale", { 0, 1, 2 }, "dark");
    EXPECT_EQ (namesOf (unnamed->getNotes()).joinIntoString (" "), "C D");
    EXPECT_EQ (namesOf (unnamed->getVoicingNotes()).joinIntoString (" "), "C D D");
    EXPECT_EQ (unnamed->getRoot(), note ("C"));
    EXPECT_EQ (unnamed->getChordType()->name, "?");
    // 1 and 2 are both seconds and land on D. The doubled note stays in the MIDI list as 60, 62,
    // 62, although getNotes lists D once.
    EXPECT_EQ (unnamed->getMidiNotes(), (std::vector<int> { 60, 62, 62 }));
}

// A chord type's own intervals, fitted into a scale, sound the scale notes they land on, whatever the
// chord's own root was.
TEST (ChordInScale, ChordKindVoicingsSoundTheFittedNotes)
{
    const auto dMinorInDorian = chordInScale ("D Dorian mode", { 0, 3, 7 }, Voicing::chordKind, 2);
    EXPECT_EQ (namesOf (dMinorInDorian->getNotes()).joinIntoString (" "), "D F A");
    EXPECT_EQ (dMinorInDorian->getMidiNotes(), (std::vector<int> { 62, 65, 69 }));
    EXPECT_EQ (dMinorInDorian->getName (false), "D min");

    const auto majorInMinor = chordInScale ("A Minor scale", { 0, 4, 7 }, Voicing::chordKind, 9);
    EXPECT_EQ (namesOf (majorInMinor->getNotes()).joinIntoString (" "), "A C E");
    EXPECT_EQ (majorInMinor->getMidiNotes(), (std::vector<int> { 60, 64, 69 }));
    EXPECT_EQ (majorInMinor->getName (false), "A min");

    // The root offset 2 would point to D, yet the values are counted from the tonic C. The minor
    // third 3 becomes E, so a D minor shape sounds as C major.
    const auto dMinorInMajor = chordInScale ("C Major scale", { 0, 3, 7 }, Voicing::chordKind, 2);
    EXPECT_EQ (namesOf (dMinorInMajor->getNotes()).joinIntoString (" "), "C E G");
    EXPECT_EQ (dMinorInMajor->getMidiNotes(), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (dMinorInMajor->getName (false), "C maj");
}
} // namespace
} // namespace Tonvia::MusicTheory
