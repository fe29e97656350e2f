/*
 * Checks how chords are spread over the keyboard, first through the shape functions that work on
 * plain key lists, then through applyVoiceGrouping, which takes a chord, an extracted voicing, a
 * scale and a mode and returns the finished keys. The shape tests start from the chord's
 * root-position form around middle C; the later ones show how the scale root moves that form, and
 * which modes use the chord's own notes instead. Expected lists are compared in order, so they fix
 * the sorting of the result as well as its content.
 */
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Transforms/VoiceGrouping.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Voicing
{
namespace
{
using Keys = std::vector<uint8_t>;

// The shape a mode gives the academic chord of a type on C at octave 3, around C.
Keys shapeOf (Mode mode, const char* type)
{
    const std::shared_ptr<const MusicTheory::Chord> academic = MusicTheory::ChordsData::get().getChordFromName ("C", type);
    auto notes = toMidiNotes (academic->getMidiNotes());

    if (mode == Mode::Dynamic || mode == Mode::DynamicPlusOneOctave || mode == Mode::DynamicPlusTwoOctaves)
        return applyDynamicVoicing (mode, 60, academic, notes);

    if (mode == Mode::OpenVoicing || mode == Mode::OpenVoicingPlusOneOctave)
        return applyOpenVoicing (mode, academic, notes);

    if (mode == Mode::GuitarVoicing)
        return applyGuitarVoicing (academic, notes);

    // Drop voicing changes the list in place, while the other shapes return a new one. The
    // combined mode sets the first two flags: for 60, 64, 67 the second voice from the top falls
    // to 52 and the third to 48, giving 48, 52, 67.
    applyDropVoicing (notes, mode == Mode::Drop2 || mode == Mode::Drop2And3, mode == Mode::Drop3 || mode == Mode::Drop2And3, mode == Mode::Drop4);
    return notes;
}

// Unqualified Chord is the sequencer's class here; the catalogue's class needs its MusicTheory
// prefix.
std::shared_ptr<const Chord> sequencerChord (const Keys& keys)
{
    return std::make_shared<Chord> (keys);
}

std::shared_ptr<const MusicTheory::Scale> scaleNamed (const char* name)
{
    return MusicTheory::ScalesData::get().getScaleFromName (name);
}

TEST (VoiceGroupingTest, ModeTextsInModeOrder)
{
    const auto texts = modeToDescription();
    ASSERT_EQ (texts.size(), 15);
    // Texts are looked up by the enumerator's value, so a mode inserted without its text at the
    // same place would label the modes after it wrongly.
    EXPECT_EQ (texts[static_cast<int> (Mode::Dynamic)], "Dynamic");
    EXPECT_EQ (texts[static_cast<int> (Mode::GroupingC2B3)], "Grouping C2-B3");
    EXPECT_EQ (texts[static_cast<int> (Mode::Drop2And3)], "Drop 2 & 3 Voicing");
    EXPECT_EQ (texts[static_cast<int> (Mode::Extracted)], "Extracted");
}

TEST (VoiceGroupingTest, ShapesOfTriadSeventhAndNinth)
{
    struct Case
    {
        Mode mode;
        const char* type;
        Keys expected;
    };

    // Worked from C major, 60, 64, 67: the dynamic shape adds a bass two octaves below the root,
    // 36, and lowers 67 to 55 because it lies 7 semitones, more than a tritone, above the centre
    // 60. The plus modes raise that whole shape by 12 or 24. Drop 4 needs a fourth voice, so it
    // leaves the triad as it is and lowers the root of the seventh chord to 48.
    const std::vector<Case> cases {
        { Mode::Dynamic, "maj", { 36, 55, 60, 64 } },
        { Mode::DynamicPlusOneOctave, "maj", { 48, 67, 72, 76 } },
        { Mode::DynamicPlusTwoOctaves, "maj", { 60, 79, 84, 88 } },
        { Mode::OpenVoicing, "maj", { 48, 55, 60, 64 } },
        { Mode::OpenVoicingPlusOneOctave, "maj", { 60, 67, 72, 76 } },
        { Mode::GuitarVoicing, "maj", { 48, 55, 60, 64 } },
        { Mode::Drop2, "maj", { 52, 60, 67 } },
        { Mode::Drop2And3, "maj", { 48, 52, 67 } },
        { Mode::Drop4, "maj", { 60, 64, 67 } },
        { Mode::OpenVoicing, "7", { 48, 55, 58, 60, 64 } }, // the seventh drops
        { Mode::GuitarVoicing, "7", { 48, 55, 58, 64 } },   // no doubled root
        { Mode::Dynamic, "7", { 36, 55, 60, 64, 70 } },     // the seventh stays within 18 semitones
        { Mode::Drop4, "7", { 48, 64, 67, 70 } },
        { Mode::GuitarVoicing, "9", { 48, 52, 58, 62, 67 } }, // third and ninth down, fifth up
    };

    for (const auto& [mode, type, expected] : cases)
        EXPECT_EQ (shapeOf (mode, type), expected) << modeToDescription()[static_cast<int> (mode)] << " of " << type;
}

TEST (VoiceGroupingTest, ShapesOfNothingAreNothing)
{
    const auto academic = MusicTheory::ChordsData::get().getChordFromName ("C", "maj");
    Keys none;
    EXPECT_TRUE (applyDynamicVoicing (Mode::Dynamic, 60, academic, none).empty());
    EXPECT_TRUE (applyOpenVoicing (Mode::OpenVoicing, academic, none).empty());
    EXPECT_TRUE (applyGuitarVoicing (academic, none).empty());
    // All three drops are requested at once, so each must cope with a voice that is not there.
    applyDropVoicing (none, true, true, true);
    EXPECT_TRUE (none.empty());
}

TEST (VoiceGroupingTest, ShapesLeaveOutWhatFallsOffTheKeyboard)
{
    const auto academic = MusicTheory::ChordsData::get().getChordFromName ("C", "maj");
    // The 17 lies 7 above the centre 10 and falls to 5, while the bass at 10 - 24 is left out
    // rather than clamped to 0.
    EXPECT_EQ (applyDynamicVoicing (Mode::Dynamic, 10, academic, { 10, 14, 17 }), (Keys { 5, 10, 14 })) << "the bass would lie at -14";
    // The bass drops 24 and rises 24, so it stays at 120. The other voices would land at 139, 144
    // and 148, all beyond 127.
    EXPECT_EQ (applyDynamicVoicing (Mode::DynamicPlusTwoOctaves, 120, academic, { 120, 124, 127 }), (Keys { 120 }));
}

TEST (VoiceGroupingTest, FormulaDegreesIgnoreAccidentals)
{
    const auto& types = MusicTheory::ChordTypeData::get();
    EXPECT_EQ (getFormulaDegrees (*types.getChordTypeFromName ("min7(b5)")), (Keys { 1, 3, 5, 7 }));
    EXPECT_EQ (getFormulaDegrees (*types.getChordTypeFromName ("sus4 b9 #11")), (Keys { 1, 4, 5, 9, 11 }));

    // A hand-made type for the odd cases: a degree without digits keeps its place as 0, and
    // reading stops at the first character after the number, so "bb13x" gives 13.
    const MusicTheory::ChordType odd (0, juce::Uuid(), "odd", { "1", "#", "bb13x" }, {}, false, "");
    EXPECT_EQ (getFormulaDegrees (odd), (Keys { 1, 0, 13 }));
}

TEST (VoiceGroupingTest, FoldingIntoTwoOctavesWithoutRepeats)
{
    struct Case
    {
        Keys notes;
        Keys expected;
    };

    // The cases are copied, not bound by reference, because the call rewrites the list. In the
    // first one 60 would fold to 48, which is taken, and goes on to 36; 64 likewise passes 52 and
    // lands on 40. In the second, 60 finds both 48 and 36 taken and disappears.
    for (auto [notes, expected] : { Case { { 48, 52, 55, 60, 64 }, { 36, 40, 48, 52, 55 } },
                                    Case { { 36, 48, 60 }, { 36, 48 } },
                                    Case { { 30 }, { 42 } },
                                    Case { { 90 }, { 54 } },
                                    Case { { 59, 36, 47 }, { 36, 47, 59 } } })
    {
        // Saved before the call changes the list, and printed as an int because a uint8_t would be
        // streamed as a character.
        const auto first = notes.front();
        constraintMidiNotesNoDuplicate (notes, 36, 59);
        EXPECT_EQ (notes, expected) << int (first);
    }
}

TEST (VoiceGroupingTest, TheAcademicFormSitsJustAboveTheScaleRoot)
{
    const auto eMajor = scaleNamed ("E Major scale");
    ASSERT_NE (eMajor, nullptr);

    // D has pitch class 2, below E's 4, so its root goes up from 62 to 74. F, with 5, is already
    // above E and stays at 65. The inverted input does not matter, as the result is in root
    // position.
    EXPECT_EQ (applyVoiceGrouping (sequencerChord ({ 66, 69, 74 }), {}, eMajor, Mode::None), (Keys { 74, 78, 81 })) << "D in E: octave 4";
    EXPECT_EQ (applyVoiceGrouping (sequencerChord ({ 60, 65, 69 }), {}, eMajor, Mode::None), (Keys { 65, 69, 72 })) << "F in E: octave 3";
    EXPECT_EQ (applyVoiceGrouping (sequencerChord ({ 66, 69, 74 }), {}, nullptr, Mode::None), (Keys { 62, 66, 69 })) << "no scale counts as C";
    // The centre is E4, 64: the voices 74, 78 and 81 fall to 62, 66 and 69, and the bass is 74 -
    // 24 = 50.
    EXPECT_EQ (applyVoiceGrouping (sequencerChord ({ 66, 69, 74 }), {}, eMajor, Mode::Dynamic), (Keys { 50, 62, 66, 69 }))
        << "every tone lies more than a tritone from E4 and drops once";
}

TEST (VoiceGroupingTest, GroupingAndExtractedWorkOnTheChordItself)
{
    const auto cMajor = scaleNamed ("C Major scale");
    const auto chord = sequencerChord ({ 40, 48, 55, 67 });

    // The range is 36 to 59. The 67 would fold to 55, which is taken, and goes on to 43.
    EXPECT_EQ (applyVoiceGrouping (chord, {}, cMajor, Mode::GroupingC1B2), (Keys { 40, 43, 48, 55 })) << "the high G finds G2 free";
    // Here the range starts at 60: 40 rises to 64 and 48 to 60. The two Gs cannot share 67, so one
    // ends at 79.
    EXPECT_EQ (applyVoiceGrouping (chord, {}, cMajor, Mode::GroupingC3B4), (Keys { 60, 64, 67, 79 }));

    const auto voicing = extractVoicing (MusicTheory::ChordsData::get().getActiveChordFromMidiNotes ({ 64, 67, 72 }));
    // The voicing comes from a C major with its root on top, so the D goes to 74 above F and A.
    // This mode does not sort its result.
    EXPECT_EQ (applyVoiceGrouping (sequencerChord ({ 62, 65, 69 }), voicing, cMajor, Mode::Extracted), (Keys { 74, 65, 69 }));
}

TEST (VoiceGroupingTest, AChordTheCatalogueCannotNameHasNoVoicing)
{
    const auto cluster = sequencerChord ({ 60, 61, 62 });
    // The rest of the test depends on this chord being unnamed, so it stops here if the catalogue
    // finds a type for it.
    ASSERT_EQ (cluster->getType()->name, "?");

    for (int mode = 0; mode < 15; ++mode)
        EXPECT_TRUE (applyVoiceGrouping (cluster, {}, scaleNamed ("C Major scale"), static_cast<Mode> (mode)).empty()) << mode;

    EXPECT_TRUE (applyVoiceGrouping (sequencerChord ({}), {}, nullptr, Mode::Dynamic).empty()) << "the rest chord";
}
} // namespace
} // namespace Tonvia::Sequencer::Voicing
