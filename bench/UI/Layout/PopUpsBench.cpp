/*
 * Times opening, filling and repainting the larger pop-ups at the size of the whole editor. Each
 * benchmark wraps one pop-up in the same small holder, built on a processor shared by all of them,
 * and puts its data in place before the loop starts. Where a step has to be undone between passes,
 * the undoing happens with the timer paused, so the figures cover the forward step alone.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "UI/Layout/ExportPopUpComponent.h"
#include "UI/Layout/MotionPopUpComponent.h"
#include "UI/Layout/PianoSettingsPopUpComponent.h"
#include "UI/Layout/PluginsPopUpComponent.h"
#include "pluginmanager/PluginScanner.h"

#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia;

Plugin::PluginAudioProcessor& processor()
{
    // Comes before the static processor, which is built on the first call and needs the
    // environment in place.
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    return instance;
}

// Works for any pop-up that can be constructed from the processor alone. The member is built first
// and the constructor body then gives it its bounds, so a benchmark receives a pop-up that is
// already laid out.
template <typename PopUp>
struct Shown
{
    Shown() { popUp.setBounds (0, 0, 1292, 855); }
    PopUp popUp { processor() };
};

// Every motion of the shipped library, from the articulations to the last genre.
void BM_MotionFullList (benchmark::State& state)
{
    Shown<UI::Layout::MotionPopUpComponent> shown;
    for (auto _ : state)
        shown.popUp.rebuildFullList();
}
BENCHMARK (BM_MotionFullList)->Unit (benchmark::kMillisecond);

// The Main Track row opens the browser on a global arpeggio: the columns follow and its row is marked.
void BM_MotionOpenFromMainTrackRow (benchmark::State& state)
{
    Shown<UI::Layout::MotionPopUpComponent> shown;
    // The global arpeggio has to exist before the pop-up is shown, since opening is what looks for
    // the row to mark.
    processor().getProject().createGlobalTransform<Sequencer::Arpeggio::Transform> (Sequencer::Arpeggio::PatternType (3),
                                                                                   Sequencer::InvisibleAction);
    shown.popUp.setSettings ({});
    for (auto _ : state)
    {
        shown.popUp.setVisible (true);
        state.PauseTiming();
        // Hiding is untimed but necessary: JUCE reports a visibility change only when the flag
        // really changes, so a second show without it would do no opening work.
        shown.popUp.setVisible (false);
        state.ResumeTiming();
    }
}
BENCHMARK (BM_MotionOpenFromMainTrackRow)->Unit (benchmark::kMillisecond);

// The preview clips of one screenful of rows (11), built and removed again.
void BM_MotionPreviewClipsForElevenRows (benchmark::State& state)
{
    Shown<UI::Layout::MotionPopUpComponent> shown;
    auto& list = shown.popUp.getPreviewList();
    // Fills the list before the reference to its entries is taken. The loop does not update the
    // list again, so each pass builds clips for the same rows.
    list.update();
    const auto& rows = list.getShownEntries();
    std::vector<unsigned int> clips;

    for (auto _ : state)
    {
        // Stops at eleven rows or at the end of the list, whichever comes first, so a shorter list
        // is not read past its end.
        for (size_t row = 0; row < 11 && row < rows.size(); ++row)
            clips.push_back (shown.popUp.createPreviewClip (rows[row]));
        // Deletion runs with the timer paused, so the result covers building the clips. Clearing
        // the vector keeps its capacity, which spares later passes the reallocations.
        state.PauseTiming();
        for (const auto clip : clips)
            shown.popUp.deletePreviewClip (clip);
        clips.clear();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_MotionPreviewClipsForElevenRows)->Unit (benchmark::kMillisecond);

// The plug-ins pop-up's full list from a cache of 1,000 plug-ins, half instruments, half effects.
void BM_PluginsFullListOfAThousand (benchmark::State& state)
{
    Shown<UI::Layout::PluginsPopUpComponent> shown;
    juce::Array<juce::PluginDescription> cache;
    for (int i = 0; i < 1000; ++i)
    {
        juce::PluginDescription description;
        // Numbers run downwards, from "Plug-in 999" at i = 0 to "Plug-in 0" at i = 999, so the
        // cache is not already in ascending order.
        description.name = description.descriptiveName = "Plug-in " + juce::String (999 - i);
        description.manufacturerName = "Maker " + juce::String (i % 40);
        // Every third entry is LV2, which makes 334 of them against 666 VST3. Path and id below
        // differ for each i, so no two entries describe the same plug-in.
        description.pluginFormatName = i % 3 == 0 ? "LV2" : "VST3";
        description.fileOrIdentifier = "/plugins/" + juce::String (i);
        description.uniqueId = i + 1;
        description.isInstrument = i % 2 == 0;
        cache.add (description);
    }
    // The cache must be saved before the loop, because the rebuild takes its plug-ins from there
    // and not from this array.
    pluginmanager::PluginScanner::saveToCache (cache);

    for (auto _ : state)
        shown.popUp.rebuildFullList();
    // Reports the size of the list next to the time, so a run over a list that was not filled can
    // be told apart from a fast one.
    state.counters["entries"] = static_cast<double> (shown.popUp.getFullList().size());
}
BENCHMARK (BM_PluginsFullListOfAThousand)->Unit (benchmark::kMillisecond);

// Whole repaints at the editor's size, each pop-up as it opens.
void BM_MotionRepaint (benchmark::State& state)
{
    Shown<UI::Layout::MotionPopUpComponent> shown;
    shown.popUp.setVisible (true);
    // Selecting the full menu after showing the pop-up puts its longest content in place before
    // painting starts.
    shown.popUp.selectBaseMenu (UI::Layout::MotionPopUpComponent::all);
    Test::paintRepeatedly (state, shown.popUp);
}
BENCHMARK (BM_MotionRepaint)->Unit (benchmark::kMillisecond);

void BM_ExportRepaint (benchmark::State& state)
{
    Shown<UI::Layout::ExportPopUpComponent> shown;
    Test::paintRepeatedly (state, shown.popUp);
}
BENCHMARK (BM_ExportRepaint)->Unit (benchmark::kMillisecond);

void BM_PluginsRepaint (benchmark::State& state)
{
    Shown<UI::Layout::PluginsPopUpComponent> shown;
    shown.popUp.setVisible (true);
    shown.popUp.selectBaseMenu (UI::Layout::PluginsPopUpComponent::all);
    Test::paintRepeatedly (state, shown.popUp);
}
BENCHMARK (BM_PluginsRepaint)->Unit (benchmark::kMillisecond);

void BM_SoundSettingsRepaint (benchmark::State& state)
{
    Shown<UI::Layout::PianoSettingsPopUpComponent> shown;
    Test::paintRepeatedly (state, shown.popUp);
}
BENCHMARK (BM_SoundSettingsRepaint)->Unit (benchmark::kMillisecond);
} // namespace
