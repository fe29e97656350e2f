/*
 * Turns a chord into the MIDI notes of one voicing mode. applyVoiceGrouping builds the chord's
 * root-position form, sets its octave against the scale's root and hands its notes to the shape of
 * the mode; the Grouping and Extracted modes use the chord's own notes, but still need that form
 * to exist. The dynamic, open and guitar shapes pair note i with degree i of the chord type's
 * formula, so notes must arrive in formula order. Those shapes compute in int and leave it to
 * toMidiNotes to drop what falls off the keyboard.
 */
#include "Sequencer/Transforms/VoiceGrouping.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "Sequencer/Chord.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Tonvia::Sequencer::Voicing
{
namespace
{
using DegreeTable = std::array<int, 14>;

// Semitones per formula degree 0 to 13; any other degree reads 0.
constexpr DegreeTable dynamicDistanceLimit { 6, 6, 6, 6, 6, 6, 6, 18, 18, 18, 18, 18, 18, 18 };
constexpr DegreeTable openLift { 0, 0, 12, 12, 12, 0, 12, 12, 12, 12, 12, 0, 12, 0 };
constexpr DegreeTable guitarLift { 0, 0, 12, 12, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

int lookUp (const DegreeTable& table, uint8_t degree)
{
    return degree < table.size() ? table[degree] : 0;
}

// The degree of the note at a position; a position past the formula reads degree 0.
uint8_t degreeAt (const std::vector<uint8_t>& degrees, size_t position)
{
    return position < degrees.size() ? degrees[position] : 0;
}

std::vector<uint8_t> degreesOf (const std::shared_ptr<const MusicTheory::Chord>& academic)
{
    return academic != nullptr && academic->getChordType() != nullptr ? getFormulaDegrees (*academic->getChordType()) : std::vector<uint8_t>();
}

// Lowers every note that lies more than an octave above its neighbour below, once, from the
// position given on; the list is not sorted again.
void closeGaps (std::vector<int>& notes, size_t first)
{
    // Each comparison sees the neighbour after its own lowering, so a drop can carry upwards: 40,
    // 55, 60 becomes 40, 43, 48. A gap of more than two octaves is only narrowed by 12.
    for (auto i = first; i + 1 < notes.size(); ++i)
        if (notes[i + 1] - notes[i] > 12)
            notes[i + 1] -= 12;
}
} // namespace

juce::StringArray modeToDescription()
{
    // The position of a text is the int value of its Mode, because the voicing parameter keys its
    // choices by index. A new mode needs its text at the same position.
    static const juce::StringArray modeDescriptions { "None",
                                                      "Dynamic",
                                                      "Dynamic +1 Oct",
                                                      "Dynamic +2 Oct",
                                                      "Grouping C1-B2",
                                                      "Grouping C2-B3",
                                                      "Grouping C3-B4",
                                                      "Open Voicing",
                                                      "Open Voicing +1 Oct",
                                                      "Guitar Voicing",
                                                      "Drop 2 Voicing",
                                                      "Drop 3 Voicing",
                                                      "Drop 4 Voicing",
                                                      "Drop 2 & 3 Voicing",
                                                      "Extracted" };
    return modeDescriptions;
}

std::shared_ptr<MusicTheory::Chord> getAcademicChord (const std::shared_ptr<const MusicTheory::Chord>& chord)
{
    if (chord == nullptr || chord->getRoot() == nullptr || chord->getChordType() == nullptr || chord->getChordType()->name == "?")
        return nullptr;

    return MusicTheory::ChordsData::get().getChordFromName (chord->getRoot()->getName(), chord->getChordType()->name);
}

std::vector<uint8_t> getFormulaDegrees (const MusicTheory::ChordType& chordType)
{
    std::vector<uint8_t> degrees;

    for (const auto& item : chordType.formula)
    {
        // Only leading accidentals are stripped, and reading stops at the first character that is
        // not a digit: "b13" gives 13, "#11" gives 11.
        const auto digits = item.trimCharactersAtStart ("b#").initialSectionContainingOnly ("0123456789");
        degrees.push_back (static_cast<uint8_t> (digits.getIntValue()));
    }

    return degrees;
}

std::vector<uint8_t> applyDynamicVoicing (Mode mode, int tonicMidi, const std::shared_ptr<const MusicTheory::Chord>& academic,
                                          const std::vector<uint8_t>& notes)
{
    if (notes.empty())
        return {};

    const auto shift = mode == Mode::Dynamic ? 0 : (mode == Mode::DynamicPlusOneOctave ? 12 : 24);
    const auto degrees = degreesOf (academic);
    std::vector<int> result;
    result.reserve (notes.size() + 1);

    for (size_t i = 0; i < notes.size(); ++i)
    {
        const int note = notes[i];

        // The first note goes in twice: here two octaves down as the bass, then again below like
        // the others.
        if (i == 0)
            result.push_back (note + shift - 24);

        // Degrees 0 to 6 may lie 6 semitones from the tonic and 7 to 13 may lie 18; notes further
        // away come down an octave. With tonic 60, mode Dynamic and 67, 71, 74 as degrees 1, 3, 5,
        // all three drop, to 55, 59, 62, over a bass of 43.
        const auto tooFar = std::abs (note - tonicMidi) > lookUp (dynamicDistanceLimit, degreeAt (degrees, i));
        result.push_back (note + shift - (tooFar ? 12 : 0));
    }

    std::stable_sort (result.begin(), result.end());
    closeGaps (result, 1); // the bass keeps its distance
    return toMidiNotes (result);
}

std::vector<uint8_t> applyOpenVoicing (Mode mode, const std::shared_ptr<const MusicTheory::Chord>& academic,
                                       const std::vector<uint8_t>& notes)
{
    if (notes.empty())
        return {};

    const auto shift = mode == Mode::OpenVoicingPlusOneOctave ? 0 : -12;
    const auto degrees = degreesOf (academic);
    std::vector<int> result;
    result.reserve (notes.size() + 1);

    for (size_t i = 0; i < notes.size(); ++i)
        result.push_back (notes[i] + shift + lookUp (openLift, degreeAt (degrees, i)));

    // A seventh on top takes back the lift the table gave it: 60, 64, 67, 71 as degrees 1, 3, 5, 7
    // gives 48, 64, 55, 59 in mode OpenVoicing.
    if (degreeAt (degrees, notes.size() - 1) == 7)
        result.back() -= 12;

    // Must come before the sort, while the front is still the chord's first note. The example
    // gains 60 and ends as 48, 55, 59, 60, 64.
    result.push_back (result.front() + 12);
    std::stable_sort (result.begin(), result.end());
    closeGaps (result, 0);
    return toMidiNotes (result);
}

std::vector<uint8_t> applyGuitarVoicing (std::shared_ptr<const MusicTheory::Chord> academic, const std::vector<uint8_t>& notes)
{
    if (notes.empty())
        return {};

    const auto degrees = degreesOf (academic);
    const auto has = [&] (uint8_t degree)
    {
        for (size_t i = 0; i < notes.size(); ++i)
            if (degreeAt (degrees, i) == degree)
                return true;

        return false;
    };

    const auto has7 = has (7);
    const auto has6or13 = has (6) || has (13);
    auto lift = guitarLift;

    // A ninth with a seventh or a sixth leaves the third down and lifts the fifth instead.
    if (has (9) && (has7 || has6or13))
    {
        // With 60, 64, 67, 70, 74 as degrees 1, 3, 5, 7, 9 the result is 48, 52, 58, 62, 67. The
        // table is a copy, so the change holds for this chord alone.
        lift[5] = 12;
        lift[3] = 0;
        lift[9] = 0;
    }

    std::vector<int> result;
    result.reserve (notes.size() + 1);

    for (size_t i = 0; i < notes.size(); ++i)
        result.push_back (notes[i] + lookUp (lift, degreeAt (degrees, i)) - 12);

    // Without a sixth, seventh or thirteenth the first note is doubled an octave up, read before
    // sorting moves it: 60, 64, 67 becomes 48, 55, 60, 64.
    if (! has6or13 && ! has7)
        result.push_back (result.front() + 12);

    std::stable_sort (result.begin(), result.end());
    return toMidiNotes (result);
}

void applyDropVoicing (std::vector<uint8_t>& notes, bool drop2, bool drop3, bool drop4)
{
    std::vector<int> result (notes.begin(), notes.end());
    const auto size = result.size();

    // Positions count from the top of the incoming order, since nothing is sorted until all drops
    // are done. Drop 2 turns 60, 64, 67, 71 into 55, 60, 64, 71; drops 2 and 3 together give 52,
    // 55, 60, 71.
    for (const auto& [drop, fromTop] : { std::pair { drop2, 2u }, std::pair { drop3, 3u }, std::pair { drop4, 4u } })
        if (drop && size >= fromTop)
            result[size - fromTop] -= 12;

    std::stable_sort (result.begin(), result.end());
    notes = toMidiNotes (result);
}

void constraintMidiNotesNoDuplicate (std::vector<uint8_t>& notes, uint8_t low, uint8_t high)
{
    // Ascending order gives lower notes the first claim on a place.
    std::stable_sort (notes.begin(), notes.end());
    std::vector<uint8_t> result;
    result.reserve (notes.size());

    const auto fits = [&] (int value)
    { return value >= low && value <= high && std::find (result.begin(), result.end(), static_cast<uint8_t> (value)) == result.end(); };

    // Tries x + step, x + 2 step, ... while the previous candidate was still inside the range.
    const auto place = [&] (int note, int step)
    {
        for (auto candidate = note + step;; candidate += step)
        {
            if (fits (candidate))
            {
                result.push_back (static_cast<uint8_t> (candidate));
                return true;
            }

            if (step > 0 ? candidate >= high : candidate <= low)
                return false;
        }
    };

    for (const int note : notes)
    {
        // A note that does not fit tries upwards first, and downwards only if that fails. In the
        // range 36 to 59, the notes 48 and 60 become 48 and 36: 60 cannot go up, finds 48 taken
        // and moves on to 36. A note below the range can only go up.
        if (fits (note))
            result.push_back (static_cast<uint8_t> (note));
        else if (! (note < high && place (note, 12)) && note > low)
            place (note, -12);
    }

    std::stable_sort (result.begin(), result.end());
    notes = std::move (result);
}

std::vector<uint8_t> applyVoiceGrouping (const std::shared_ptr<const Chord>& chord,
                                         const Data& voicingData,
                                         const std::shared_ptr<const MusicTheory::Scale>& scale,
                                         Mode mode)
{
    const auto own = chord != nullptr ? chord->getInternalChord (true) : nullptr;
    const auto academic = getAcademicChord (own);

    if (academic == nullptr)
        return {};

    const auto scaleRoot = scale != nullptr && scale->getNote() != nullptr ? scale->getNote()->getPitch() : 0;
    // A non-null academic form proves that own is not null, since getAcademicChord returns null
    // for a null chord. With the scale on 7, a chord root of 2 takes octave 4 and one of 9 takes
    // octave 3, seven and two semitones above the scale's root.
    const auto chordRoot = getRootPitchClass (*own);

    // The root then lies from the scale's root up to eleven semitones above it.
    academic->setOctave (chordRoot < scaleRoot ? 4 : 3);
    auto notes = toMidiNotes (academic->getMidiNotes());

    const auto folded = [&chord] (uint8_t low, uint8_t high)
    {
        auto keys = chord->getMidiNotes();
        constraintMidiNotesNoDuplicate (keys, low, high);
        return keys;
    };

    const auto dropped = [&notes] (bool drop2, bool drop3, bool drop4)
    {
        applyDropVoicing (notes, drop2, drop3, drop4);
        return notes;
    };

    // A stored mode outside the enumeration ends in the default and gives the plain academic
    // notes, like None.
    switch (mode)
    {
        case Mode::GroupingC1B2: return folded (36, 59);
        case Mode::GroupingC2B3: return folded (48, 71);
        case Mode::GroupingC3B4: return folded (60, 83);
        case Mode::Dynamic:
        case Mode::DynamicPlusOneOctave:
        case Mode::DynamicPlusTwoOctaves: return applyDynamicVoicing (mode, scaleRoot + 60, academic, notes);
        case Mode::OpenVoicing:
        case Mode::OpenVoicingPlusOneOctave: return applyOpenVoicing (mode, academic, notes);
        case Mode::GuitarVoicing: return applyGuitarVoicing (academic, notes);
        case Mode::Drop2: return dropped (true, false, false);
        case Mode::Drop3: return dropped (false, true, false);
        case Mode::Drop4: return dropped (false, false, true);
        case Mode::Drop2And3: return dropped (true, true, false);
        case Mode::Extracted: return applyVoicingData (own, voicingData);
        case Mode::None:
        default: return notes;
    }
}
} // namespace Tonvia::Sequencer::Voicing
