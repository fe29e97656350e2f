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
/** The chords a window of pitch-class weights is read as: major, minor, diminished, suspended
    second and fourth triads, dominant, major and minor sevenths, each a set of intervals above
    its root. A window is read as the template that correlates best with its treble weights,
    a template rooted on the bass note gaining a little: a larger template costs what its added
    tone does not bring, so a seventh wins only where its seventh sounds clearly. */
class ChordTemplates
{
public:
    /** Pitch class (0 = C) and weight, for the twelve pitch classes, in any order. */
    using WeightArray = std::array<std::pair<int, float>, 12>;

    /** The chord's pitch classes, each as its distance in semitones above the pitch class. */
    static std::bitset<12> intervalsAbove (const MusicTheory::Chord& chord, int pitchClass);

    /** Whether the chord's notes are exactly one template on its root. */
    static bool isATemplate (const MusicTheory::Chord& chord);

    /** The notes of the best-fitting template: the bass pitch class + 48 when the strongest
        bass weight is above 0.35 and the template holds it, then the template's pitch classes
        + 60 from its root up. Empty when no template has all its tones at a tenth of the
        strongest treble weight. */
    static std::vector<int> bestFittingNotes (const WeightArray& trebleWeights, const WeightArray& bassWeights);
};
} // namespace Tonvia
