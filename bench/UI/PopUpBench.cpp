/*
 * Times what the pop-up windows cost: painting the frame, a preset list and three combo boxes, and
 * filtering or refreshing that list with 5,000 entries. Each benchmark builds and sizes its
 * component before the timed loop, so construction is not measured. The painting ones hand the
 * component to one shared loop that draws it off screen, and the list ones share a fixture that
 * fills the list with generated names.
 */
#include "Playback/PlaybackEngineManager.h"
#include "UI/Components/HighlightCombo.h"
#include "UI/Components/MainTrackCombo.h"
#include "UI/Components/PluginCombo.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/TextFavoriteList.h"

#include "Support/ProcessorFixture.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::UI;

void paintEach (benchmark::State& state, juce::Component& component)
{
    // The image takes the component's size here, so callers must set the bounds first. It is
    // cleared only once: later passes paint over the previous pixels.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        // True ignores the component's own alpha level, so it is drawn at full opacity.
        component.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

std::vector<Components::TextFavoriteListEntry> presets (int count)
{
    // The kinds repeat by i % 5, so entry 7 is "MAJOR Strings 7" and 5,000 entries hold 1,000 of
    // each kind. The number keeps the names distinct.
    static const juce::StringArray kinds { "Cmaj7 Pad", "Dm7 Keys", "MAJOR Strings", "Sus Pluck", "Minor Bells" };
    std::vector<Components::TextFavoriteListEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back ({ kinds[i % kinds.size()] + " " + juce::String (i), {}, i, true });
    return entries;
}

struct PopUpWindow : Components::PopUpComponent
{
    explicit PopUpWindow (Tonvia::Plugin::PluginAudioProcessor& processor) : PopUpComponent (processor)
    {
        setWindowSize (900, 600);
        setTitleLabel ("Presets");
    }
};

void BM_PaintPopUpFrame (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    PopUpWindow frame (*host.processor);
    frame.setBounds (0, 0, 1292, 855);
    paintEach (state, frame);
}
BENCHMARK (BM_PaintPopUpFrame)->Unit (benchmark::kMillisecond);

// 5,000 presets in a 300 × 440 list: ten rows in view.
struct PresetList
{
    PresetList() : list (*host.processor, host.processor->getFavoritesPresets())
    {
        list.setBounds (0, 0, 300, 440);
        list.setVisible (true);
        list.rebuild (presets (5000));
    }

    // Must stay declared before the list: members are built in this order and destroyed in
    // reverse, and the list's initialiser already uses the processor.
    Tonvia::Test::ProcessorFixture host;
    Components::TextFavoriteList list;
};

void BM_PaintTenVisibleListRows (benchmark::State& state)
{
    PresetList presets;
    paintEach (state, presets.list);
}
BENCHMARK (BM_PaintTenVisibleListRows)->Unit (benchmark::kMillisecond);

void BM_FilterFiveThousandEntries (benchmark::State& state)
{
    PresetList presets;
    // The local variable hides the function of the same name, hence the leading colons. Built
    // outside the loop, the full list is the input of every pass.
    const auto all = ::presets (5000);
    presets.list.filterText = "maj";

    for (auto _ : state)
        benchmark::DoNotOptimize (presets.list.filterList (all).size());
}
BENCHMARK (BM_FilterFiveThousandEntries)->Unit (benchmark::kMillisecond);

// The whole refresh the search field's pause ends in: filter, rows recycled, stars in view rebuilt.
void BM_RefreshFiveThousandEntries (benchmark::State& state)
{
    PresetList presets;
    // The texts alternate (passes 0, 2, 4 take the first, 1, 3, 5 the second), so no refresh meets
    // the text of the one before, and the reported time is a mean over both.
    const std::string texts[] = { "maj", "" };
    size_t next = 0;

    for (auto _ : state)
    {
        presets.list.filterText = texts[next++ % 2];
        presets.list.update();
        benchmark::DoNotOptimize (presets.list.getNumRows());
    }
}
BENCHMARK (BM_RefreshFiveThousandEntries)->Unit (benchmark::kMillisecond);

void BM_PaintHighlightCombo (benchmark::State& state)
{
    Components::HighlightCombo combo (state.range (0) != 0, true);
    combo.setSize (180, 32);
    combo.setText ("Dorian");
    paintEach (state, combo);
}
BENCHMARK (BM_PaintHighlightCombo)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void BM_PaintMainTrackCombo (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    Components::MainTrackCombo combo (*host.processor);
    combo.setSize (180, 32);
    paintEach (state, combo);
}
BENCHMARK (BM_PaintMainTrackCombo)->Unit (benchmark::kMillisecond);

void BM_PaintPluginCombo (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    // The combo is built for an engine's uid, found here by way of the master track, before timing
    // starts.
    const auto track = host.processor->getArrangement()->getMasterTrack()->getUid();
    const auto engine = host.processor->getPlaybackEngine().lock()->getEngineForTrack (track)->getUid();
    Components::PluginCombo combo (*host.processor, engine, state.range (0) != 0, 0, true);
    combo.setSize (160, 27);
    paintEach (state, combo);
}
BENCHMARK (BM_PaintPluginCombo)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
