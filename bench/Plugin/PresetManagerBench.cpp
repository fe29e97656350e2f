/*
 * Measures PresetManager on a library of files on disk: a full rescan, and a change of the current
 * preset. PresetCollection writes the library and owns the processor, state and preferences that a
 * manager is built from, so it has to be declared before the manager and outlive it. The files do
 * not change during the loops, so each pass meets the same folders.
 */
#include "Plugin/PresetManager.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/Preferences.h"

#include "Support/BareAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// A library of 1,000 presets in 20 categories, as a user's collection grows to.
class PresetCollection
{
public:
    PresetCollection()
    {
        // Each preset file holds the state header and nothing after it, which keeps the files
        // small and the cost on the folder walk.
        juce::MemoryBlock block (Tonvia::Plugin::PluginAudioProcessor::stateHeader, Tonvia::Plugin::PluginAudioProcessor::stateHeaderSize);

        for (int category = 0; category < 20; ++category)
            for (int preset = 0; preset < 50; ++preset)
            {
                const auto file = root.getChildFile ("Category " + juce::String (category)).getChildFile ("Preset " + juce::String (preset) + ".t3p");
                // replaceWithData needs the category folder to exist. Creating it again for the
                // other 49 presets does no harm.
                file.getParentDirectory().createDirectory();
                file.replaceWithData (block.getData(), block.getSize());
            }
    }

    ~PresetCollection() { root.deleteRecursively(); }

    // The order of the members counts: the state refers to the processor, and the preferences take
    // their path from the root. All are built before the constructor's body writes the presets.
    const juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvia-bench-presets", "") };
    Tonvia::Test::BareAudioProcessor processor;
    juce::AudioProcessorValueTreeState state { processor, nullptr, "tonvia3_state", {} };
    Tonvia::Preferences preferences { root.getChildFile ("settings.pref").getFullPathName(), nullptr };
};

// What the watcher thread does every second once the catalogue is complete.
void BM_RescanThousandPresetsInTwentyCategories (benchmark::State& state)
{
    PresetCollection collection;
    PresetManager manager (collection.processor, collection.state, collection.preferences, collection.root, ".t3p", nullptr);

    for (auto _ : state)
        manager.rescanAndUpdate();

    // Read after the loop, so it adds nothing to the time.
    state.counters["presets"] = static_cast<double> (manager.getPresetsInCategory ({}).size());
}
BENCHMARK (BM_RescanThousandPresetsInTwentyCategories)->Unit (benchmark::kMillisecond);

// Recording the current preset, with the rescans its announcements run.
void BM_SetCurrentPresetWithItsWalks (benchmark::State& state)
{
    PresetCollection collection;
    PresetManager manager (collection.processor, collection.state, collection.preferences, collection.root, ".t3p", nullptr);
    // Both files have to exist in the collection, which has categories 0 to 19 and presets 0 to
    // 49, and the category given later has to match the folder.
    const auto first = collection.root.getChildFile ("Category 3/Preset 7.t3p");
    const auto second = collection.root.getChildFile ("Category 12/Preset 41.t3p");
    bool toggle = false;

    for (auto _ : state)
    {
        // Switching between two presets makes every pass a real change. The first pass picks
        // Category 3, the second Category 12.
        toggle = ! toggle;
        manager.setCurrentPreset (toggle ? first : second, toggle ? "Category 3" : "Category 12");
    }

    benchmark::DoNotOptimize (manager.getCurrentPreset());
}
BENCHMARK (BM_SetCurrentPresetWithItsWalks)->Unit (benchmark::kMillisecond);
} // namespace
