/*
 * Times construction, saving, refreshing and repainting of further pop-ups, each against data of a
 * known size. Most benchmarks share one processor, and its chord clips are replaced through a
 * single helper, so a benchmark's content does not depend on which ran before it. The presets
 * benchmark builds its own processor instead, because the preset files must be on disk before
 * construction. Several report a counter with the number of items handled, which ties the time to
 * the amount of work.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Utilities/Constants.h"
#include "UI/Layout/AboutPopUpComponent.h"
#include "UI/Layout/ColoursPopUpComponent.h"
#include "UI/Layout/GuitarChordsPopUpComponent.h"
#include "UI/Layout/GuitarSettingsPopUpComponent.h"
#include "UI/Layout/MainPresetsPopUpComponent.h"
#include "UI/Layout/SettingsPopUpComponent.h"
#include "UI/Layout/SuggestPopUpComponent.h"

#include "Support/PaintBenchmark.h"
#include "Support/ShownPopUp.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia;
constexpr Sequencer::ActionContext edit { true, true, true, true };
constexpr double bar = 3840.0;

Plugin::PluginAudioProcessor& processor()
{
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    return instance;
}

// A processor made after the preset folder holds `count` presets in ten categories.
std::unique_ptr<Plugin::PluginAudioProcessor> processorWithPresets (int count)
{
    // Has to come before the preset directory is asked for, as the files are written there and the
    // processor is built in the same environment.
    Bench::usePluginBenchEnvironment();
    const auto root = Plugin::PluginAudioProcessor::getPresetRootDirectory();
    for (int index = 0; index < count; ++index)
    {
        // Spreads the files by the last digit of their index: preset 37 goes to "Category 7".
        // Writing replaces an existing file of the same name, so repeated calls do not add to the
        // count.
        const auto folder = root.getChildFile ("Category " + juce::String (index % 10));
        folder.createDirectory();
        folder.getChildFile ("Preset " + juce::String (index) + ".t3p").replaceWithText ("x");
    }
    // Construction comes last, after the files are written. The caller owns this processor, which
    // is separate from the shared one.
    return std::make_unique<Plugin::PluginAudioProcessor>();
}

// Replaces the master track's clips with the given number of three-note chords, one per bar.
// Because the old clips are detached first, calls do not pile up, and a count of 0 simply empties
// the track.
void placeChords (Sequencer::Arrangement& arrangement, int count)
{
    auto& master = *arrangement.getMasterTrack();
    for (const auto uid : master.getClips())
        master.detachClip (uid, edit);
    for (int index = 0; index < count; ++index)
    {
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
        // Steps the root by five semitones within one octave: 48, 53, 58, 51 and so on. Since 5
        // and 12 share no factor, twelve different roots appear before index 12 returns to 48.
        const auto root = static_cast<unsigned char> (48 + (index * 5) % 12);
        arrangement.getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7) }, edit);
        master.attachClip (uid, bar * index, bar, edit);
    }
}

using Test::showPopUp;

// Building the Settings pop-up: both pages' rows and their bindings.
void BM_SettingsConstruction (benchmark::State& state)
{
    // Fetched before the loop so that building the shared processor is not part of the measured
    // time.
    auto& instance = processor();
    for (auto _ : state)
        benchmark::DoNotOptimize (std::make_unique<UI::Layout::SettingsPopUpComponent> (instance));
}
BENCHMARK (BM_SettingsConstruction)->Unit (benchmark::kMillisecond);

// "Save As Defaults": sixteen changed values, each an atomic replacement of the preferences file.
void BM_SaveAsDefaults (benchmark::State& state)
{
    auto& instance = processor();
    UI::Layout::SettingsPopUpComponent popUp (instance);
    auto& parameters = instance.getParameterManager();
    // A copy of the playback parameters, to which the preference parameters are appended, so one
    // loop can change both groups.
    auto descriptions = instance.getPlaybackParamSet().getParams();
    descriptions.insert (descriptions.end(), instance.getPreferenceParameters().begin(), instance.getPreferenceParameters().end());
    auto high = false;

    for (auto _ : state)
    {
        // Every value moves to the other end of its range, or the store has nothing to write.
        state.PauseTiming();
        // Starts at false, so the first pass writes the upper ends of the ranges and the second
        // the lower ones.
        high = ! high;
        for (const auto& description : descriptions)
            parameters.setValueFloat (description.paramID, high ? description.range.end : description.range.start, false);
        // The GUI scale is a property of the state tree and is not set through the parameter
        // manager, so it is switched here separately. Passing nullptr keeps the change out of any
        // undo history.
        parameters.getAPVTS()->state.setProperty (Plugin::Constants::LOCAL_GUI_SCALE_ID, high ? 1.25 : 1.0, nullptr);
        state.ResumeTiming();

        popUp.saveAsDefaults();
    }
}
BENCHMARK (BM_SaveAsDefaults)->Unit (benchmark::kMillisecond);

// The Presets pop-up's refresh while shown, with 1,000 presets: lists rebuilt, view reopened.
void BM_PresetsRefreshWithAThousandPresets (benchmark::State& state)
{
    const auto instance = processorWithPresets (1000);
    // Declared after the processor it refers to, so it is destroyed first.
    const auto popUp = showPopUp<UI::Layout::MainPresetsPopUpComponent> (*instance);
    for (auto _ : state)
        popUp->presetListChanged();
    state.counters["presets"] = static_cast<double> (instance->getPresetManager().getPresetsInCategory ({}).size());
}
BENCHMARK (BM_PresetsRefreshWithAThousandPresets)->Unit (benchmark::kMillisecond);

// The suggestion grid of four chords repeated to 16 tiles.
void BM_SuggestRebuildSixteenTiles (benchmark::State& state)
{
    auto& instance = processor();
    // The tiles come from the suggest arrangement, which is filled apart from the main one. It
    // must hold its chords before the pop-up is shown.
    placeChords (*instance.getSuggestArrangement(), 4);
    const auto popUp = showPopUp<UI::Layout::SuggestPopUpComponent> (instance);
    for (auto _ : state)
        popUp->rebuild();
    state.counters["tiles"] = static_cast<double> (popUp->getChordTiles().size());
}
BENCHMARK (BM_SuggestRebuildSixteenTiles)->Unit (benchmark::kMillisecond);

// The chord charts of 32 chord clips on the main track.
void BM_ChordChartsForThirtyTwoChords (benchmark::State& state)
{
    auto& instance = processor();
    placeChords (*instance.getArrangement(), 32);
    const auto popUp = showPopUp<UI::Layout::GuitarChordsPopUpComponent> (instance);
    for (auto _ : state)
        popUp->rebuild (false);
    state.counters["charts"] = static_cast<double> (popUp->getCharts().size());
    // Empties the main track again, so the 32 clips do not weigh on later benchmarks that use the
    // shared processor.
    placeChords (*instance.getArrangement(), 0);
}
BENCHMARK (BM_ChordChartsForThirtyTwoChords)->Unit (benchmark::kMillisecond);

// A repaint of each pop-up over the whole editor at the design size.
template <typename PopUp>
void BM_RepaintPopUp (benchmark::State& state)
{
    auto& instance = processor();
    // Both arrangements receive four chords whichever pop-up is painted, so those that draw chords
    // have some to show and all are measured against the same processor content.
    placeChords (*instance.getSuggestArrangement(), 4);
    placeChords (*instance.getArrangement(), 4);
    const auto popUp = showPopUp<PopUp> (instance);
    Test::paintRepeatedly (state, *popUp);
}
// Each instantiation is registered on its own, and the type in the name tells the results apart.
BENCHMARK (BM_RepaintPopUp<UI::Layout::SettingsPopUpComponent>)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintPopUp<UI::Layout::MainPresetsPopUpComponent>)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintPopUp<UI::Layout::SuggestPopUpComponent>)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintPopUp<UI::Layout::ColoursPopUpComponent>)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintPopUp<UI::Layout::GuitarChordsPopUpComponent>)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintPopUp<UI::Layout::GuitarSettingsPopUpComponent>)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintPopUp<UI::Layout::AboutPopUpComponent>)->Unit (benchmark::kMillisecond);
} // namespace
