#include "../PluginManager/BenchEnvironment.h"

#include "Bind/Zone.h"
#include "Support/AllocationCounter.h"
#include "Support/BenchmarkAllocations.h"
#include "Support/LivePlayingRig.h"

#include <benchmark/benchmark.h>

using Tonvia::Parameters::KeysLockType;
using Tonvia::Test::LivePlayingRig;

namespace
{
// First, so that the rig below only ever sees the temporary folders.
struct Environment
{
    Environment() { Tonvia::Bench::usePluginBenchEnvironment(); }
};

struct Rig
{
    Environment environment;
    LivePlayingRig live;
};
} // namespace

// The live part of one 512-sample block at 48 kHz: the bound keys (the main track's five
// chords), the keys lock ("Scale Notes Mapped" in C major) and the live engine playing a chord,
// with 32 note events of unbound keys coming in. Target: 20 µs, no allocation.
static void BM_LiveBlockWithAChordPlaying (benchmark::State& state)
{
    Rig rig;
    auto& host = rig.live.host;
    host.bindModel->setBoundZone (Tonvia::Bind::MainTrack);
    host.selectScale ("C Major scale");
    host.keysLock->setType (KeysLockType::ScaleNotesMapped);
    rig.live.timers();
    host.live->addClipToQueue (host.engines.arrangement->getUid(), rig.live.masterClips[0], false);

    juce::MidiBuffer input;
    for (int i = 0; i < 16; ++i)
    {
        input.addEvent (juce::MidiMessage::noteOn (1, 61 + i, 0.8f), i * 30);
        input.addEvent (juce::MidiMessage::noteOff (1, 61 + i), i * 30 + 15);
    }

    auto& midi = rig.live.midi;
    std::size_t allocations = 0;

    for (auto _ : state)
    {
        midi.clear();
        midi.addEvents (input, 0, -1, 0);
        const Tonvia::Test::ScopedAllocationCounter counter;
        host.bindModel->update();
        host.live->processBoundKeys (midi, rig.live.manager.get());
        host.keysLock->process (midi);
        host.live->process (LivePlayingRig::blockSize, midi, rig.live.manager.get());
        allocations += counter.getCounts().total();
    }

    Tonvia::Test::reportRealtimeAllocations (state, allocations);
}
BENCHMARK (BM_LiveBlockWithAChordPlaying)->Unit (benchmark::kMicrosecond);

// The keys lock's rebuild after a change: tables, keyboard marks and labels. Target: 5 µs.
static void BM_KeysLockRebuild (benchmark::State& state)
{
    Rig rig;
    auto& host = rig.live.host;
    host.selectScale ("A Minor scale");
    bool flip = false;

    for (auto _ : state)
    {
        host.keysLock->setType ((flip = ! flip) ? KeysLockType::ScaleNotesMapped : KeysLockType::ScaleNotesOnly);
        host.keysLock->timerCallback();
    }
}
BENCHMARK (BM_KeysLockRebuild)->Unit (benchmark::kMicrosecond);

// Binding the 64 chords of a track: every clip exported, two ready copies each, the keys laid
// out and announced. Target: 5 ms.
static void BM_BindingRebuildOf64Clips (benchmark::State& state)
{
    Rig rig;
    auto& host = rig.live.host;
    auto& project = host.engines.project;
    auto track = project.makeTrack (*host.engines.arrangement, false);

    for (int i = 0; i < 64; ++i)
    {
        const auto root = static_cast<unsigned char> (48 + i % 12);
        track->attachClip (project.makeChordClip (*host.engines.arrangement, { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7) }),
                           3840.0 * i, 3840.0, Tonvia::Test::ProjectFixture::userEdit);
    }

    // The track after the master track's own second track: the second Arrange track zone.
    for (auto _ : state)
    {
        host.bindModel->setBoundZone (Tonvia::Bind::ArrangeTrack0 + 1);
        host.bindModel->handlePendingChanges();
    }

    state.counters["keys"] = static_cast<double> (host.bindModel->getBoundKeys().size());
}
BENCHMARK (BM_BindingRebuildOf64Clips)->Unit (benchmark::kMillisecond);

// A keyboard view's poll of all 127 keys when nothing changed. Target: 2 µs.
static void BM_ShouldRepaintOver127Keys (benchmark::State& state)
{
    Tonvia::KeyboardStateManager keyboard;
    Tonvia::KeyboardStateManager::Snapshot snapshot {};
    int repaints = 0;

    for (auto _ : state)
    {
        for (int key = 0; key < Tonvia::KeyboardStateManager::numKeys; ++key)
            repaints += keyboard.shouldRepaint (snapshot, key) ? 1 : 0;
        benchmark::DoNotOptimize (repaints);
    }
}
BENCHMARK (BM_ShouldRepaintOver127Keys)->Unit (benchmark::kMicrosecond);
