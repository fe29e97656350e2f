/*
 * Times parsing the embedded chord charts and tunings; each iteration loads the whole JSON again.
 */
#include "Data/ChordsUIData.h"
#include "Data/EmbeddedContent.h"
#include "Data/FretboardTunings.h"

#include "MusicTheory/NotesData.h"

#include <benchmark/benchmark.h>

namespace Tonvia::Data
{
namespace
{
void loadChordCharts (benchmark::State& state)
{
    // Touches the shared notes first, so that their construction cannot fall inside the timed
    // loop.
    MusicTheory::NotesData::get();
    ChordsUIData charts;
    for (auto _ : state)
        charts.loadChordPositionsJson (EmbeddedContent::getChordChartsJson());
}
BENCHMARK (loadChordCharts)->Unit (benchmark::kMillisecond);

void loadTunings (benchmark::State& state)
{
    for (auto _ : state)
        FretboardTunings::loadFretboardTunings (EmbeddedContent::getTuningsJson());
}
BENCHMARK (loadTunings)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace Tonvia::Data
