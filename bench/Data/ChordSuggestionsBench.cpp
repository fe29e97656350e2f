/*
 * Times the building of chord suggestions, a query on them, and the chord analysis of a single
 * progression. The synthetic input comes from `progressions`, which is generated once from a fixed
 * seed and shared, so runs on the same build measure the same chords; one benchmark uses the
 * shipped sets instead. Each benchmark obtains its input before its loop, which keeps generation
 * and loading out of the figures.
 */
#include "Data/ChordSuggestions.h"

#include "Analysis/Analyse.h"
#include "Data/ChordSets.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

#include <benchmark/benchmark.h>

#include <random>

namespace Tonvia::Data
{
namespace
{
// 900 eight-chord progressions of diatonic triads and sevenths in the major and minor keys,
// about the size of the factory song and artist sets.
const std::vector<std::vector<ChordSuggestions::Chords>>& progressions()
{
    static const auto collections = []
    {
        std::mt19937 random (7);
        const auto& scales = MusicTheory::ScalesData::get();
        // Two collections, filled alternately: 450 major progressions at index 0 and 450 minor
        // ones at index 1.
        std::vector<std::vector<ChordSuggestions::Chords>> result (2);

        for (int set = 0; set < 900; ++set)
        {
            const auto* name = set % 2 == 0 ? " Major scale" : " Minor scale";
            // Six is even, so key and mode are tied: the major scales fall on C, E and G, the
            // minor ones on D, F and A. Set 7, for example, takes key 1 and the odd branch, giving
            // "D Minor scale".
            const auto scale = scales.getScaleFromName (juce::StringArray { "C", "D", "E", "F", "G", "A" }[set % 6] + name);
            // Every third set uses four-note chords, 300 of the 900; the others use triads.
            const auto diatonic = scale->getDiatonicChordsForNNotes (set % 3 == 0 ? 4 : 3, false, 3);
            ChordSuggestions::Chords chords;
            for (int i = 0; i < 8; ++i)
                chords.push_back (diatonic[random() % diatonic.size()]);
            result[static_cast<size_t> (set % 2)].push_back (chords);
        }
        return result;
    }();
    return collections;
}

void initialiseFromNineHundredProgressions (benchmark::State& state)
{
    const auto& collections = progressions();
    for (auto _ : state)
    {
        // A new object per iteration, so each one builds from nothing; its destruction is timed
        // too.
        ChordSuggestions suggestions;
        suggestions.initialise (collections);
        benchmark::DoNotOptimize (&suggestions);
    }
}
BENCHMARK (initialiseFromNineHundredProgressions)->Unit (benchmark::kMillisecond);

// The start-up build itself: the shipped song, artist and community sets.
void initialiseFromTheFactorySets (benchmark::State& state)
{
    ChordSets sets;
    sets.initChordSetsFromJSON();
    for (auto _ : state)
    {
        ChordSuggestions suggestions;
        suggestions.initialise (sets);
        benchmark::DoNotOptimize (&suggestions);
    }
}
BENCHMARK (initialiseFromTheFactorySets)->Unit (benchmark::kMillisecond);

void singleResultAnalysisOfEightChords (benchmark::State& state)
{
    // Set 0 of the generator: eight four-note chords from C major.
    const auto& chords = progressions().front().front();
    MusicTheory::Analyse analyse;
    for (auto _ : state)
    {
        // The same analysis object is reused, so it is cleared before each run to keep the
        // previous chords and results out.
        analyse.clear();
        analyse.setChords (chords);
        analyse.quickRunSingleResult();
        benchmark::DoNotOptimize (analyse.getResults());
    }
}
BENCHMARK (singleResultAnalysisOfEightChords)->Unit (benchmark::kMicrosecond);

void twentySuggestions (benchmark::State& state)
{
    ChordSuggestions suggestions;
    // Built once ahead of the loop, so only the query is timed.
    suggestions.initialise (progressions());
    const auto scale = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");
    const auto chord = scale->getDiatonicChordsForNNotes (3, false, 3).front();
    for (auto _ : state)
    {
        auto tonal = suggestions.getTonalSuggestionFromChordInScale (chord, scale, 20);
        benchmark::DoNotOptimize (tonal);
    }
}
BENCHMARK (twentySuggestions)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace Tonvia::Data
