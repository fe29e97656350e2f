#include "Analyser/ChordTemplates.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace Tonvia
{
namespace
{
// A template: the chord type's tones above its root, in semitones.
using Template = std::vector<int>;

// The chords a musician names, as the catalogue spells them: the triads, then the sevenths,
// sixths and ninths. Where two templates read one set of pitch classes equally well and the
// bass rests on neither root, the one named first wins (A C E G is A min7 rather than C 6).
constexpr const char* templateNames[] {
    "maj", "min", "dim", "aug", "sus2", "sus4",
    "7", "maj7", "min7", "min7(b5)", "dim7", "min maj7",
    "6", "min6",
    "maj add 9", "min add 9", "9", "maj9", "min9",
};

const std::vector<Template>& templates()
{
    static const std::vector<Template> all = [] {
        std::vector<Template> made;

        for (const auto* name : templateNames)
            if (const auto chord = MusicTheory::ChordsData::get().getChordFromName ("C", name); chord != nullptr)
            {
                const auto tones = ChordTemplates::intervalsAbove (*chord, 0);
                Template intervals;

                for (int interval = 0; interval < 12; ++interval)
                    if (tones[static_cast<size_t> (interval)])
                        intervals.push_back (interval);

                made.push_back (std::move (intervals));
            }

        return made;
    }();

    return all;
}

int pitchClassAbove (int root, int interval) { return (root + interval) % 12; }

// A tone weaker than this share of the strongest treble weight is not sounding.
constexpr float unheard = 0.1f;

// What a bass note on the template's root adds to its fit, times its weight: enough to
// tell two readings of one pitch-class set apart (E A B over an E is E sus4, not A sus2; D F A C
// over a D is D min7, not F 6), too little to outweigh a tone the treble shows (D7 over its F#,
// not F# diminished).
constexpr float bassOnTheRoot = 0.2f;

// Fits closer than this are one fit: the same weights summed in another order.
constexpr float sameFit = 1.0e-5f;

// The correlation of the weights with the template on the root, up to the spread of the
// weights, which is the same for every template: the template's tones count by how far they
// rise above the weights' mean, so a level background favours no larger template. A negative
// number when a tone does not sound.
float fitOf (const std::array<float, 12>& weights, float mean, int root, const Template& intervals)
{
    const auto size = static_cast<float> (intervals.size());
    float sum = 0.0f;

    for (const auto interval : intervals)
    {
        const auto weight = weights[static_cast<size_t> (pitchClassAbove (root, interval))];

        if (weight < unheard)
            return -1.0f;

        sum += weight;
    }

    return (sum - size * mean) / std::sqrt (size * (12.0f - size) / 12.0f);
}

std::bitset<12> tonesOn (int root, const Template& intervals)
{
    std::bitset<12> tones;

    for (const auto interval : intervals)
        tones.set (static_cast<size_t> (pitchClassAbove (root, interval)));

    return tones;
}

// The template's notes in close position from its root up, so that the root is read as the bass.
std::vector<int> notesOn (int root, const Template& intervals)
{
    std::vector<int> notes;

    for (const auto interval : intervals)
        notes.push_back (root + interval + 48);

    return notes;
}

// Each bass note's weight, by pitch class; a weaker bass weight, a leftover of the note before
// or a partial, names no root.
std::array<float, 12> bassNotes (const ChordTemplates::WeightArray& bassWeights)
{
    std::array<float, 12> weightOf {};

    for (const auto& [pitchClass, weight] : bassWeights)
        weightOf[static_cast<size_t> (pitchClass)] = weight > ChordTemplates::bassNote ? weight : 0.0f;

    return weightOf;
}
} // namespace

std::bitset<12> ChordTemplates::intervalsAbove (const MusicTheory::Chord& chord, int pitchClass)
{
    std::bitset<12> intervals;

    for (const auto& note : chord.getNotes())
        intervals.set (static_cast<size_t> (((note->getPitch() - pitchClass) % 12 + 12) % 12));

    return intervals;
}

std::vector<int> ChordTemplates::asTemplate (const std::vector<int>& notes, const WeightArray& bassWeights)
{
    if (notes.empty())
        return {};

    std::bitset<12> sounding;

    for (const auto note : notes)
        sounding.set (static_cast<size_t> (note % 12));

    // One set of pitch classes may be several templates (C E G A is C 6 and A min7, a diminished
    // seventh is one on each of its notes): the root the bass sounds most names it, then the
    // order of the templates, then the strongest note.
    const auto bass = bassNotes (bassWeights);
    const auto strongest = notes.front() % 12;
    std::vector<int> named;
    std::tuple<float, size_t, bool> bestRank {};

    for (size_t index = 0; index < templates().size(); ++index)
        for (int root = 0; root < 12; ++root)
            if (tonesOn (root, templates()[index]) == sounding)
            {
                const auto rank = std::make_tuple (-bass[static_cast<size_t> (root)], index, root != strongest);

                if (named.empty() || rank < bestRank)
                {
                    bestRank = rank;
                    named = notesOn (root, templates()[index]);
                }
            }

    return named;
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

    const auto bass = bassNotes (bassWeights);
    const auto mean = std::accumulate (treble.begin(), treble.end(), 0.0f) / 12.0f;
    auto bestFit = 0.0f;
    int bestRoot = 0;
    const Template* best = nullptr;

    for (const auto& candidate : templates())
        for (int root = 0; root < 12; ++root)
            if (auto fit = fitOf (treble, mean, root, candidate); fit > 0.0f)
            {
                fit += bassOnTheRoot * bass[static_cast<size_t> (root)];

                if (fit > bestFit + sameFit)
                {
                    bestFit = fit;
                    bestRoot = root;
                    best = &candidate;
                }
            }

    return best != nullptr ? notesOn (bestRoot, *best) : std::vector<int> {};
}
} // namespace Tonvia
