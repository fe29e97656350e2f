/*
 * Measures the plug-in cache and the scans that rely on it: saving and loading a thousand
 * descriptions, looking one up, and scanning when the plug-ins are known already. Each benchmark
 * first calls usePluginBenchEnvironment, so that the cache lies in the temporary home folder, and
 * then prepares its descriptions outside the loop. The two scan benchmarks start a scan, then pump
 * messages until a listener has noted the end of it. They also check that known plug-ins were left
 * alone, and turn the run into an error if not.
 */
#include "BenchEnvironment.h"
#include "Support/FakePluginFormat.h"
#include "Support/FakePluginInstance.h"
#include "Support/PluginScanSupport.h"
#include "pluginmanager/PluginManager.h"

#include <benchmark/benchmark.h>

namespace
{
using pluginmanager::PluginManager;
using pluginmanager::PluginScanner;

// The 1000 in the benchmark names stands for this value, so the two have to change together.
constexpr int cacheEntries = 1000;

juce::Array<juce::PluginDescription> manyDescriptions()
{
    juce::Array<juce::PluginDescription> list;

    for (int i = 0; i < cacheEntries; ++i)
    {
        juce::PluginDescription d;
        d.name = "Plug-in " + juce::String (i);
        d.descriptiveName = d.name + " by a maker";
        d.pluginFormatName = i % 2 == 0 ? "VST3" : "LV2";
        d.category = "Instrument";
        // Gives 37 makers that repeat, so entry 40 has Maker 3 again.
        d.manufacturerName = "Maker " + juce::String (i % 37);
        d.version = "1.2.3";
        d.fileOrIdentifier = "/usr/lib/vst3/Plug-in " + juce::String (i) + ".vst3";
        // Multiples of one number keep the ids distinct, and the largest, 999 * 7919 = 7911081,
        // fits an int.
        d.uniqueId = i * 7919;
        d.isInstrument = i % 3 == 0;
        d.numInputChannels = 2;
        d.numOutputChannels = 2;
        list.add (d);
    }

    return list;
}

void SaveToCache1000 (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    const auto list = manyDescriptions();

    for (auto _ : state)
        benchmark::DoNotOptimize (PluginScanner::saveToCache (list));
}

void LoadFromCache1000 (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    // Fills the cache before the loop, so that the loads have a thousand entries to read even when
    // this benchmark runs alone.
    PluginScanner::saveToCache (manyDescriptions());
    juce::Array<juce::PluginDescription> list;

    for (auto _ : state)
        benchmark::DoNotOptimize (PluginScanner::loadFromCache (list));
}

void FindDescriptionFromUniqueString1000 (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    const auto list = manyDescriptions();
    // The cache has to be written before the manager builds its list, or the lookup would have
    // nothing to find.
    PluginScanner::saveToCache (list);

    auto host = Tonvia::Test::FakePluginInstance::makeHost (1, 1);
    PluginManager manager (*host);
    manager.buildPluginList (false);
    // The last entry is the worst case for a search from the front, which passes 999 others first.
    const auto last = list.getLast().createIdentifierString();

    for (auto _ : state)
        benchmark::DoNotOptimize (manager.findDescriptionFromUniqueString (last));
}

// Turns the end of a scan into a flag that the pumping loop can test. The flag stays set, so it
// has to be cleared before each scan.
class StopWaiter : public PluginManager::Listener
{
public:
    void availablePluginsChanged (juce::Array<juce::PluginDescription>) override {}
    void scanStarted() override {}
    void scanStopped() override { stopped = true; }
    void scanProgressChanged (const juce::String&, float, const juce::String&) override {}
    bool stopped = false;
};

// Every installed LV2 plug-in is known already: the scan only walks the folders.
void FindNewPluginsAllKnownLv2 (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    juce::LV2PluginFormat lv2;
    juce::Array<juce::PluginDescription> known;

    for (const auto& uri : lv2.searchPathsForPlugins (lv2.getDefaultLocationsToSearch(), true, false))
    {
        // The array owns the descriptions and deletes them at the end of each turn, so they are
        // copied into the known list.
        juce::OwnedArray<juce::PluginDescription> types;
        lv2.findAllTypesForFile (types, uri);
        for (const auto* type : types)
            known.add (*type);
    }
    PluginScanner::saveToCache (known);

    auto host = Tonvia::Test::FakePluginInstance::makeHost (1, 1);
    PluginManager manager (*host);
    // The same locations as in the walk above. Other folders could hold plug-ins that the cache
    // does not know, and the scan would then do more than walk.
    manager.setSearchPath (PluginScanner::LV2, lv2.getDefaultLocationsToSearch());
    manager.buildPluginList (false);
    StopWaiter waiter;
    manager.addListener (&waiter);

    for (auto _ : state)
    {
        // Cleared before the scan starts. Cleared later, it could wipe out the end of a scan that
        // stops at once.
        waiter.stopped = false;
        manager.findNewPlugins();
        Tonvia::Test::pumpMessagesUntil ([&] { return waiter.stopped; }, Tonvia::Test::scanTimeoutMs);
    }

    // The waiter is destroyed before the manager, so the manager must let go of it first.
    manager.removeListener (&waiter);
    // The time depends on how many LV2 plug-ins the machine has, so results compare only at equal
    // counts.
    state.counters["plugins"] = static_cast<double> (known.size());
    if (Tonvia::Test::readLines (PluginScanner::getFileBadPlugins()).size() != 0)
        state.SkipWithError ("a known plug-in was probed");
}

class ScanWaiter : public PluginScanner::Listener
{
public:
    void scanProgress (const juce::String&, float, const juce::String&) override {}
    void scanFinished (const juce::Array<juce::PluginDescription>& found, bool) override { count = found.size(); }
    // -1 means that no scan has finished, which sets it apart from a scan that found 0.
    int count = -1;
};

// A thousand known files of the fake format; none may be probed.
void FindNewPluginsAllKnownFake1000 (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    // JUCE takes the home folder from HOME, so the environment has to be set up before this line
    // for the files to land in the temporary folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fakes");
    juce::Array<juce::PluginDescription> known;
    for (int i = 0; i < cacheEntries; ++i)
        known.addArray (Tonvia::Test::FakePluginFormat::describe (
            Tonvia::Test::FakePluginFormat::write (folder, "fake " + juce::String (i), { "crash" })));

    juce::AudioPluginFormatManager formats;
    // The format manager takes ownership of the format and deletes it.
    formats.addFormat (new Tonvia::Test::FakePluginFormat());
    PluginScanner scanner (formats, PluginScanner::AllPlugins);
    // The slot ties the folder to the format, so both calls below have to use the same one.
    const auto slot = static_cast<PluginScanner::ePluginType> (7);
    scanner.setFormatType (Tonvia::Test::FakePluginFormat::formatName, slot);
    scanner.setSearchPath (slot, juce::FileSearchPath (folder.getFullPathName()));
    ScanWaiter waiter;
    scanner.addListener (&waiter);

    for (auto _ : state)
    {
        waiter.count = -1;
        scanner.scan (known, false);
        Tonvia::Test::pumpMessagesUntil ([&] { return waiter.count >= 0; }, Tonvia::Test::scanTimeoutMs);
        // The count is exact: 999 means that a known file was lost. A wait that times out leaves
        // -1 and fails here too.
        if (waiter.count != cacheEntries)
            state.SkipWithError ("a known file was dropped or probed");
    }

    scanner.removeListener (&waiter);
}
} // namespace

BENCHMARK (SaveToCache1000)->Unit (benchmark::kMillisecond);
BENCHMARK (LoadFromCache1000)->Unit (benchmark::kMillisecond);
BENCHMARK (FindDescriptionFromUniqueString1000)->Unit (benchmark::kMicrosecond);
// The number of passes is fixed because each one is a whole scan.
BENCHMARK (FindNewPluginsAllKnownLv2)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (FindNewPluginsAllKnownFake1000)->Unit (benchmark::kMillisecond)->Iterations (5);
