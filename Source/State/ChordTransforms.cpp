/*
 * Derives chords from a given chord by the neo-Riemannian moves P, L, R, N and S, and lists the
 * chords on roots a third or sixth away. The moves first cut the chord down to a major or minor
 * triad with getMajorOrMinorBasicTriad. P then swaps the chord type, while L and R shift one pitch
 * class and have the notes recognised again; N and S chain these three. A null chord passes
 * through a chain as null.
 */
#include "State/Utils.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Voicing.h"

#include <algorithm>

namespace Tonvia::State::Utils
{
namespace
{
    using MusicTheory::Chord;
    using MusicTheory::ChordTypeData;

    bool hasItem (const std::vector<juce::String>& formula, const char* item)
    {
        return std::find (formula.begin(), formula.end(), item) != formula.end();
    }

    // The notes of the basic triad with those of one pitch class moved by the semitones, recognised.
    ChordPtr moveTriadNote (const Chord& triad, int pitchClass, int semitones)
    {
        auto midiNotes = triad.getMidiNotes();

        // Every note of the pitch class moves, so doublings in other octaves stay together. C
        // major as 60 64 67 with pitch class 0 moved by -1 becomes 59 64 67, which is E minor.
        for (auto& midiNote : midiNotes)
            if (Midi::getPitchClass (midiNote) == pitchClass)
                midiNote += semitones;

        return std::make_shared<Chord> (MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (midiNotes));
    }

    int fifthPitchClassOf (const Chord& triad)
    {
        const auto root = triad.getRoot()->getPitch();
        // A perfect fifth stands in when the formula names none. The sum can pass 11, hence the
        // modulo on return: root 7 gives 14, then 2.
        auto fifth = root + 7;

        for (const auto& item : triad.getChordType()->formula)
            if (item == "b5" || item == "5" || item == "#5")
                fifth = root + ChordTypeData::getIntervalValueFromFormulaItem (item);

        return fifth % 12;
    }

    enum class Exchange
    {
        leadingTone,
        relative
    };

    // L moves the root of a major triad down a semitone, the fifth of a minor one up; R moves the fifth
    // of a major triad up a tone, the root of a minor one down.
    ChordPtr exchange (const ConstChordPtr& chord, Exchange kind)
    {
        const auto triad = getMajorOrMinorBasicTriad (chord);

        if (triad == nullptr)
            return nullptr;

        const auto root = triad->getRoot()->getPitch();
        const auto fifth = fifthPitchClassOf (*triad);
        const auto minor = triad->getChordType()->isMinor;

        // For A minor, L raises E to F and gives F major. For C major, it lowers C to B and gives
        // E minor.
        if (kind == Exchange::leadingTone)
            return minor ? moveTriadNote (*triad, fifth, 1) : moveTriadNote (*triad, root, -1);

        // For C major, R raises G to A and gives A minor. For A minor, it lowers A to G and gives
        // C major.
        return minor ? moveTriadNote (*triad, root, -2) : moveTriadNote (*triad, fifth, 2);
    }
} // namespace

ChordList getAllMediantsChords (const ConstChordPtr& chord, int octave)
{
    ChordList result;

    // A negative pitch is treated like a missing root, so the arithmetic below starts from a real
    // pitch class.
    if (chord == nullptr || chord->getRoot() == nullptr || chord->getRoot()->getPitch() < 0)
        return result;

    const auto& types = ChordTypeData::get();
    const auto minor = types.getChordTypeFromName ("min");
    const auto major = types.getChordTypeFromName ("maj");
    const auto root = chord->getRoot()->getPitch();

    // Minor and major on the minor sixth, major sixth, minor third and major third above the root.
    for (const auto interval : { 8, 9, 3, 4 })
    {
        const auto pitch = (root + interval) % 12;
        const auto note = MusicTheory::NotesData::get().getNoteFromPitch (pitch);
        // A pitch that wrapped past 11 lies below the root as a number and goes an octave up to
        // stay above it. From A (9), an interval of 8 gives 17, then 5, which is F in the next
        // octave.
        const auto mediantOctave = pitch < root ? octave + 1 : octave;
        result.push_back (std::make_shared<Chord> (note, minor, mediantOctave, 0));
        result.push_back (std::make_shared<Chord> (note, major, mediantOctave, 0));
    }

    return result;
}

// Reduces a chord to its major or minor triad, keeping its root, octave and inversion index. The
// third alone decides between the two types; altered fifths are replaced by a plain one.
ChordPtr getMajorOrMinorBasicTriad (const ConstChordPtr& chord)
{
    if (chord == nullptr || chord->getRoot() == nullptr || chord->getChordType() == nullptr || chord->getRoot()->getPitch() < 0)
        return nullptr;

    const auto& formula = chord->getChordType()->formula;
    std::vector<juce::String> kept;
    bool hasRoot = false, hasThird = false, hasFifth = false;

    // The first root, third and fifth in formula order, then whichever of them is missing.
    for (const auto& item : formula)
    {
        // Any other item also binds to hasFifth, but the test below lets only the four plain items
        // set a flag. So "b5" and "#5" do not count: 1 b3 b5 b7 keeps 1 and b3, gains 5 and
        // becomes minor.
        auto& has = item == "1" ? hasRoot : item == "b3" || item == "3" ? hasThird : hasFifth;

        if ((item == "1" || item == "b3" || item == "3" || item == "5") && ! has)
        {
            kept.push_back (item);
            has = true;
        }
    }

    if (! hasRoot)
        kept.push_back ("1");

    // Without a third the triad is major, unless the formula has "#9", which sounds the same pitch
    // class as a minor third.
    if (! hasThird)
        kept.push_back (hasItem (formula, "#9") ? "b3" : "3");

    if (! hasFifth)
        kept.push_back ("5");

    std::vector<int> intervals;

    for (const auto& item : kept)
        intervals.push_back (ChordTypeData::getIntervalValueFromFormulaItem (item));

    // Root, third and fifth in any order are the catalogue's major or minor triad: built from the type
    // directly, with no recognition, and voiced in the kept order where that differs from the type's.
    const auto type = ChordTypeData::get().getChordTypeFromName (hasItem (kept, "b3") ? "min" : "maj");
    if (type == nullptr)
        return nullptr;

    auto triad = std::make_shared<Chord> (chord->getRoot(), type, chord->getOctave(), chord->getInversionIdx());

    // Added items go to the end, so the order can differ: a suspended 1 4 5 keeps 1 and 5, gains
    // 3, and gives the intervals 0 7 4.
    if (intervals != type->intervals)
        triad->setVoicing (std::make_shared<MusicTheory::Voicing> (intervals, MusicTheory::Voicing::chordKind, chord->getRoot()->getPitch(), 0));

    return triad;
}

ChordPtr getPTransformationChord (const ConstChordPtr& chord)
{
    const auto triad = getMajorOrMinorBasicTriad (chord);

    if (triad == nullptr)
        return nullptr;

    const auto& typeName = triad->getChordType()->name;

    if (typeName != "maj" && typeName != "min")
        return nullptr;

    const auto parallel = ChordTypeData::get().getChordTypeFromName (typeName == "maj" ? "min" : "maj");
    // Root, octave and inversion index carry over, but a voicing set on the basic triad does not.
    return std::make_shared<Chord> (triad->getRoot(), parallel, triad->getOctave(), triad->getInversionIdx());
}

ChordPtr getLTransformationChord (const ConstChordPtr& chord)
{
    return exchange (chord, Exchange::leadingTone);
}

ChordPtr getRTransformationChord (const ConstChordPtr& chord)
{
    return exchange (chord, Exchange::relative);
}

ChordPtr getNTransformationChord (const ConstChordPtr& chord)
{
    // Applied from the inside out, R then L then P: C major goes to A minor, F major and finally F
    // minor.
    return getPTransformationChord (getLTransformationChord (getRTransformationChord (chord)));
}

ChordPtr getSTransformationChord (const ConstChordPtr& chord)
{
    // Applied from the inside out, L then P then R: C major goes to E minor, E major and finally C
    // sharp minor.
    return getRTransformationChord (getPTransformationChord (getLTransformationChord (chord)));
}

ChordPtr neoRiemannianTransformChord (const ConstChordPtr& chord, const juce::String& transformName)
{
    const auto triad = getMajorOrMinorBasicTriad (chord);

    if (transformName == "P")
        return getPTransformationChord (triad);
    if (transformName == "L")
        return getLTransformationChord (triad);
    if (transformName == "R")
        return getRTransformationChord (triad);
    if (transformName == "N")
        return getNTransformationChord (triad);
    if (transformName == "S")
        return getSTransformationChord (triad);

    // An unknown name returns the basic triad unchanged; for a chord that cannot be reduced this
    // is null.
    return triad;
}

ChordList getAllNeoRiemannianChords (const ConstChordPtr& chord)
{
    ChordList result;

    if (chord == nullptr)
        return result;

    // The list keeps one slot per name in this order. Entries are null when the chord has no
    // usable root or type, so callers must check them.
    for (const auto* name : { "P", "L", "R", "N", "S" })
        result.push_back (neoRiemannianTransformChord (chord, name));

    return result;
}
} // namespace Tonvia::State::Utils
