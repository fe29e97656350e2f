/*
 * Times the parameter manager's update, its setter for a hidden parameter and a save and load of
 * its state, and compares two readers on the same saved bytes. The update and setter benchmarks
 * share HundredParameters, whose listener and callbacks do no more than count. Where setting and
 * updating both take part, a task thread plays one side, audio or message, while the benchmark's
 * own thread plays the other.
 */
#include "Plugin/ParameterManager.h"
#include "Utilities/ValueTreeReader.h"

#include "Support/AllocationCounter.h"
#include "Support/RegisteredParameters.h"
#include "Support/TaskThread.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{
using ParamData = ParameterManager::ParamData;

class CountingListener : public ParameterManager::Listener
{
public:
    // Relaxed order is enough, as the count publishes no other data between threads.
    void parameterChanged (const juce::String&, float) override { count.fetch_add (1, std::memory_order_relaxed); }

    std::atomic<int> count { 0 };
};

// 100 hidden parameters, each with a listener and a callback, after the first block.
struct HundredParameters
{
    HundredParameters()
    {
        juce::Array<ParamData> list;

        for (auto i = 0; i < 100; ++i)
        {
            ParamData description;
            description.paramID = "parameter_" + juce::String (i);
            description.isHostParameter = false;
            // The callback keeps a pointer to this object, which must stay where it was built; the
            // atomic members already rule out copying and moving it.
            description.parameterCallback = [this] (float) { callbacks.fetch_add (1, std::memory_order_relaxed); };
            list.add (description);
            identifiers.add (description.paramID);
        }

        manager.addParams (list, processor, "tonvia3_state", nullptr);

        for (const auto& identifier : identifiers)
            manager.addParameterListener (identifier, &listener);

        runBlock();
    }

    void runBlock()
    {
        audio.run ([this] { manager.update(); });
    }

    // Runs before the members are destroyed, while manager and listener both still exist. The
    // listener is declared after the manager and so is destroyed before it; without this it would
    // go while still registered.
    ~HundredParameters()
    {
        for (const auto& identifier : identifiers)
            manager.removeParameterListener (identifier, &listener);
    }

    Tonvia::Test::BareAudioProcessor processor;
    ParameterManager manager;
    juce::StringArray identifiers;
    CountingListener listener;
    std::atomic<int> callbacks { 0 };
    // Declared last and so destroyed first, before the manager that its tasks use.
    Tonvia::Test::TaskThread audio;
};

void ParameterManagerUpdateHundredChanged (benchmark::State& state)
{
    // Declared first, so that JUCE's message manager outlives the parameters and threads below.
    juce::ScopedJuceInitialiser_GUI juce;
    HundredParameters parameters;
    std::size_t allocations = 0;

    // The test thread is the audio thread here; the changes come from the message thread's stand-in.
    Tonvia::Test::TaskThread host;
    // The constructor's update ran on another thread; this one gets any first-call work on the
    // present thread done before the timing.
    parameters.manager.update();

    for (auto _ : state)
    {
        state.PauseTiming();
        host.run ([&parameters]
                  {
                      for (const auto& identifier : parameters.identifiers)
                          parameters.manager.setValueFloat (identifier, 0.5f, true);
                  });
        state.ResumeTiming();

        const Tonvia::Test::ScopedAllocationCounter counter;
        parameters.manager.update();
        allocations += counter.getCounts().total();
    }

    state.counters["allocations"] = static_cast<double> (allocations);
}

void ParameterManagerUpdateNothingChanged (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    HundredParameters parameters;
    parameters.manager.update();

    for (auto _ : state)
        parameters.manager.update();
}

void ParameterManagerSetHiddenValue (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    HundredParameters parameters;
    auto value = 0.0f;

    for (auto _ : state)
    {
        parameters.manager.setValueFloat ("parameter_50", value, true);
        // Climbs in steps of 0.001 and drops to 0 once past 0.5, so each call sets a value
        // different from the one before.
        value = value > 0.5f ? 0.0f : value + 0.001f;

        // Keep the message-side queue from filling, outside the measurement.
        if (parameters.listener.count.load (std::memory_order_relaxed) % 1024 == 0)
        {
            state.PauseTiming();
            // The update runs on the audio task thread, because this thread is the one setting
            // values here.
            parameters.runBlock();
            state.ResumeTiming();
        }
    }
}

void ParameterManagerSaveAndLoadState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Tonvia::Test::RegisteredParameters instance;
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        // A round trip within one instance: the bytes just written are read back by the manager
        // that wrote them.
        instance.manager.saveState (block);
        benchmark::DoNotOptimize (instance.manager.loadState (block.getData(), static_cast<int> (block.getSize())));
    }
}

juce::MemoryBlock savedFullState()
{
    // The instance lives only long enough to write the block, so the readers work on plain bytes.
    // Both callers hold a JUCE initialiser before they call this.
    Tonvia::Test::RegisteredParameters instance;
    juce::MemoryBlock block;
    instance.manager.saveState (block);
    return block;
}

void ValueTreeReaderStrict (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto block = savedFullState();

    for (auto _ : state)
        benchmark::DoNotOptimize (Tonvia::Utilities::ValueTreeReader::read (block.getData(), block.getSize()));

    // Adds a throughput in bytes per second, which puts the time in relation to the size of the
    // saved state.
    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (block.getSize()));
}

void ValueTreeReaderFramework (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto block = savedFullState();

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::ValueTree::readFromData (block.getData(), block.getSize()));

    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (block.getSize()));
}
} // namespace

BENCHMARK (ParameterManagerUpdateHundredChanged)->Unit (benchmark::kMicrosecond);
BENCHMARK (ParameterManagerUpdateNothingChanged);
BENCHMARK (ParameterManagerSetHiddenValue);
BENCHMARK (ParameterManagerSaveAndLoadState)->Unit (benchmark::kMicrosecond);
BENCHMARK (ValueTreeReaderStrict)->Unit (benchmark::kMicrosecond);
BENCHMARK (ValueTreeReaderFramework)->Unit (benchmark::kMicrosecond);
