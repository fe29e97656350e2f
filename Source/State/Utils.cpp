/*
 * Reduces a chord to a major or minor triad, and revoices a chord so that its notes stay close to
 * those of a previous one. Revoicing works on pitch classes: preserveMidiNotes maps each old note
 * to a near new pitch class, and applyMidiNotesToChord stores the notes as intervals from the
 * chord's octave. preserveVoices2 runs the two in that order.
 */
#include "State/Utils.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Voicing.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace Tonvia::State::Utils
{
std::shared_ptr<MusicTheory::Chord> getMajorOrMinorBasicTriad (const std::shared_ptr<const MusicTheory::Chord>& chord)
{
    if (chord == nullptr || chord->getChordType() == nullptr || chord->getRoot() == nullptr)
        return {};

    const auto& formula = chord->getChordType()->formula;
    std::optional<juce::String> root, third, fifth;

    // The first match of each kind wins and altered fifths match nothing, so 1 b3 b5 keeps 1 and
    // b3, then gains a plain 5.
    for (const auto& item : formula)
    {
        if (item == "1" && ! root)
            root = item;
        else if ((item == "b3" || item == "3") && ! third)
            third = item;
        else if (item == "5" && ! fifth)
            fifth = item;
    }

    std::vector<juce::String> kept;

    for (const auto& item : { root, third, fifth })
        if (item)
            kept.push_back (*item);

    if (! root)
        kept.push_back ("1");

    // Reached only without a b3 or 3: 1 4 5 gains a 3, while a formula with #9 gains a b3.
    if (! third)
        kept.push_back (std::find (formula.begin(), formula.end(), "#9") != formula.end() ? "b3" : "3");

    if (! fifth)
        kept.push_back ("5");

    std::vector<int> intervals;

    for (const auto& item : kept)
        intervals.push_back (MusicTheory::ChordTypeData::getIntervalValueFromFormulaItem (item));

    auto voicing = std::make_shared<MusicTheory::Voicing> (intervals, "chord", chord->getRoot()->getPitch(), 0);
    return std::make_shared<MusicTheory::Chord> (voicing, chord->getOctave(), chord->getInversionIdx());
}

std::vector<int> preserveMidiNotes (const std::vector<int>& previous, const std::vector<int>& next)
{
    if (previous.empty() || next.empty())
        return {};

    std::set<int> previousClasses, nextClasses;

    for (const auto note : previous)
        previousClasses.insert (note % 12);

    for (const auto note : next)
        nextClasses.insert (note % 12);

    struct Target
    {
        int pitchClass = -1, distance = 0;
    };

    std::map<int, Target> targets;

    for (const auto a : previousClasses)
    {
        Target target;

        for (const auto b : nextClasses)
        {
            if (b == a)
            {
                target = { a, 0 };
                break;
            }

            // A pitch class in both chords is kept for its own voice. From 0, 4, 7, 11 to 0, 4, 7
            // this leaves 11 without a target, and its notes are dropped.
            if (previousClasses.count (b) != 0)
                continue;

            const auto c = std::abs (a - b);
            const auto d = c <= 6 ? c : 12 - c;

            if (target.pitchClass < 0 || d < target.distance)
                target = { b, d };
        }

        targets[a] = target;
    }

    std::vector<int> moved;

    for (const auto note : previous)
    {
        const auto f = note % 12;
        const auto [t, d] = targets[f];

        if (t < 0)
            continue;

        // The short way may cross an octave boundary. For note 71 and target 0, f is 11 and d is
        // 1; 11 - 1 is not 0, so the shift is 1 and the result 72 instead of 60.
        const auto shift = t < f && f - d != t ? 1 : (t > f && f + d != t ? -1 : 0);
        moved.push_back (t + 12 * (note / 12 + shift));
    }

    return moved;
}

void applyMidiNotesToChord (MusicTheory::Chord& chord, const std::vector<int>& midiNotes)
{
    std::vector<int> intervals;

    // At octave 3, note 60 becomes interval 60 - 36 - 24 = 0.
    for (const auto note : midiNotes)
        intervals.push_back (note - 12 * chord.getOctave() - 24);

    const auto root = chord.getRoot() != nullptr ? chord.getRoot()->getPitch() : 0;
    chord.setVoicing (std::make_shared<MusicTheory::Voicing> (intervals, "detection", root, 0));
    chord.setInversionIdx (0);
}

void preserveVoices2 (const MusicTheory::Chord& previous, MusicTheory::Chord& next)
{
    applyMidiNotesToChord (next, preserveMidiNotes (previous.getMidiNotes(), next.getMidiNotes()));
}
} // namespace Tonvia::State::Utils
