/*
 * Measures how long PluginScanner::CustomScanner takes to examine one plug-in, for an LV2 and a
 * VST3 plug-in. Both benchmarks go through probeRoundTrip, which keeps one format and one scanner
 * for all passes, so that their construction is not timed.
 */
#include "BenchEnvironment.h"
#include "pluginmanager/PluginScanner.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
using pluginmanager::PluginScanner;

// One probe round trip: start the probe, wait for it, read its answer.
template <typename Format>
void probeRoundTrip (benchmark::State& state, const juce::String& fileOrIdentifier)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    Format format;
    PluginScanner::CustomScanner scanner (PluginScanner::defaultProbeTimeoutMilliseconds, [] { return false; });

    for (auto _ : state)
    {
        // A new array for each pass, so that the descriptions of one probe are deleted before the
        // next and do not pile up.
        juce::OwnedArray<juce::PluginDescription> types;
        if (! scanner.loadPlugin (format, fileOrIdentifier, types, PluginScanner::defaultProbeTimeoutMilliseconds))
            state.SkipWithError ("the probe found nothing");
    }
}

void ProbeRoundTripLv2 (benchmark::State& state)
{
    // The plug-in has to be installed on the machine, otherwise the passes end in the error above.
    probeRoundTrip<juce::LV2PluginFormat> (state, "http://lv2plug.in/plugins/eg-amp");
}

// Our VST3 bundle, when TONVIA_VST3_BUNDLE names one (benchmarks build no plug-ins).
void ProbeRoundTripOurVst3 (benchmark::State& state)
{
    const char* bundle = std::getenv ("TONVIA_VST3_BUNDLE");
    if (bundle == nullptr)
    {
        state.SkipWithError ("set TONVIA_VST3_BUNDLE to the built Tonvia 3.vst3");
        // After the error this loop makes no pass. The return then keeps the null pointer from
        // being turned into a string.
        for (auto _ : state) {}
        return;
    }

    probeRoundTrip<juce::VST3PluginFormat> (state, bundle);
}
} // namespace

// Three repetitions of ten passes make 30 timed probes, reported as aggregates such as the mean
// and the median.
BENCHMARK (ProbeRoundTripLv2)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (ProbeRoundTripOurVst3)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3)->ReportAggregatesOnly (true);
