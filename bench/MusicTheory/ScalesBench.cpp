/*
 * Times the construction of the scale catalogue, the analysis of a chord progression, a scale's
 * first chord lookup and the text filter. The shared catalogues each benchmark relies on are
 * fetched ahead of its loop, since their first use would otherwise be counted.
 */
#include "Analysis/Analyse.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/EmbeddedCatalogues.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"

#include <benchmark/benchmark.h>

namespace Tonvia::MusicTheory
{
namespace
{
// 32 chords over all twelve roots, so the analysis sees twelve notes.
std::vector<std::shared_ptr<Chord>> progression()
{
    const char* const types[] { "maj7", "min7", "7", "min7(b5)" };
    std::vector<std::shared_ptr<Chord>> chords;

    // Steps of seven semitones reach all twelve roots, because 7 and 12 share no factor: i = 0, 1,
    // 2, 3 gives indices 0, 7, 2, 9. Root and type both repeat after twelve steps, so the 32
    // entries hold twelve different combinations.
    for (int i = 0; chords.size() < 32; ++i)
        chords.push_back (ChordsData::get().getChordFromName (NotesData::get().getNotes()[static_cast<size_t> ((i * 7) % 12)]->getName(),
                                                             types[i % 4]));

    return chords;
}

void BM_BuildScaleCatalogue (benchmark::State& state)
{
    const auto json = EmbeddedCatalogues::getScalesJson();
    NotesData::get();

    for (auto _ : state)
    {
        const ScalesData catalogue (json);
        benchmark::DoNotOptimize (catalogue.getScales().data());
    }
}
BENCHMARK (BM_BuildScaleCatalogue)->Unit (benchmark::kMillisecond);

// run or quickRunSingleResult over the progression's twelve notes and 32 chords.
void BM_Analyse (benchmark::State& state, void (Analyse::*runOnce)())
{
    Analyse analyse;
    analyse.setChords (progression());
    ScalesData::get();

    for (auto _ : state)
        (analyse.*runOnce)();

    // Read after the loop, so the counters describe the last run and show the size of the workload
    // beside its time.
    state.counters["notes"] = static_cast<double> (analyse.getNotes().size());
    state.counters["results"] = static_cast<double> (analyse.getResults()->size());
}
BENCHMARK_CAPTURE (BM_Analyse, run, &Analyse::run)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_Analyse, quickRunSingleResult, &Analyse::quickRunSingleResult)->Unit (benchmark::kMicrosecond);

// The first question to a scale fills its chord cache.
void BM_ScaleFetchChords (benchmark::State& state)
{
    const auto& catalogue = ScalesData::get();
    const auto root = NotesData::get().getNoteFromName ("C");
    const auto type = catalogue.getScaleTypes().front();
    ChordsData::get();

    for (auto _ : state)
    {
        state.PauseTiming();
        // A new scale for each iteration starts with an unfilled cache; a reused one would answer
        // from it after the first round. Its construction is left out of the timing, but its
        // destruction at the end of the body is included.
        const Scale scale (root, type);
        state.ResumeTiming();
        benchmark::DoNotOptimize (scale.getChordsForNote (root));
    }
}
BENCHMARK (BM_ScaleFetchChords)->Unit (benchmark::kMicrosecond);

void BM_FilteredScalesKeystroke (benchmark::State& state, const char* search)
{
    const auto& catalogue = ScalesData::get();

    for (auto _ : state)
        benchmark::DoNotOptimize (catalogue.getFilteredScales ("", "", search));
}
BENCHMARK_CAPTURE (BM_FilteredScalesKeystroke, letter, "d")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_FilteredScalesKeystroke, sorted, "b")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_FilteredScalesKeystroke, word, "cmajor")->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace Tonvia::MusicTheory
