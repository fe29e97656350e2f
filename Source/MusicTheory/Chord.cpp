/*
 * Builds chords from a root and type or from a voicing, and derives their MIDI notes and names.
 * The constructors for these gather their parts in a Content through a static builder, then hand
 * it to one private constructor that clamps octave and inversion and calls update. Voicing
 * builders also pass through identify, which settles root and type. computeMidiNotes is the single
 * place where intervals become MIDI notes, both for identifying and for the finished chord. Names
 * are recognised afresh from the MIDI notes, so they follow a changed octave, inversion or
 * voicing.
 */
#include "MusicTheory/Chord.h"

#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"

#include <algorithm>

namespace Tonvia::MusicTheory
{
// The parts that a builder settles before the chord exists. Root and chord type may stay null, the
// voicing may not.
struct Chord::Content
{
    std::shared_ptr<Note> root;
    std::shared_ptr<ChordType> chordType;
    Notes notes;
    Notes voicingNotes;
    std::shared_ptr<Voicing> voicing;
    std::vector<int> intervals;
};

namespace
{
    // Turns null into a rest without intervals, so the rest of the class can dereference the
    // voicing unchecked.
    std::shared_ptr<Voicing> voicingOrEmpty (std::shared_ptr<Voicing> voicing)
    {
        jassert (voicing != nullptr);
        return voicing != nullptr ? voicing : std::make_shared<Voicing> (std::vector<int>(), Voicing::restKind, 0, 0);
    }

    std::vector<int> sorted (std::vector<int> values)
    {
        std::sort (values.begin(), values.end());
        return values;
    }

    // Rounds towards minus infinity for a positive divisor, where plain division rounds towards
    // zero: -1 by 3 gives -1, not 0.
    int floorDivision (int value, int divisor)
    {
        const auto quotient = value / divisor;
        return value % divisor < 0 ? quotient - 1 : quotient;
    }

    // The voicing rotated by the inversion: the new bass first, every other value lifted to or above
    // it and moved by octaves (up for positive inversions, down for negative ones) off values taken.
    std::vector<int> invert (std::vector<int> values, int inversionIdx)
    {
        const auto count = static_cast<int> (values.size());

        if (inversionIdx == 0 || count == 0)
            return values;

        // Splits the inversion into whole octaves and a rotation from 0 to count - 1. With 0 4 7,
        // inversion 1 gives shift 0 and rotation 1, ending as 4 7 12; inversion -1 gives shift -1
        // and rotation 2, ending as -5 0 4.
        const auto octaveShift = floorDivision (inversionIdx, count);
        std::rotate (values.begin(), values.begin() + (inversionIdx - count * octaveShift), values.end());

        const auto bass = values.front();
        const auto collisionStep = inversionIdx > 0 ? 12 : -12;
        std::vector<int> shaped { bass };

        for (size_t i = 1; i < values.size(); ++i)
        {
            auto value = values[i];

            // Adding 11 rounds up to the fewest octaves that reach the bass: value 0 under bass 14
            // gives 25 / 12 = 2 and becomes 24.
            if (value < bass)
                value += 12 * ((bass - value + 11) / 12);

            // Keeps octave doublings apart. With 0 4 7 12 and inversion 1, the 0 is lifted to 12,
            // which is taken, and moves on to 24.
            while (std::find (shaped.begin(), shaped.end(), value) != shaped.end())
                value += collisionStep;

            shaped.push_back (value);
        }

        // Applied last, so that the lifting and the collision test above work within one octave
        // position.
        for (auto& value : shaped)
            value += 12 * octaveShift;

        return shaped;
    }

    int clampedOctave (int octave)
    {
        return std::clamp (octave, Chord::lowestOctave, Chord::highestOctave);
    }

    int clampedInversion (int inversionIdx)
    {
        return std::clamp (inversionIdx, -Chord::maximumInversion, Chord::maximumInversion);
    }

} // namespace

Chord::Chord (std::shared_ptr<Note> rootToUse, std::shared_ptr<ChordType> chordTypeToUse, int octaveToUse, int inversionIdxToUse)
    : Chord (fromChordType (std::move (rootToUse), std::move (chordTypeToUse)), octaveToUse, inversionIdxToUse)
{
}

Chord::Chord (const std::shared_ptr<Scale>& scale, std::shared_ptr<Voicing> voicingToUse, int octaveToUse, int inversionIdxToUse)
    : Chord (fromVoicingInScale (scale, voicingOrEmpty (std::move (voicingToUse)), octaveToUse, inversionIdxToUse),
             octaveToUse, inversionIdxToUse)
{
}

Chord::Chord (std::shared_ptr<Voicing> voicingToUse, int octaveToUse, int inversionIdxToUse)
    : Chord (fromVoicing (voicingOrEmpty (std::move (voicingToUse)), octaveToUse, inversionIdxToUse), octaveToUse, inversionIdxToUse)
{
}

// Takes the parts as given, without identifying the chord again; only a null voicing is replaced.
Chord::Chord (std::shared_ptr<Note> rootToUse, std::shared_ptr<ChordType> chordTypeToUse, Notes notesToUse, Notes voicingNotesToUse,
              std::shared_ptr<Voicing> voicingToUse, std::vector<int> intervalsToUse, int octaveToUse, int inversionIdxToUse)
    : Chord (Content { std::move (rootToUse), std::move (chordTypeToUse), std::move (notesToUse), std::move (voicingNotesToUse),
                       voicingOrEmpty (std::move (voicingToUse)), std::move (intervalsToUse) },
             octaveToUse, inversionIdxToUse)
{
}

Chord::Chord (const std::shared_ptr<const Chord>& other)
    : Chord (other->root, other->chordType, other->notes, other->voicingNotes, other->voicing, other->intervals, other->octave,
             other->inversionIdx)
{
}

Chord::Chord (const Chord& other)
    : root (other.root),
      chordType (other.chordType),
      notes (other.notes),
      voicingNotes (other.voicingNotes),
      voicing (other.voicing),
      intervals (other.intervals),
      inversionIdx (other.inversionIdx),
      octave (other.octave)
{
}

Chord::Chord (Content content, int octaveToUse, int inversionIdxToUse)
    : root (std::move (content.root)),
      chordType (std::move (content.chordType)),
      notes (std::move (content.notes)),
      voicingNotes (std::move (content.voicingNotes)),
      voicing (std::move (content.voicing)),
      intervals (std::move (content.intervals)),
      inversionIdx (clampedInversion (inversionIdxToUse)),
      octave (clampedOctave (octaveToUse))
{
    // Needs voicing, intervals, octave and inversion in place, so it comes after the initialisers.
    update();
}

// Root and chord type must not be null. The root itself stands for the first interval, so the loop
// starts at 1; root pitch 9 with interval 4 gives 13 % 12 = 1.
Chord::Content Chord::fromChordType (std::shared_ptr<Note> root, std::shared_ptr<ChordType> chordType)
{
    const auto& notesData = NotesData::get();
    auto typeIntervals = chordType->getIntervals();
    Notes notes { root };

    for (size_t i = 1; i < typeIntervals.size(); ++i)
        if (auto note = notesData.getNoteFromPitch ((typeIntervals[i] + root->getPitch()) % 12))
            notes.push_back (std::move (note));

    auto voicing = std::make_shared<Voicing> (typeIntervals, Voicing::chordKind, root->getPitch(), 0);
    auto voicingNotes = notes;
    return { std::move (root), std::move (chordType), std::move (notes), std::move (voicingNotes), std::move (voicing),
             std::move (typeIntervals) };
}

Chord::Content Chord::fromVoicingIntervals (std::shared_ptr<Voicing> voicing)
{
    // Root and type stay null until identify fills them. The intervals are a sorted copy, as
    // computeMidiNotes expects, and the voicing keeps its own order.
    return { nullptr,
             nullptr,
             ScalesData::getNotesFromVoicingIntervals (voicing, false),
             ScalesData::getNotesFromVoicingIntervals (voicing, true),
             voicing,
             sorted (voicing->intervals) };
}

Chord::Content Chord::fromVoicing (std::shared_ptr<Voicing> voicing, int octave, int inversionIdx)
{
    auto content = fromVoicingIntervals (voicing);
    identify (content, ChordsData::get().getChordForVoicing (voicing), octave, inversionIdx, false);
    return content;
}

Chord::Content Chord::fromVoicingInScale (const std::shared_ptr<Scale>& scale, std::shared_ptr<Voicing> voicing, int octave,
                                          int inversionIdx)
{
    // Such a voicing keeps its intervals unfitted, yet is still identified as in a scale, so an
    // unmatched one is named "?" and not by its interval.
    if (voicing->hasAbsoluteKind() || scale == nullptr)
    {
        auto content = fromVoicingIntervals (voicing);
        identify (content, ChordsData::get().getChordForVoicing (voicing), octave, inversionIdx, true);
        return content;
    }

    Content content { nullptr,
                      nullptr,
                      ScalesData::getNotesFromVoicingIntervalsFittedInScale (voicing, scale, false),
                      ScalesData::getNotesFromVoicingIntervalsFittedInScale (voicing, scale, true),
                      voicing,
                      fittedIntervals (*voicing, *scale) };

    identify (content, ChordsData::get().getChordForVoicingInScale (voicing, scale), octave, inversionIdx, true);
    return content;
}

std::vector<int> Chord::fittedIntervals (const Voicing& voicing, const Scale& scale)
{
    std::vector<int> result;

    // Each value names an octave and a scale degree; degrees the scale lacks give nothing.
    for (const auto value : voicing.intervals)
    {
        const auto [octaveOfValue, degreeNumber] = ScalesData::getOctaveDegreePairForVoicingIntervalValue (value);
        const auto& degreeName = ScalesData::getDegreeName (degreeNumber);

        if (scale.containsDegree (degreeName))
            result.push_back (12 * octaveOfValue + scale.getNoteAtDegree (degreeName)->getPitch() - voicing.rootOffset);
    }

    std::sort (result.begin(), result.end());
    return result;
}

void Chord::identify (Content& content, const std::shared_ptr<Chord>& match, int octave, int inversionIdx, bool inScale)
{
    const auto midi = computeMidiNotes (content.intervals, *content.voicing, octave, inversionIdx);

    // A rest keeps a null root and type, so readers of either must check for null.
    if (midi.empty() || content.voicingNotes.empty())
        return;

    // Only root and type come from the match; notes, voicing and intervals stay those of this
    // chord.
    if (match != nullptr)
    {
        content.root = match->root;
        content.chordType = match->chordType;
        return;
    }

    content.root = content.voicingNotes.front();

    if (inScale)
    {
        content.chordType = std::make_shared<ChordType> ("?", midi, content.root->getPitch());
        return;
    }

    // Two notes are named by their interval, the two lowest MIDI notes deciding.
    const auto distinctNotes = content.notes.size();
    const auto name = distinctNotes == 2 ? ChordTypeData::getIntervalChordTypeName (midi[1] - midi[0])
                    : distinctNotes == 1 ? ChordTypeData::getIntervalChordTypeName (0)
                                         : juce::String ("?");

    content.chordType = std::make_shared<ChordType> (name, midi, Midi::getPitchClass (midi.front()));
}

// Intervals must come in sorted, since an inversion counts positions from the lowest. Octave 2
// gives base 48, and a chord voicing with root offset 9 gives 57: intervals 0 4 7 become 57 61 64,
// or 61 64 69 in inversion 1.
std::vector<int> Chord::computeMidiNotes (const std::vector<int>& sortedIntervals, const Voicing& voicing, int octave, int inversionIdx)
{
    // Clamped here as well, because the builders and getMidiNotesAtOctave pass octaves as they
    // received them.
    auto base = 24 + 12 * clampedOctave (octave);

    // Interval 0 of a chord voicing is the root in the octave's base, whatever the lowest interval: one
    // below the root (a whole octave, or a note fitted into a scale) sounds below it on every root.
    if (voicing.kind == Voicing::chordKind)
        base += Midi::getPitchClass (voicing.rootOffset);
    else if (voicing.hasAbsoluteKind())
        base += voicing.transposition % 12;

    auto result = invert (sortedIntervals, clampedInversion (inversionIdx));

    for (auto& value : result)
        value += base;

    // An inversion can leave the values out of order: 0 4 14 in inversion 1 comes back as 4 14 12.
    // Naming takes the front as the bass.
    std::sort (result.begin(), result.end());
    return result;
}

// Has to follow each change of voicing, intervals, octave or inversion, or midiNotes goes stale.
void Chord::update()
{
    std::sort (intervals.begin(), intervals.end());
    midiNotes = computeMidiNotes (intervals, *voicing, octave, inversionIdx);
}

bool Chord::hasSameRootAndType (const Chord& other) const noexcept
{
    // Compares pitch and type name, not pointers, and gives false as soon as either chord lacks a
    // root or type.
    return root != nullptr && other.root != nullptr && chordType != nullptr && other.chordType != nullptr
        && root->getPitch() == other.root->getPitch() && chordType->name == other.chordType->name;
}

std::vector<int> Chord::getMidiNotesAtOctave (int octaveToUse) const
{
    return computeMidiNotes (intervals, *voicing, octaveToUse, inversionIdx);
}

void Chord::setVoicing (std::shared_ptr<Voicing> newVoicing)
{
    voicing = voicingOrEmpty (std::move (newVoicing));
    // A copy, because update sorts it in place and the voicing may be shared.
    intervals = voicing->intervals;
    update();
}

void Chord::setOctave (int newOctave)
{
    octave = clampedOctave (newOctave);
    update();
}

void Chord::setInversionIdx (int newInversionIdx)
{
    inversionIdx = clampedInversion (newInversionIdx);
    update();
}

juce::String Chord::getPitchName (const std::shared_ptr<Scale>& scale) const
{
    if (root == nullptr)
        return {};

    if (scale == nullptr)
        return root->getName();

    return scale->getNoteNameInScale (root);
}

juce::String Chord::getName (bool showBass) const
{
    return getNameInScale (nullptr, showBass);
}

juce::String Chord::getNameInScale (const std::shared_ptr<Scale>& scale, bool showBass) const
{
    if (midiNotes.empty())
        return "Rest";

    if (midiNotes.size() == 1 && ! notes.empty())
        return notes.front()->getName() + " Unison";

    // The sounding notes decide, not the stored root and type, so an inversion may be recognised
    // as another chord.
    return getNameInScaleForChord (scale, showBass, ChordsData::get().getActiveChordFromMidiNotes (midiNotes));
}

juce::String Chord::getNameInScaleForChord (const std::shared_ptr<Scale>& scale, bool showBass,
                                            const std::shared_ptr<const Chord>& recognisedChord) const
{
    if (recognisedChord == nullptr || recognisedChord->root == nullptr || recognisedChord->chordType == nullptr)
        return "Rest";

    auto name = recognisedChord->getPitchName (scale) + " " + recognisedChord->chordType->name;

    // A bass is added just for three or more notes and with a scale to spell it.
    if (midiNotes.size() >= 3 && showBass && scale != nullptr)
    {
        const auto bassPitch = Midi::getPitchClass (midiNotes.front());

        // Notes 64 67 72 under root pitch 0 have bass pitch 4, so the bass is appended; 60 64 67
        // have 0 and keep the plain name.
        if (bassPitch != recognisedChord->root->getPitch())
            name << " / " << scale->getBassNameInScale (NotesData::get().getNoteFromPitch (bassPitch), recognisedChord->root);
    }

    return name;
}
} // namespace Tonvia::MusicTheory
