/*
 * Times the playback engine manager on a fake host: whole audio blocks, idle or playing, and two
 * plug-in operations, moving an insert and copying an instrument. Each benchmark makes its own
 * Rig, adds tracks and fake plug-ins to the host, and only then has makeManager build and prepare
 * the manager. The block benchmarks share renderBlocks, which moves a simulated playhead and
 * counts allocations around processBlock alone.
 */
#include "../PluginManager/BenchEnvironment.h"

#include "Playback/PlaybackEngineManager.h"
#include "Support/AllocationCounter.h"
#include "Support/AudioFixtures.h"
#include "Support/BenchmarkAllocations.h"
#include "Support/EngineTestSupport.h"
#include "Utilities/FileLocations.h"

#include "pluginmanager/PluginInstance.h"

#include <benchmark/benchmark.h>

using Tonvia::Playback::PlaybackEngine;
using Tonvia::Playback::PlaybackEngineManager;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Rig
{
    Rig()
    {
        // The factory returns a null window, so hosted plug-ins get no desktop window here. The
        // setting belongs to the class and not to this rig, which is why the destructor replaces
        // it with an empty one.
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&)
                                                         { return std::unique_ptr<juce::DocumentWindow>(); });
    }

    ~Rig() { pluginmanager::PluginInstance::setWindowFactory ({}); }

    std::unique_ptr<PlaybackEngineManager> makeManager()
    {
        // The caller owns the manager. The benchmarks declare it after the rig, so it is destroyed
        // before the host it was built on.
        auto manager = std::make_unique<PlaybackEngineManager> (host, host.project.undoManager, host.arrangement);
        manager->prepareToPlay (sampleRate, blockSize, 2);
        return manager;
    }

    void renderBlocks (benchmark::State& state, PlaybackEngineManager& manager, bool playing)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double ppq = 0.0;
        std::size_t allocations = 0;
        std::size_t soundingBlocks = 0;

        for (auto _ : state)
        {
            buffer.clear();
            auto position = Tonvia::Test::playingAt (ppq);
            position.setIsPlaying (playing);
            manager.setCurrentPlayhead (position);
            {
                const Tonvia::Test::ScopedAllocationCounter counter;
                manager.processBlock (buffer, midi);
                allocations += counter.getCounts().total();
            }
            // Counts the blocks with a non-zero sample. Averaged over the iterations below, this
            // gives 1 when every block sounded and 0 when all were silent, so a playing benchmark
            // that renders nothing shows up.
            soundingBlocks += buffer.getMagnitude (0, blockSize) > 0.0f ? 1u : 0u;
            // Two quarter notes pass per second, as at 120 BPM, so a block advances by 512 * 2 /
            // 48000, about 0.0213. Once 15 is reached, after roughly 700 blocks, the position
            // returns to 0 and a long run replays the same stretch.
            ppq = ppq >= 15.0 ? 0.0 : ppq + blockSize * 2.0 / sampleRate;
        }

        // A 512-sample block lasts 10.67 ms at 48 kHz: the time shown is that share of it.
        Tonvia::Test::reportRealtimeAllocations (state, allocations);
        state.counters["sounding"] = benchmark::Counter (static_cast<double> (soundingBlocks), benchmark::Counter::kAvgIterations);
    }

    // First, so that the host below only ever sees the temporary folders.
    struct Environment
    {
        Environment() { Tonvia::Bench::usePluginBenchEnvironment(); }
    } environment;

    // Initialised after the environment, as members are built in order of declaration, so the
    // samples directory is looked up once the bench environment is in place.
    Tonvia::Test::ScopedFixtureSound samples { Tonvia::Test::builtInSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory() };
    Tonvia::Test::FakeEngineHost host;
};
} // namespace

// The master bus and one track on the built-in sound 41, stopped.
static void BM_IdleBlock (benchmark::State& state)
{
    Rig rig;
    rig.host.project.makeTrack (*rig.host.arrangement, true);
    auto manager = rig.makeManager();
    rig.renderBlocks (state, *manager, false);
}
BENCHMARK (BM_IdleBlock);

// Eight tracks of eight-note chords through the built-in sampler, playing.
static void BM_EightChordTracksPlaying (benchmark::State& state)
{
    Rig rig;

    for (int t = 0; t < 8; ++t)
    {
        auto track = rig.host.project.makeTrack (*rig.host.arrangement, t == 0);
        for (int c = 0; c < 4; ++c)
        {
            std::vector<unsigned char> chord;
            // Keys lie five semitones apart, from a lowest key that rises by two per track and one
            // per clip. The highest is 36 + 14 + 3 + 35 = 88, within MIDI's limit of 127.
            for (int n = 0; n < 8; ++n)
                chord.push_back (static_cast<unsigned char> (36 + t * 2 + c + n * 5));
            track->attachClip (rig.host.project.makeChordClip (*rig.host.arrangement, chord), c * 3840.0, 3840.0,
                               Tonvia::Test::ProjectFixture::userEdit);
        }
    }

    auto manager = rig.makeManager();
    rig.renderBlocks (state, *manager, true);
}
BENCHMARK (BM_EightChordTracksPlaying);

static void BM_MoveInsertOverFiveFakes (benchmark::State& state)
{
    Rig rig;
    juce::StringArray ids;
    for (const auto name : { "A", "B", "C", "D", "E" })
        ids.add (rig.host.addFake (name, {}));
    // Runs once, after all the fakes are added and before an engine is given one of their ids.
    rig.host.loadPlugins();
    rig.host.project.makeTrack (*rig.host.arrangement, true);
    auto manager = rig.makeManager();
    auto& engine = *manager->getEngine (2);
    for (int slot = 0; slot < 5; ++slot)
        engine.setInsertId (ids[slot], slot);

    // The chain is not put back between iterations, so each move starts from the order the
    // previous one left.
    for (auto _ : state)
        manager->moveInsert (0, 2, 4, 2, false);
}
BENCHMARK (BM_MoveInsertOverFiveFakes)->Unit (benchmark::kMicrosecond);

static void BM_CopyInstrumentWith64KiBState (benchmark::State& state)
{
    Rig rig;
    const auto synth = rig.host.addFake ("Synth", { "instrument", "state" });
    const auto other = rig.host.addFake ("Other", { "instrument", "state" });
    rig.host.loadPlugins();
    rig.host.project.makeTrack (*rig.host.arrangement, true);
    rig.host.project.makeTrack (*rig.host.arrangement, false);
    auto manager = rig.makeManager();
    manager->getEngine (2)->setInstrumentId (synth);
    // 65,536 zeroed bytes, handed to the source engine as its instrument's state before the loop.
    juce::MemoryBlock patch (64 * 1024, true);
    manager->getEngine (2)->setHostedState (-1, patch);

    for (auto _ : state)
    {
        state.PauseTiming();
        // Gives the target a different instrument outside the timing. Without this it would
        // already hold the source's instrument from the second iteration on, and the copy might
        // have less to do.
        manager->getEngine (3)->setInstrumentId (other);
        state.ResumeTiming();
        manager->copyInstrument (2, 3);
    }
}
BENCHMARK (BM_CopyInstrumentWith64KiBState)->Unit (benchmark::kMillisecond);
