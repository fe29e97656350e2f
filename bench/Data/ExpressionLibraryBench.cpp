/*
 * Times the ways an expression library can be filled: from the shipped archive, from a cache on
 * disk, or as a further instance while another is alive. The cache benchmarks share one
 * `CacheFixture`, created by whichever benchmark asks for it first, so they also work when run
 * singly through a filter. Writing the cache is timed as well, into that same shared cache.
 */
#include "Data/CacheManager.h"
#include "Data/ExpressionSets.h"

#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScalesData.h"

#include <benchmark/benchmark.h>

namespace Tonvia::Data
{
namespace
{
// A cache of the shipped library in a temporary folder, shared by the benchmarks.
struct CacheFixture
{
    CacheFixture()
    {
        // Requests the music tables first, so that building them is not charged to a benchmark
        // that uses the fixture.
        MusicTheory::NotesData::get();
        MusicTheory::ChordTypeData::get();
        MusicTheory::ScalesData::get();
        folder.getFile().createDirectory();
        ExpressionSets library;
        // Run for its effect on the cache; the library itself is discarded.
        library.initExpressionsSets (cache);
    }

    // The folder has contents by now, and `TemporaryFile` on its own does not remove a folder that
    // is not empty.
    ~CacheFixture() { folder.getFile().deleteRecursively(); }

    // Must stay declared before `cache`, whose initialiser uses its path.
    juce::TemporaryFile folder;
    CacheManager cache { folder.getFile().getChildFile ("Cache") };
};

CacheFixture& fixture()
{
    static CacheFixture instance;
    return instance;
}

void buildExpressionLibraryFromTheArchive (benchmark::State& state)
{
    // The cache is not used here; the call makes sure the music tables exist before timing starts.
    fixture();
    for (auto _ : state)
    {
        ExpressionSets library;
        library.clearExpressionsSets();
        library.initExpressionsSetsFromJSON();
        benchmark::DoNotOptimize (&library);
    }
}
BENCHMARK (buildExpressionLibraryFromTheArchive)->Unit (benchmark::kMillisecond);

void warmStartFromTheCache (benchmark::State& state)
{
    auto& cache = fixture().cache;
    for (auto _ : state)
    {
        ExpressionSets library;
        // Goes through the whole start-up call with a filled cache, whereas `loadCache` below
        // times the loading step alone.
        library.initExpressionsSets (cache);
        benchmark::DoNotOptimize (&library);
    }
}
BENCHMARK (warmStartFromTheCache)->Unit (benchmark::kMillisecond);

void loadCache (benchmark::State& state)
{
    auto& cache = fixture().cache;
    for (auto _ : state)
    {
        ExpressionSets library;
        library.loadCache (cache);
        benchmark::DoNotOptimize (&library);
    }
}
BENCHMARK (loadCache)->Unit (benchmark::kMillisecond);

void saveCache (benchmark::State& state)
{
    auto& cache = fixture().cache;
    ExpressionSets library;
    // Saving needs a filled library, so it is loaded once, untimed; each iteration then writes the
    // same content again.
    library.loadCache (cache);
    for (auto _ : state)
        library.saveCache (cache);
}
BENCHMARK (saveCache)->Unit (benchmark::kMillisecond);

void sharedLibraryForAFurtherInstance (benchmark::State& state)
{
    // Stays alive throughout the loop, so each further library is initialised while another
    // instance exists.
    ExpressionSets first;
    first.initExpressionsSets();
    for (auto _ : state)
    {
        ExpressionSets further;
        further.initExpressionsSets();
        benchmark::DoNotOptimize (&further);
    }
}
BENCHMARK (sharedLibraryForAFurtherInstance)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace Tonvia::Data
