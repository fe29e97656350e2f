/*
 * Times the Create page and several of its sub-views: loading, switching mode, repainting and
 * refilling the search row. One processor serves all the benchmarks and is filled with chords,
 * scales and search results on first use, so the rows have something to show. Because that state
 * is shared, a benchmark that changes the mode or the search results puts them back before it
 * ends. Selections are declared before the views that point to them, so they outlive them.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "MusicTheory/ChordSearch.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "State/CreateArrangementManager.h"
#include "UI/Layout/CircleFifthsComponent.h"
#include "UI/Layout/ColoursComponent.h"
#include "UI/Layout/CreateComponent.h"
#include "UI/Layout/ExploreComponent.h"
#include "UI/Layout/ModulationComponent.h"

#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia;
using ClipSelection = UI::Layout::CreateComponent::ClipSelection;

constexpr Sequencer::ActionContext userEdit { true, true, true, true };

// A processor whose Create rows are all filled: three Main Track chords, a Browse scale, a circle
// scale, a destination and a chord search.
Plugin::PluginAudioProcessor& processor()
{
    // Runs before the processor is constructed, which relies on the environment being ready.
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    // A static initialised by a lambda makes the filling run once, on the first call. It comes
    // after the instance, which the lambda uses; being static, the instance needs no capture.
    static const bool filled = []
    {
        const auto& scales = MusicTheory::ScalesData::get();
        auto& parameters = instance.getParameterManager();
        parameters.setValueFloat ("main_tabs", 1.0f, true);
        // The name must match one in the catalogue, since the result is dereferenced at once.
        instance.getBrowse().setSelectedScale (scales.getScaleFromName ("C Major scale")->getScaleId());
        auto& arrangement = *instance.getArrangement();
        // C major, D minor and G7 as MIDI keys, all within the C major scale selected above.
        const std::vector<std::vector<unsigned char>> chords { { 60, 64, 67 }, { 62, 65, 69 }, { 55, 59, 62, 65 } };

        for (size_t index = 0; index < chords.size(); ++index)
        {
            const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
            arrangement.getClip (uid)->getNoteSequence()->setChord (chords[index], userEdit);
            // Attached only after its notes are set. The chords start at 0, 3840 and 7680, one bar
            // each with no gap.
            arrangement.getMasterTrack()->attachClip (uid, 3840.0 * static_cast<double> (index), 3840.0, userEdit);
        }

        auto& create = instance.getCreateState();
        create.setSelectedScale (scales.getScaleFromName ("G Major scale")->getScaleId());
        create.setSelectedCO5DestinationScale (scales.getScaleFromName ("E Major scale")->getScaleId());
        // Gives the search row its resting content, which the search benchmark restores when it
        // finishes.
        instance.getCreateArrangementManager()->updateSearchResultsCO5 (MusicTheory::searchChords ("maj7"));
        return true;
    }();
    // The flag exists only to trigger the filling; this keeps the compiler from warning about it.
    juce::ignoreUnused (filled);
    return instance;
}

// The Create page's load as the editor runs it on opening and after every restore.
void BM_CreatePageLoad (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::CreateComponent page (processor(), &selection);
    // Sized before the first load, so that the load has real bounds to work with.
    page.setSize (1290, 585);

    for (auto _ : state)
    {
        page.load();
        benchmark::DoNotOptimize (page.getNumChildComponents());
        state.PauseTiming();
        // Unloading lets the next pass load from the same starting point. It happens with the
        // clock stopped, so only the load counts.
        page.unload();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_CreatePageLoad)->Unit (benchmark::kMillisecond);

// A click on the left menu: the "create_mode" notice, the selection narrowed, the sub-page shown.
void BM_CreateModeSwitch (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::CreateComponent page (processor(), &selection);
    page.setSize (1290, 585);
    page.load();
    auto& parameters = processor().getParameterManager();
    auto mode = 0.0f;

    for (auto _ : state)
    {
        // Switches between 0 and 3, so that each pass changes the value: the first goes to 3, the
        // second back to 0.
        mode = mode == 0.0f ? 3.0f : 0.0f;
        parameters.setValueFloat ("create_mode", mode, true);
    }
    // An odd number of passes ends on mode 3, so the mode is reset for whatever uses the shared
    // processor next.
    parameters.setValueFloat ("create_mode", 0.0f, true);
}
BENCHMARK (BM_CreateModeSwitch)->Unit (benchmark::kMillisecond);

void BM_CircleFifthsRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::CircleFifthsComponent view (processor(), &selection);
    view.setSize (1194, 509);
    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_CircleFifthsRepaint)->Unit (benchmark::kMillisecond);

// A search whose result fills the search row with 300 chords: the search, the row's clips and its
// lane rebuilt from their notices.
void BM_CircleFifthsSearchOf300Chords (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::CircleFifthsComponent view (processor(), &selection);
    view.setSize (1194, 509);
    auto& manager = *processor().getCreateArrangementManager();
    const juce::String query { "C" };
    // Counted before the list is cut or padded, and outside the timed loop, to report how many
    // chords the query really matches.
    const auto found = MusicTheory::searchChords (query).size();

    for (auto _ : state)
    {
        auto chords = MusicTheory::searchChords (query);
        // Brings the list to exactly 300: a longer result is cut, and a shorter one is padded with
        // copies of its first chord, so 120 matches would gain 180 copies. The query must match at
        // least one chord for front() to be valid.
        chords.resize (300, chords.front());
        manager.updateSearchResultsCO5 (chords);
        // Reads the count from the view and not the manager, so the pass includes the lane that
        // follows the new results.
        benchmark::DoNotOptimize (view.getSearchRow().getTrackComponent().getNumClips());
    }

    state.counters["found"] = static_cast<double> (found);
    state.counters["shown"] = view.getSearchRow().getTrackComponent().getNumClips();
    // Puts back the results the processor was filled with, so later benchmarks do not see the 300
    // chords.
    manager.updateSearchResultsCO5 (MusicTheory::searchChords ("maj7"));
}
BENCHMARK (BM_CircleFifthsSearchOf300Chords)->Unit (benchmark::kMillisecond);

void BM_ColoursRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::ColoursComponent view (processor(), &selection);
    view.setSize (1194, 509);
    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_ColoursRepaint)->Unit (benchmark::kMillisecond);

void BM_ExploreRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::ExploreComponent view (processor(), &selection);
    view.setSize (1194, 509);
    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_ExploreRepaint)->Unit (benchmark::kMillisecond);

void BM_ProgressionRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::ModulationComponent page (processor(), &selection);
    page.setSize (1194, 509);
    // The progression view belongs to the page, so the page must stay alive while the view alone
    // is painted.
    auto& view = page.getProgression();
    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_ProgressionRepaint)->Unit (benchmark::kMillisecond);
} // namespace
