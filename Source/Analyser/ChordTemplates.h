#pragma once

#include <array>
#include <bitset>
#include <utility>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia
{
/** The chords a window of pitch-class weights is read as: the triads, sevenths, sixths and
    ninths a musician names, each a set of intervals above its root. A window is read as the
    template that correlates best with its treble weights, a template rooted on the bass note
    gaining a little: a larger template costs what its added tone does not bring, so a seventh
    or a sixth wins only where it sounds clearly. */
class ChordTemplates
{
public:
    /** Pitch class (0 = C) and weight, for the twelve pitch classes, in any order. */
    using WeightArray = std::array<std::pair<int, float>, 12>;

    /** A bass weight above this is a bass note of the chord. */
    static constexpr float bassNote = 0.35f;

    /** The chord's pitch classes, each as its distance in semitones above the pitch class. */
    static std::bitset<12> intervalsAbove (const MusicTheory::Chord& chord, int pitchClass);

    /** The notes' pitch classes as the template they are, in close position from its root
        (+ 48) up; of the templates they are on several roots, the one on the strongest bass
        note, else the first template, else the one on the first note. Empty when the notes are
        no template. */
    static std::vector<int> asTemplate (const std::vector<int>& notes, const WeightArray& bassWeights);

    /** The notes of the best-fitting template in close position from its root (+ 48) up, a
        template on a bass note gaining a fifth of its weight; empty when no template has all
        its tones at a tenth of the strongest treble weight. */
    static std::vector<int> bestFittingNotes (const WeightArray& trebleWeights, const WeightArray& bassWeights);
};
} // namespace Tonvia
