/*
 * Measures a processBlock call that follows a change to all listed parameters, and counts the
 * memory allocations made in it. everyReaction collects two values for each parameter once, and
 * the loop then writes one of the two before each block, switching sides every pass. Writing the
 * parameters and clearing the buffers happen before the clock is read, so the benchmark reports
 * its own time instead of the library's.
 */
#include "../PluginManager/BenchEnvironment.h"
#include "Support/AllocationCounter.h"
#include "Support/BenchmarkAllocations.h"

#include "Plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Tonvia::Plugin::PluginAudioProcessor;

// Every parameter of the three sets with two values it moves between, so each block changes all.
std::vector<std::pair<juce::String, std::array<float, 2>>> everyReaction (PluginAudioProcessor& processor)
{
    // Built once before the loop, so that the strings and the vector cost nothing in a pass.
    std::vector<std::pair<juce::String, std::array<float, 2>>> changes;
    const auto addSet = [&changes] (const std::vector<ParameterManager::ParamData>& descriptions)
    {
        for (const auto& description : descriptions)
        {
            // A Bool parameter moves between 0 and 1 whatever its range says. Others jump between
            // the ends of their range, so a range of 20 to 200 gives 20 and 200.
            const auto isSwitch = description.type == ParameterManager::ParamData::Bool;
            changes.push_back ({ description.paramID, { isSwitch ? 0.0f : description.range.start, isSwitch ? 1.0f : description.range.end } });
        }
    };
    addSet (processor.getGlobalParamSet().getParams());
    addSet (processor.getPlaybackParamSet().getParams());
    addSet (processor.getSuggestParamSet().getParams());
    return changes;
}
} // namespace

// One 512-sample block at 48 kHz whose start runs the reaction of every parameter of the global,
// playback and suggestion sets; the time shown is the block's alone.
static void BM_BlockWhereEveryReactionFires (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    PluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& parameters = processor.getParameterManager();
    const auto changes = everyReaction (processor);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    // A first block outside the measurement takes the work that is done once after prepareToPlay.
    processor.processBlock (buffer, midi);

    std::size_t allocations = 0;
    size_t side = 0;
    for (auto _ : state)
    {
        // Goes 1, 0, 1, 0, so the first pass writes the upper values and the next one the lower.
        side = 1 - side;
        for (const auto& [parameterID, values] : changes)
            parameters.setValueFloat (parameterID, values[side], true);
        buffer.clear();
        midi.clear();

        const auto start = std::chrono::steady_clock::now();
        // Created after the parameters are written, so their allocations are not counted, and read
        // before the time is reported.
        const Tonvia::Test::ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.getCounts().total();
        // UseManualTime takes the time from this call, so each pass has to make it.
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }

    state.counters["reactions"] = static_cast<double> (changes.size());
    Tonvia::Test::reportRealtimeAllocations (state, allocations);
}
BENCHMARK (BM_BlockWhereEveryReactionFires)->UseManualTime()->Unit (benchmark::kMicrosecond);
