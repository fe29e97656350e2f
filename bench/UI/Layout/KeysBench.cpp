/*
 * Times refreshing and painting of the on-screen keyboard and the fretboard under Google
 * Benchmark. Both widgets are built on one processor that is created at first use and then shared,
 * so key states set by a benchmark live in that processor and not in the widget. State changes
 * reach the keyboard through refreshKeys(), which the keyboard benchmarks also call once before
 * timing.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Layout/Fretboard.h"
#include "UI/Layout/Keyboard.h"

#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia;

Plugin::PluginAudioProcessor& processor()
{
    // The environment has to be set up before the static processor is constructed on the first
    // call.
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    // Initialising a static from a lambda makes the scale selection run once, however often
    // processor() is called.
    static const bool scaleShown = []
    {
        instance.getBrowse().setSelectedScale (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId());
        return true;
    }();
    juce::ignoreUnused (scaleShown);
    return instance;
}

struct PanelKeyboard
{
    PanelKeyboard() { keyboard.setSize (1290, 93); }

    // Declared before the keyboard, which is given its address: members are built in this order
    // and destroyed in reverse, so the pointer stays valid for the keyboard's whole life.
    UI::Layout::Keyboard::ClipSelection selection;
    UI::Layout::Keyboard keyboard { processor(), processor().getMidiKeyboardState(), juce::KeyboardComponentBase::horizontalKeyboard,
                                    &selection };
};

// A chord of four keys starts or stops sounding: the refresh finds them and their areas repaint.
void BM_KeyboardFourKeysLightUp (benchmark::State& state)
{
    PanelKeyboard panel;
    auto& keyboard = panel.keyboard;
    auto& states = processor().getKeyboardState();
    const int chord[] { 60, 64, 67, 70 };
    juce::RectangleList<int> areas;
    for (const auto key : chord)
        areas.add (keyboard.getRectangleForKey (key).getSmallestIntegerContainer());

    juce::Image image (juce::Image::ARGB, keyboard.getWidth(), keyboard.getHeight(), true);
    // Takes in whatever state the shared processor already holds, so that the first timed refresh
    // finds just the chord's change.
    keyboard.refreshKeys();
    bool on = false;

    for (auto _ : state)
    {
        // Flipping on each pass gives every refresh a real change to find; setting the same value
        // again would measure an idle refresh.
        on = ! on;
        for (const auto key : chord)
            states.setKeyState (key, KeyStateBitSet::LivePlaying, on);

        keyboard.refreshKeys();
        juce::Graphics g (image);
        // Limits drawing to the four key rectangles, rounded outwards to whole pixels, as a
        // partial repaint would.
        g.reduceClipRegion (areas);
        keyboard.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (BM_KeyboardFourKeysLightUp)->Unit (benchmark::kMicrosecond);

void BM_KeyboardWholeRepaint (benchmark::State& state)
{
    PanelKeyboard panel;
    panel.keyboard.refreshKeys();
    Test::paintRepeatedly (state, panel.keyboard);
}
BENCHMARK (BM_KeyboardWholeRepaint)->Unit (benchmark::kMicrosecond);

// A tick of the 20 Hz timer while nothing changes.
void BM_KeyboardIdleTick (benchmark::State& state)
{
    PanelKeyboard panel;
    panel.keyboard.refreshKeys();

    for (auto _ : state)
    {
        panel.keyboard.timerCallback();
        panel.keyboard.refreshKeys();
    }
}
BENCHMARK (BM_KeyboardIdleTick)->Unit (benchmark::kMicrosecond);

void BM_FretboardFullRepaint (benchmark::State& state)
{
    UI::Layout::Fretboard fretboard (processor(), processor().getMidiKeyboardState());
    fretboard.setSize (1240, 94);
    Test::paintRepeatedly (state, fretboard);
}
BENCHMARK (BM_FretboardFullRepaint)->Unit (benchmark::kMicrosecond);
} // namespace
