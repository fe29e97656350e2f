#include "../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginEditor.h"
#include "Plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// Made after the bench environment, whose framework initialiser it therefore outlives not.
Tonvia::Plugin::PluginAudioProcessor& processor()
{
    Tonvia::Bench::usePluginBenchEnvironment();
    static Tonvia::Plugin::PluginAudioProcessor instance;
    return instance;
}

// What a host waits for when the user opens the window: the editor with its twelve pop-ups.
void BM_OpenEditorWithItsTwelvePopUps (benchmark::State& state)
{
    auto& instance = processor();

    for (auto _ : state)
    {
        auto editor = std::make_unique<Tonvia::Plugin::PluginEditor> (instance, std::nullopt);
        benchmark::DoNotOptimize (editor.get());
    }
}
BENCHMARK (BM_OpenEditorWithItsTwelvePopUps)->Unit (benchmark::kMillisecond);

// A repaint of the whole window at the design size.
void BM_PaintEditorAtDesignSize (benchmark::State& state)
{
    Tonvia::Plugin::PluginEditor editor (processor(), std::nullopt);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (BM_PaintEditorAtDesignSize)->Unit (benchmark::kMillisecond);
} // namespace
