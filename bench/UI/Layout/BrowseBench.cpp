#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginEditor.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/ChordSetList.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Layout/ScaleComponent.h"

#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using Tonvia::UI::Layout::BrowseComponent;

// Made after the bench environment, whose framework initialiser it therefore outlives not.
Tonvia::Plugin::PluginAudioProcessor& processor()
{
    Tonvia::Bench::usePluginBenchEnvironment();
    static Tonvia::Plugin::PluginAudioProcessor instance;
    return instance;
}

/** The "Genres" sets with eight chords: the largest the library's sets usually are. */
std::vector<std::shared_ptr<const Tonvia::Data::ChordSet>> eightChordSets()
{
    std::vector<std::shared_ptr<const Tonvia::Data::ChordSet>> sets;

    for (const auto& set : processor().getTonviaData().chordSets.getEntriesForCategory ("Genres", {}))
        if (set->voicings.size() == 8)
            sets.push_back (set);

    return sets;
}

/** A page laid out at its size in the editor, loaded. */
std::unique_ptr<BrowseComponent> makePage()
{
    auto page = std::make_unique<BrowseComponent> (processor(), nullptr);
    page->setBounds (0, 0, 1290, 585);
    page->load();
    page->resized();
    return page;
}

// A repaint of the Browse page in the editor (keyboard shown): an eight-chord set and the
// analysis list of its chords.
void BM_RepaintBrowsePage (benchmark::State& state)
{
    auto& instance = processor();
    instance.getParameterManager().setValueFloat ("key_fret_mode", 1.0f, true);
    instance.getBrowseState().setChordSet (eightChordSets().front()->uuid);
    Tonvia::Plugin::PluginEditor editor (instance, std::nullopt);
    auto& page = *editor.getMainComponent().getBrowse();
    Tonvia::Test::paintRepeatedly (state, page);
    state.counters["width"] = page.getWidth();
    state.counters["height"] = page.getHeight();
}
BENCHMARK (BM_RepaintBrowsePage)->Unit (benchmark::kMillisecond);

// The page's load: two lists of every catalogue scale, the browser, the header and the rows.
void BM_LoadBrowsePage (benchmark::State& state)
{
    BrowseComponent page (processor(), nullptr);
    page.setBounds (0, 0, 1290, 585);

    for (auto _ : state)
    {
        page.load();
        page.resized();
        state.PauseTiming();
        page.unload();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_LoadBrowsePage)->Unit (benchmark::kMillisecond);

// A refill of the all-scales list from the whole catalogue and the latest analysis.
void BM_AllScalesUpdate (benchmark::State& state)
{
    const auto page = makePage();
    auto& manager = page->getScalePanel()->getAllScalesManager();
    manager.filteredScalesChanged (processor().getScaleFiltersState().createNewFilteredScales());

    for (auto _ : state)
        manager.update();

    state.counters["rows"] = static_cast<double> (page->getScalePanel()->getAllScalesList().getEntries().size());
}
BENCHMARK (BM_AllScalesUpdate)->Unit (benchmark::kMillisecond);

// The browser's result list refilled with every chord set of the listed categories.
void BM_RebuildFullList (benchmark::State& state)
{
    const auto page = makePage();
    auto& list = *page->getChordSetList();

    for (auto _ : state)
        list.rebuildFullList();

    state.counters["sets"] = static_cast<double> (list.getResultList().getNumRows());
}
BENCHMARK (BM_RebuildFullList)->Unit (benchmark::kMillisecond);

// A chord set chosen in the browser: the model, the rows, the analysis and both lists follow.
void BM_ChooseChordSet (benchmark::State& state)
{
    const auto page = makePage();
    auto& list = *page->getChordSetList();
    const auto sets = eightChordSets();
    size_t next = 0;

    for (auto _ : state)
        list.performSelectionAction (sets[next++ % sets.size()], true);
}
BENCHMARK (BM_ChooseChordSet)->Unit (benchmark::kMillisecond);
} // namespace
