/*
 * Builds lists of chords derived from a scale or a chord, such as inversions, drop voicings,
 * parallels, negative harmony and related types. Several lists start from the scale's diatonic
 * triads and alter them or find neighbours among them, while related chords come from the
 * catalogue through a chain of filters. Chords taken from the scale's cache or the catalogue are
 * copied before their octave is set, because the originals are shared. Altered notes go back
 * through ChordsData to be recognised as chords.
 */
#include "State/Utils.h"

#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Utilities/StableSort.h"

#include <algorithm>
#include <bitset>

namespace Tonvia::State::Utils
{
namespace
{
    using MusicTheory::Chord;
    using MusicTheory::ChordsData;

    ChordList diatonicTriads (const ScalePtr& scale, int octave)
    {
        // A null scale gives an empty list, so callers can loop over the result without a check.
        return scale != nullptr ? scale->getDiatonicChords (octave) : ChordList();
    }

    // For each triad, the first triad whose root lies the interval above its root, a new chord in root
    // position, an octave up when that root lies below.
    ChordList diatonicNeighbours (const ScalePtr& scale, int octave, int interval)
    {
        const auto triads = diatonicTriads (scale, octave);
        ChordList result;

        for (const auto& triad : triads)
        {
            const auto rootPitch = triad->getRoot()->getPitch();
            // In C major with interval 7, the triad on C finds G in the same octave. The one on F
            // gives 12, then 0, so C is placed an octave up.
            const auto pitch = (rootPitch + interval) % 12;
            const auto found = std::find_if (triads.begin(), triads.end(),
                                             [pitch] (const ChordPtr& candidate) { return candidate->getRoot()->getPitch() == pitch; });

            // A triad without a neighbour is left out, so the list can be shorter than the scale:
            // in C major with interval 7, B would need F sharp.
            if (found != triads.end())
                result.push_back (std::make_shared<Chord> ((*found)->getRoot(), (*found)->getChordType(),
                                                           pitch < rootPitch ? octave + 1 : octave, 0));
        }

        return result;
    }

    // Must match the catalogue's type names exactly, including case. The order here has no effect,
    // since getRelatedChords sorts its result.
    const juce::StringArray relatedChordTypeNames { "maj",  "min",   "maj7",  "min7", "sus2",  "sus4",  "6",
                                                    "7",    "maj9",  "maj11", "maj13", "min9", "min11", "min13" };

    int noteCountOf (const ConstChordPtr& chord)
    {
        return static_cast<int> (chord->getNotes().size());
    }
} // namespace

ChordList getVariationChords (const ScalePtr& scale, VariationSubcategory degree, int octave)
{
    ChordList result;
    // The enumerator's value is used as the index of the scale note. A five-note scale has no
    // index 5 or 6, so those degrees give an empty list.
    const auto index = static_cast<int> (degree);

    if (scale == nullptr || ! juce::isPositiveAndBelow (index, static_cast<int> (scale->getNotes().size())))
        return result;

    // Copies: the scale's cache is shared with every instance and other threads.
    for (const auto& chord : scale->getChordsForNote (scale->getNotes()[static_cast<size_t> (index)]))
    {
        auto copy = std::make_shared<Chord> (chord);
        copy->setOctave (octave);
        result.push_back (std::move (copy));
    }

    return result;
}

ChordList getInversionChords (const ScalePtr& scale, InversionSubcategory subcategory, int octave)
{
    auto chords = diatonicTriads (scale, octave);

    for (auto& chord : chords)
    {
        switch (subcategory)
        {
            case InversionSubcategory::FirstInversion:
                chord->setInversionIdx (1);
                break;
            case InversionSubcategory::SecondInversion:
                chord->setInversionIdx (2);
                break;
            case InversionSubcategory::Drop2:
            case InversionSubcategory::Drop2And3:
            {
                auto dropped = applyDropVoicing (chord, true, subcategory == InversionSubcategory::Drop2And3, false);
                // Recognising the dropped notes can settle on another octave, so the source
                // chord's octave is put back.
                dropped->setOctave (chord->getOctave());
                chord = std::move (dropped);
                break;
            }
            // These three leave the diatonic triads as they are. They are the inversion
            // subcategories that ColourSettings::voicingIndexMap gives an index.
            case InversionSubcategory::SeventhsInverted:
            case InversionSubcategory::OctavesAndInvertedThirds:
            case InversionSubcategory::TriadsInverted:
            default:
                break;
        }
    }

    return chords;
}

// Lowers the chosen voices by an octave and has the result recognised as a chord. The input is not
// changed, since the work is done on a list of its MIDI notes.
ChordPtr applyDropVoicing (const ConstChordPtr& chord, bool dropSecond, bool dropThird, bool dropFourth)
{
    if (chord == nullptr)
        return nullptr;

    auto midiNotes = chord->getMidiNotes();
    // For 60 64 67 71 the count is 4, so the second voice is index 2 and 67 drops to 55; the third
    // is index 1 and 64 drops to 52. A voice the chord lacks, such as the fourth of a triad, is
    // skipped.
    const auto count = static_cast<int> (midiNotes.size());

    // Counted from the top: the second voice is the second-highest note.
    for (const auto& [chosen, fromTop] : { std::pair { dropSecond, 2 }, std::pair { dropThird, 3 }, std::pair { dropFourth, 4 } })
        if (chosen && count - fromTop >= 0)
            midiNotes[static_cast<size_t> (count - fromTop)] -= 12;

    // A dropped note is now out of order: 60 64 55 71 becomes 55 60 64 71, so that recognition
    // gets the notes from the bottom up.
    Utilities::stableSort (midiNotes.begin(), midiNotes.end(), std::less<int>());
    return std::make_shared<Chord> (ChordsData::get().getActiveChordFromMidiNotes (midiNotes));
}

std::pair<ChordList, juce::String> getVoicingChords (const Data::TonviaData& data, const ScalePtr& scale, int voicingSetId, int octave)
{
    const auto& chordSets = data.chordSets;
    const auto set = chordSets.getVoicingSetsById (voicingSetId);

    // An unknown id gives an empty list and an empty name.
    if (set == nullptr)
        return {};

    const auto writtenIn = MusicTheory::ScalesData::get().getScaleFromScaleId (chordSets.getVoicingSetsScaleIdById (voicingSetId));

    // Moving the set into the scale needs both scales. If either is missing, the chords come back
    // as the set has them, with the same octave shift.
    if (writtenIn != nullptr && scale != nullptr)
        return { Data::ChordSets::getChordsFromChordSetInScale (set, writtenIn, scale, octave + 1, false), set->name };

    return { Data::ChordSets::getChordsFromChordSet (set, octave + 1), set->name };
}

ChordList getParallelChords (const ScalePtr& scale, int octave)
{
    ChordList result;

    // P reduces each triad first, so a diminished one counts as minor and its parallel is major.
    // Triads with no parallel are left out.
    for (const auto& triad : diatonicTriads (scale, octave))
        if (auto parallel = getPTransformationChord (triad))
            result.push_back (std::move (parallel));

    return result;
}

ChordList getNegativeHarmonyChords (const ScalePtr& scale, int octave)
{
    ChordList result;

    if (scale == nullptr)
        return result;

    // The reflection about the axis between root and fifth: C and G, D and F, E and E flat, ... for C.
    const auto axis = 2 * scale->getNote()->getPitch() + 7;
    std::vector<int> reflected;

    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // modulo. For C the axis is 7, and B (11) gives -4, then 8, which is A flat.
    for (const auto& note : scale->getNotes())
        reflected.push_back (((axis - note->getPitch()) % 12 + 12) % 12);

    const auto count = reflected.size();

    // Stacks every second reflected note, wrapping at the end. C major reflects to 7 5 3 2 0 10 8,
    // so degree 0 takes 7 3 0, which is C minor, and degree 6 takes 8 5 2, which is D diminished.
    for (size_t degree = 0; degree < count; ++degree)
    {
        // Recognised at any octave first, then placed, so the octave means what it does everywhere.
        const std::vector<int> midiNotes { reflected[degree], reflected[(degree + 2) % count], reflected[(degree + 4) % count] };
        const auto recognised = ChordsData::get().getActiveChordFromMidiNotes (midiNotes);

        // Unrecognised stacks are skipped, so positions in the list need not match scale degrees.
        if (recognised == nullptr || recognised->getRoot() == nullptr || recognised->getMidiNotes().empty())
            continue;

        auto chord = std::make_shared<Chord> (recognised);
        chord->setOctave (octave);
        result.push_back (std::move (chord));
    }

    return result;
}

ChordList getDominantChords (const ScalePtr& scale, int octave)
{
    return diatonicNeighbours (scale, octave, 7);
}

ChordList getSubdominantChords (const ScalePtr& scale, int octave)
{
    // Five semitones up is a fourth. In C major the triad on F has no entry, because B flat is not
    // a root there.
    return diatonicNeighbours (scale, octave, 5);
}

ChordList getRelatedChords (const ConstChordPtr& chord)
{
    if (chord == nullptr || chord->getRoot() == nullptr)
        return {};

    const auto midiNotes = chord->getMidiNotes();

    if (midiNotes.empty())
        return {};

    // Counts doubled notes once, so the size window below does not grow with octave doublings.
    std::bitset<12> pitchClasses;

    for (const auto midiNote : midiNotes)
        pitchClasses.set (static_cast<size_t> (Midi::getPitchClass (midiNote)));

    const auto distinct = static_cast<int> (pitchClasses.count());
    // Candidates have from `distinct` up to `largest` notes: 3 to 5 for a triad, 4 to 6 for four
    // pitch classes, and never more than 7.
    const auto largest = distinct >= 5 ? 7 : distinct + 2;

    // The size filter also drops null entries, so the filters after it can use each candidate
    // without a check.
    auto related = filterChordsBySize (ChordsData::get().getChords (chord->getRoot()), std::less_equal<int>(), largest);
    related = filterChordsBySize (related, std::greater_equal<int>(), distinct);
    related = filterChords (related, [] (const ConstChordPtr& candidate)
                            { return relatedChordTypeNames.contains (candidate->getChordType()->name); });
    // Leaves out the chord's own type, compared by pointer and not by name.
    related = filterChords (related, [&chord] (const ConstChordPtr& candidate) { return candidate->getChordType() != chord->getChordType(); });

    // Stable, so chords of one size keep the catalogue's order and the row is the same every time.
    Utilities::stableSort (related.begin(), related.end(), OrderChordByNumberOfNotesAndPitch());

    ChordList result;

    for (const auto& candidate : related)
    {
        auto copy = std::make_shared<Chord> (candidate);
        copy->setOctave (2);
        result.push_back (std::move (copy));
    }

    return result;
}

// Orders by note count, then by root pitch. Null chords go last, and two nulls compare as equal,
// which keeps the ordering valid for sorting; chords without a root come first within their size.
bool OrderChordByNumberOfNotesAndPitch::operator() (const ConstChordPtr& first, const ConstChordPtr& second) const
{
    if (first == nullptr || second == nullptr)
        return first != nullptr;

    if (noteCountOf (first) != noteCountOf (second))
        return noteCountOf (first) < noteCountOf (second);

    const auto pitchOf = [] (const ConstChordPtr& chord) { return chord->getRoot() != nullptr ? chord->getRoot()->getPitch() : -1; };
    return pitchOf (first) < pitchOf (second);
}

// The comparison receives the note count first and the value second, so std::less_equal keeps
// chords of at most that many notes.
ConstChordList filterChordsBySize (const ConstChordList& chords, const std::function<bool (int, int)>& comparison, int value)
{
    return filterChords (chords, [&] (const ConstChordPtr& chord) { return chord != nullptr && comparison (noteCountOf (chord), value); });
}

ConstChordList filterChords (const ConstChordList& chords, const std::function<bool (const ConstChordPtr&)>& predicate)
{
    ConstChordList result;
    // Keeps the input order and copies only the pointers, so the chords stay shared with the input
    // list.
    std::copy_if (chords.begin(), chords.end(), std::back_inserter (result), predicate);
    return result;
}
} // namespace Tonvia::State::Utils
