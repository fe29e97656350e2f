#pragma once

#include "Sequencer/Transforms/Voicing/VoicingData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class ChordType;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Sequencer
{
class Chord;
}

/** The voicing modes and the shapes they give a chord. The shapes are pure functions of MIDI
    note lists; they compute in whole numbers and leave out results beyond 0 to 127. */
namespace Tonvia::Sequencer::Voicing
{
/** How a voicing transform re-voices its chords; stored as an int. */
enum class Mode : int32_t
{
    None = 0,
    Dynamic,
    DynamicPlusOneOctave,
    DynamicPlusTwoOctaves,
    GroupingC1B2,
    GroupingC2B3,
    GroupingC3B4,
    OpenVoicing,
    OpenVoicingPlusOneOctave,
    GuitarVoicing,
    Drop2,
    Drop3,
    Drop4,
    Drop2And3,
    Extracted
};

/** The 15 voicing-mode texts in mode order, "None" to "Extracted". */
juce::StringArray modeToDescription();

/** A new chord of the chord's root and chord type in root position, which the caller may
    change; empty for a chord type named "?" or names the catalogue cannot form. */
std::shared_ptr<MusicTheory::Chord> getAcademicChord (const std::shared_ptr<const MusicTheory::Chord>& chord);

/** The degrees of the formula items ("b3" is 3, an item without digits 0), one per MIDI note of
    an academic chord of the type. */
std::vector<uint8_t> getFormulaDegrees (const MusicTheory::ChordType& chordType);

/** The notes around the scale's root (`tonicMidi`, 60 plus its pitch class) with the root again
    two octaves down as a bass, shifted up by 0, 12 or 24 for the three dynamic modes. */
std::vector<uint8_t> applyDynamicVoicing (Mode mode, int tonicMidi, const std::shared_ptr<const MusicTheory::Chord>& academic,
                                          const std::vector<uint8_t>& notes);

/** The notes spread over two octaves with the root doubled; one octave down unless the mode is
    OpenVoicingPlusOneOctave. */
std::vector<uint8_t> applyOpenVoicing (Mode mode, const std::shared_ptr<const MusicTheory::Chord>& academic,
                                       const std::vector<uint8_t>& notes);

/** The notes laid out as a guitar would play them, an octave down. */
std::vector<uint8_t> applyGuitarVoicing (std::shared_ptr<const MusicTheory::Chord> academic, const std::vector<uint8_t>& notes);

/** Lowers the second-, third- and fourth-highest of ascending notes by an octave as asked, then
    sorts them; a drop the chord has too few notes for changes nothing. */
void applyDropVoicing (std::vector<uint8_t>& notes, bool drop2, bool drop3, bool drop4);

/** Folds the notes by octaves into low to high, each note once, ascending. A note whose places
    in the range are all taken by lower notes is dropped. */
void constraintMidiNotesNoDuplicate (std::vector<uint8_t>& notes, uint8_t low, uint8_t high);

/** The chord's notes in the mode: its academic form placed just above the scale's root and
    shaped, its own notes folded into two octaves (Grouping modes), or the extracted voicing laid
    onto it. Empty when the chord has no academic form; a missing scale counts as rooted on C. */
std::vector<uint8_t> applyVoiceGrouping (const std::shared_ptr<const Chord>& chord,
                                         const Data& voicingData,
                                         const std::shared_ptr<const MusicTheory::Scale>& scale,
                                         Mode mode);
} // namespace Tonvia::Sequencer::Voicing
