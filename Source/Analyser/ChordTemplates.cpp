#include "Analyser/ChordTemplates.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Note.h"

#include <algorithm>
#include <cmath>

namespace Tonvia
{
namespace
{
using Template = std::vector<int>;

const std::vector<Template>& templates()
{
    static const std::vector<Template> all { { 0, 4, 7 }, { 0, 3, 7 }, { 0, 3, 6 }, { 0, 2, 7 }, { 0, 5, 7 },
                                             { 0, 4, 7, 10 }, { 0, 4, 7, 11 }, { 0, 3, 7, 10 } };
    return all;
}

int pitchClassAbove (int root, int interval) { return (root + interval) % 12; }

// A tone weaker than this share of the strongest treble weight is not sounding.
constexpr float unheard = 0.1f;

// What a bass note on the template's root adds to its fit, times the bass weight: enough to
// tell two readings of one pitch-class set apart (E A B over an E is E sus4, not A sus2), too
// little to outweigh a tone the treble shows (D7 over its F#, not F# diminished).
constexpr float bassOnTheRoot = 0.2f;

// A bass weight above this is a bass note of the chord.
constexpr float bassNote = 0.35f;

// The correlation of the weights with the template on the root, up to the weights' own length,
// which is the same for every template; a negative number when a tone does not sound.
float fitOf (const std::array<float, 12>& weights, int root, const Template& intervals)
{
    float sum = 0.0f;

    for (const auto interval : intervals)
    {
        const auto weight = weights[static_cast<size_t> (pitchClassAbove (root, interval))];

        if (weight < unheard)
            return -1.0f;

        sum += weight;
    }

    return sum / std::sqrt (static_cast<float> (intervals.size()));
}

bool holds (int root, const Template& intervals, int pitchClass)
{
    return std::any_of (intervals.begin(), intervals.end(), [&] (int interval) { return pitchClassAbove (root, interval) == pitchClass; });
}
} // namespace

std::bitset<12> ChordTemplates::intervalsAbove (const MusicTheory::Chord& chord, int pitchClass)
{
    std::bitset<12> intervals;

    for (const auto& note : chord.getNotes())
        intervals.set (static_cast<size_t> (((note->getPitch() - pitchClass) % 12 + 12) % 12));

    return intervals;
}

bool ChordTemplates::isATemplate (const MusicTheory::Chord& chord)
{
    const auto intervals = intervalsAbove (chord, chord.getRoot()->getPitch());

    return std::any_of (templates().begin(), templates().end(), [&] (const Template& candidate) {
        std::bitset<12> ofTemplate;

        for (const auto interval : candidate)
            ofTemplate.set (static_cast<size_t> (interval));

        return ofTemplate == intervals;
    });
}

std::vector<int> ChordTemplates::bestFittingNotes (const WeightArray& trebleWeights, const WeightArray& bassWeights)
{
    std::array<float, 12> treble {};
    const auto strongest = std::max_element (trebleWeights.begin(), trebleWeights.end(),
                                             [] (const auto& a, const auto& b) { return a.second < b.second; })->second;

    if (strongest <= 0.0f)
        return {};

    for (const auto& [pitchClass, weight] : trebleWeights)
        treble[static_cast<size_t> (pitchClass)] = weight / strongest;

    const auto bass = *std::max_element (bassWeights.begin(), bassWeights.end(),
                                         [] (const auto& a, const auto& b) { return a.second < b.second; });
    auto bestFit = 0.0f;
    int bestRoot = 0;
    const Template* best = nullptr;

    for (int root = 0; root < 12; ++root)
        for (const auto& candidate : templates())
            if (auto fit = fitOf (treble, root, candidate); fit > 0.0f)
            {
                if (bass.second > 0.0f && bass.first == root)
                    fit += bassOnTheRoot * bass.second;

                if (fit > bestFit)
                {
                    bestFit = fit;
                    bestRoot = root;
                    best = &candidate;
                }
            }

    if (best == nullptr)
        return {};

    std::vector<int> notes;

    if (bass.second > bassNote && holds (bestRoot, *best, bass.first))
        notes.push_back (bass.first + 48);

    for (const auto interval : *best)
        notes.push_back (pitchClassAbove (bestRoot, interval) + 60);

    return notes;
}
} // namespace Tonvia
