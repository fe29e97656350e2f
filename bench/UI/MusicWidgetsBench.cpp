/*
 * Times painting of three music widgets and the building of the destination menu. Each benchmark
 * sets up the environment, then a fixture, parameter set or chord data of its own, and creates the
 * widget last, so that it starts from the finished state. Nothing is shared between the benchmarks
 * through a common processor variable here. The paint benchmarks fix a size and hand the widget to
 * the shared paint helper, which runs the timed loop.
 */
#include "../PluginManager/BenchEnvironment.h"
#include "Data/ChordPositionData.h"
#include "Data/InstrumentData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "State/Browse.h"
#include "State/Create.h"
#include "UI/Components/AllScalesComponent.h"
#include "UI/Components/CircleOfFifths.h"
#include "UI/Components/DestinationCombo.h"
#include "UI/Components/GuitarChordComponent.h"

#include "Support/ProcessorFixture.h"
#include "Support/RegisteredParameters.h"

#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::UI;
using Tonvia::Test::paintRepeatedly;

// The name must match a scale that ScalesData holds, spelled in full as in "A Minor scale",
// because the result is dereferenced at once.
Tonvia::MusicTheory::ScaleId scaleId (const juce::String& name)
{
    return Tonvia::MusicTheory::ScalesData::get().getScaleFromName (name)->getScaleId();
}

// A destination circle with an origin and a selected key: every key style is drawn.
void BM_PaintCircleOfFifths (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    Tonvia::Test::ProcessorFixture fixture;
    // Origin and destination are different scales, set before the circle is built, so that both
    // kinds of highlighted key appear in the same picture.
    fixture.processor->getBrowseState().setSelectedScale (scaleId ("A Minor scale"));
    fixture.processor->getCreateState().setSelectedDestinationScale (scaleId ("E Major scale"));
    Components::CircleOfFifths circle (*fixture.processor, true);
    circle.setSize (306, 306);
    paintRepeatedly (state, circle);
}
BENCHMARK (BM_PaintCircleOfFifths)->Unit (benchmark::kMicrosecond);

// A barre chord: a capsule, single dots, finger numbers and the nut.
void BM_PaintGuitarChord (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    auto barre = std::make_shared<Tonvia::Data::ChordPositionData>();
    // The entries of the arrays belong together by index. Finger 1 holds fret 1 at indices 0, 4
    // and 5, which is the barre, while fingers 3, 4 and 2 press frets 3, 3 and 2 in between.
    barre->frets = { 1, 3, 3, 2, 1, 1 };
    // The chained assignment gives both fingerings the same values.
    barre->fingers = barre->openFingers = { 1, 3, 4, 2, 1, 1 };
    barre->barres = { 1, 1, 1, 1, 1, 1 };
    Components::GuitarChordComponent chart (std::make_shared<const Tonvia::Data::InstrumentData>(), { barre }, "F maj", 1u);
    chart.setSize (82, 151);
    paintRepeatedly (state, chart);
}
BENCHMARK (BM_PaintGuitarChord)->Unit (benchmark::kMicrosecond);

void BM_PaintAllScalesPanel (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    using Filters = Tonvia::State::AllScalesFilters;
    // Declared before the filters, which work on its manager, and therefore destroyed after them.
    Tonvia::Test::RegisteredParameters parameters;
    Filters filters (parameters.manager);
    // Switches on three keys here, and one parent scale and one style below, so the panel paints
    // selected entries among unselected ones.
    for (const auto key : { 0, 4, 7 })
        filters.setParameter (Filters::IsKeySelected, key, 1.0f);
    filters.setParameter (Filters::IsParentScaleSelected, 2, 1.0f);
    filters.setParameter (Filters::IsScaleStyleSelected, 5, 1.0f);

    Components::AllScalesComponent panel (filters);
    panel.setSize (969, 1440);
    paintRepeatedly (state, panel);
}
BENCHMARK (BM_PaintAllScalesPanel)->Unit (benchmark::kMicrosecond);

void BM_BuildDestinationMenu (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    Tonvia::Test::ProcessorFixture fixture;
    // The destination is chosen before the combo exists, so each menu is built with a scale
    // already selected.
    fixture.processor->getCreateState().setSelectedDestinationScale (scaleId ("D Major scale"));
    Components::DestinationCombo combo (*fixture.processor);

    // A new menu is built on each pass, and handing it to DoNotOptimize keeps the compiler from
    // dropping the unused result.
    for (auto _ : state)
        benchmark::DoNotOptimize (combo.createMenu());
}
BENCHMARK (BM_BuildDestinationMenu)->Unit (benchmark::kMicrosecond);
} // namespace
