/*
 * Pins down which scale getDestinationPhraseScale returns for a set of notes, a root, a chord type
 * and an optional chord scale. Most tests look a chord up in ChordsData, hand its notes, root and
 * type to the function and compare the name of the scale that comes back. The quality tests pass
 * no chord scale and no mode search, the mode search tests let the chord scale steer the choice,
 * and the remaining ones cover unknown qualities, missing roots and the play modes. One test
 * checks only the catalogue, because a scale chosen by name must exist there for every root.
 */
#include "Sequencer/Transforms/Expressions.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Expression
{
namespace
{
using MusicTheory::ScalesData;

// EXPECT_NE records a missing name but still returns the null pointer, since the fatal ASSERT form
// cannot be used in a function that returns a value.
std::shared_ptr<MusicTheory::Scale> scaleNamed (const juce::String& name)
{
    auto scale = ScalesData::get().getScaleFromName (name);
    EXPECT_NE (scale, nullptr) << name;
    return scale;
}

// A null scale becomes a readable "(none)", so a missing choice shows as a plain name mismatch
// instead of a null access.
juce::String nameOf (const std::shared_ptr<MusicTheory::Scale>& scale)
{
    return scale != nullptr ? scale->getName() : "(none)";
}

// The choice for a chord named by root and type, at the chord's own notes.
juce::String chooseFor (const juce::String& root, const juce::String& type, const juce::String& chordScale, bool modeSearch)
{
    // Root and type must name a chord the catalogue holds, because its notes, root and type are
    // read right after this check.
    const auto chord = MusicTheory::ChordsData::get().getChordFromName (root, type);
    EXPECT_NE (chord, nullptr) << root << " " << type;
    return nameOf (getDestinationPhraseScale (chord->getMidiNotes(), chord->getRoot(), chord->getChordType(),
                                              chordScale.isEmpty() ? nullptr : scaleNamed (chordScale), PhrasePlayMode::Chord, modeSearch));
}

TEST (DestinationPhraseScaleTest, EveryScaleNameTheChoiceBuildsIsInTheCatalogueOnEveryRoot)
{
    // Names are joined as root, space, type, the same pattern the quality test compares against,
    // so both spellings of a root such as "F#/Gb" have to match the catalogue exactly.
    for (const auto& root : MusicTheory::NotesData::get().getNotes())
        for (const auto* type : { "Major scale", "Harmonic Minor scale", "Melodic Minor scale (asc)", "Harmonic Major scale",
                                  "Minor scale", "Locrian mode", "Lydian Augmented #2 scale" })
            EXPECT_NE (ScalesData::get().getScaleFromName (root->getName() + " " + type), nullptr) << root->getName() << " " << type;
}

// With no chord scale and no mode search, root and type have to settle the choice, so a row
// expects the same kind of scale on all four roots.
TEST (DestinationPhraseScaleTest, ChordQualitiesGetTheirScaleOnTheirRootHoldingEveryChordNote)
{
    struct Quality
    {
        std::vector<const char*> types;
        // Held without its root, which is put in front before comparing: "dim" on "F#/Gb" expects
        // "F#/Gb Locrian mode".
        const char* scale;
    };

    for (const auto& [types, scale] : {
             Quality { { "maj", "maj7", "maj9", "maj11", "maj13" }, "Major scale" },
             Quality { { "min", "min7", "min9", "min11", "min13", "min11 b13" }, "Minor scale" },
             Quality { { "dim", "min7(b5)", "min7(b5) b9", "min11(b5 b9)", "min11(b5 b9) b13" }, "Locrian mode" },
             Quality { { "aug", "maj7(#5)", "maj7(#5) #9", "maj7(#5) #9 #11", "maj13(#5 #9 #11)" }, "Lydian Augmented #2 scale" },
         })
    {
        for (const auto* root : { "C", "F#/Gb", "A#/Bb", "E" })
        {
            for (const auto* type : types)
            {
                const auto chord = MusicTheory::ChordsData::get().getChordFromName (root, type);
                // Fatal on purpose: the chord is dereferenced in the next statement.
                ASSERT_NE (chord, nullptr) << root << " " << type;
                const auto chosen = getDestinationPhraseScale (chord->getMidiNotes(), chord->getRoot(), chord->getChordType(), nullptr,
                                                               PhrasePlayMode::Chord, false);
                ASSERT_NE (chosen, nullptr) << root << " " << type;
                EXPECT_EQ (chosen->getName(), juce::String (root) + " " + scale) << type;

                // The natural 13th of a minor thirteenth is the one note its scale lacks.
                if (juce::String (type) != "min13")
                {
                    // For C, min13 brings an A where C Minor has Ab, so it is skipped. The "min11
                    // b13" type has that Ab and stays in the check.
                    EXPECT_TRUE (chosen->containsChord (chord)) << root << " " << type;
                }
            }
        }
    }
}

TEST (DestinationPhraseScaleTest, ModeSearchFitsTheChordThenTheScaleItIsJudgedIn)
{
    struct Case
    {
        const char* root;
        const char* type;
        // An empty text reaches the function as a null chord scale.
        const char* chordScale;
        const char* expected;
    };

    // The expected mode is often the chord scale's own notes started on the chord root. A Harmonic
    // Minor is A B C D E F G#; from E that reads E F G# A B C D, which is E Phrygian Dominant and
    // holds the chord E G# B. In the same way D minor in C major gives D Dorian.
    for (const auto& [root, type, chordScale, expected] : {
             Case { "C", "maj", "C Major scale", "C Major scale" },
             Case { "G", "maj", "G Major scale", "G Major scale" },
             Case { "D", "min", "C Major scale", "D Dorian mode" },
             Case { "B", "dim", "C Major scale", "B Locrian mode" },
             // The dominant of a harmonic minor key keeps the key's notes.
             Case { "E", "maj", "A Harmonic Minor scale", "E Phrygian Dominant mode" },
             Case { "B", "maj", "E Harmonic Minor scale", "B Phrygian Dominant mode" },
             // Only the melodic minor holds both the chord and its scale.
             Case { "C", "min maj7", "C Melodic Minor scale (asc)", "C Melodic Minor scale (asc)" },
             // No chord scale counts as C major.
             Case { "F", "maj", "", "F Lydian mode" },
             // Ties of equal misses: the last of the chord scale's family, else the first.
             Case { "C", "maj", "A Harmonic Minor scale", "C Major scale" },
             Case { "C", "maj", "A Harmonic Major scale", "C Harmonic Major scale" },
             Case { "C", "maj", "C#/Db Harmonic Major scale", "C Mixolydian b2 mode" },
         })
    {
        EXPECT_EQ (chooseFor (root, type, chordScale, true), expected) << root << " " << type << " in " << chordScale;
    }
}

TEST (DestinationPhraseScaleTest, WithoutAChoiceTheKeyAnalysisPicksASevenNoteScaleOnTheRoot)
{
    const auto& notes = MusicTheory::NotesData::get();
    const auto sus2 = MusicTheory::ChordTypeData::get().getChordTypeFromName ("sus2");
    struct Case
    {
        std::vector<int> midiNotes;
        std::shared_ptr<MusicTheory::Note> root;
        std::shared_ptr<MusicTheory::ChordType> type;
        bool modeSearch;
        const char* expected;
    };

    // Both sus2 rows pass the same type, so the notes make the difference: C D E G B has a major
    // third and gives C Major, A B C E G has a minor third and gives A Minor. The notes 64 67 72
    // are E G C: the lowest note leads to E Minor, while the mode search hears them on C and gives
    // C Major.
    for (const auto& [midiNotes, root, type, modeSearch, expected] : {
             // A quality the table does not know.
             Case { { 60, 62, 64, 67, 71 }, notes.getNoteFromPitch (0), sus2, false, "C Major scale" },
             Case { { 69, 71, 72, 76, 79 }, notes.getNoteFromPitch (9), sus2, false, "A Minor scale" },
             // No chord: around the lowest note, or the root the notes are heard on with the mode search.
             Case { { 64, 67, 72 }, nullptr, nullptr, false, "E Minor scale" },
             Case { { 64, 67, 72 }, nullptr, nullptr, true, "C Major scale" },
             Case { { 64, 67, 72 }, notes.getNoteFromPitch (4), nullptr, false, "E Minor scale" },
         })
    {
        EXPECT_EQ (nameOf (getDestinationPhraseScale (midiNotes, root, type, nullptr, PhrasePlayMode::Chord, modeSearch)), expected)
            << testing::PrintToString (midiNotes) << " " << modeSearch;
    }
}

TEST (DestinationPhraseScaleTest, TheRestChordAndUnknownModesGiveNoScale)
{
    // Notes that form no chord carry the rest chord: no root pitch to find a scale on.
    const Chord rest ({});
    // Secures the premise of the loop below: without a root pitch of -1 its null results would say
    // nothing about the rest chord.
    ASSERT_EQ (rest.getRoot()->getPitch(), -1);

    // A valid chord scale is passed here, so it does not make up for the missing root, with or
    // without the mode search.
    for (const auto modeSearch : { false, true })
        EXPECT_EQ (getDestinationPhraseScale ({ 60, 61, 62 }, rest.getRoot(), rest.getType(), scaleNamed ("C Major scale"),
                                              PhrasePlayMode::Chord, modeSearch),
                   nullptr);

    const auto chord = MusicTheory::ChordsData::get().getChordFromName ("C", "maj");
    const auto cMajor = scaleNamed ("C Major scale");
    const auto dDorian = scaleNamed ("D Dorian mode");
    // Scale mode hands back the very scale object passed in, D Dorian, although the chord is C
    // major and the mode search is on. With no chord scale it has nothing to return and gives
    // null.
    EXPECT_EQ (getDestinationPhraseScale (chord->getMidiNotes(), chord->getRoot(), chord->getChordType(), dDorian, PhrasePlayMode::Scale, true),
               dDorian);
    EXPECT_EQ (getDestinationPhraseScale (chord->getMidiNotes(), chord->getRoot(), chord->getChordType(), nullptr, PhrasePlayMode::Scale, true),
               nullptr);
    // The value 2 is neither Chord nor Scale, and the result is null even though both the chord
    // and the chord scale would give an answer in those modes.
    EXPECT_EQ (getDestinationPhraseScale (chord->getMidiNotes(), chord->getRoot(), chord->getChordType(), cMajor, static_cast<PhrasePlayMode> (2), false),
               nullptr);
}
} // namespace
} // namespace Tonvia::Sequencer::Expression
