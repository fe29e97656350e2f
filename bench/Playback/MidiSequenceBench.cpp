/*
 * Times one block of MIDI playback and one of MIDI recording, and reports the heap allocations
 * made by the measuring thread. The player keeps one sequence for the whole run, whereas the
 * recorder is emptied at intervals so that its contents stay bounded.
 */
#include "Support/AllocationCounter.h"
#include "Support/BenchmarkAllocations.h"
#include "Support/BusySequence.h"

#include "Playback/MidiSequencePlayer.h"
#include "Playback/MidiSequenceRecorder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using Tonvia::Test::getThreadAllocationCounts;

constexpr int blockSize = 512;

void MidiSequencePlayerBlock (benchmark::State& state)
{
    Tonvia::Playback::MidiSequencePlayer player ({ 48000.0, 120.0, 960.0, 3840.0 });
    auto sequence = Tonvia::Test::makeBusySequence();
    player.swapMidiSequence (sequence, true);

    juce::MidiBuffer midi;
    // Reserved before the first count is taken, so growth up to this size is not charged to the
    // player; clear() keeps the storage.
    midi.ensureSize (4096);
    const auto before = getThreadAllocationCounts();

    for (auto _ : state)
    {
        midi.clear();
        benchmark::DoNotOptimize (player.process (midi, blockSize, 0, std::nullopt));
    }

    Tonvia::Test::reportRealtimeAllocations (state, getThreadAllocationCounts().total() - before.total());
}

// A 512-sample block holding 64 events. Now and then, outside the timing, the recording is
// stopped, taken in and deleted, as the message thread would.
void MidiSequenceRecorderBlock (benchmark::State& state)
{
    constexpr int events = 64;
    constexpr int blocksPerRecording = 100;
    Tonvia::MidiSequenceRecorder recorder;
    recorder.timeInfo = { 48000.0, 120.0, 960.0, -1.0 };

    juce::MidiBuffer midi;
    // Each key goes on and then off eight samples later: i = 6 puts note on 63 at sample 48, i = 7
    // its note off at 56. The last event falls at 504, inside the block.
    for (auto i = 0; i < events; ++i)
        midi.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1, 60 + i / 2, static_cast<juce::uint8> (90))
                                  : juce::MidiMessage::noteOff (1, 60 + i / 2),
                       i * (blockSize / events));

    recorder.setRecordingState (true);
    std::size_t allocations = 0;
    auto blocks = 0;

    for (auto _ : state)
    {
        // Counted block by block, so that allocations in the paused step below are left out.
        const auto before = getThreadAllocationCounts();
        benchmark::DoNotOptimize (recorder.process (midi, blockSize));
        allocations += getThreadAllocationCounts().total() - before.total();

        if (++blocks % blocksPerRecording == 0)
        {
            state.PauseTiming();
            recorder.setRecordingState (false);
            // One block runs between the stop and the reading of the sequence, so the recorder can
            // act on the request first.
            recorder.process (midi, blockSize);
            benchmark::DoNotOptimize (recorder.getMidiSequence());
            recorder.deleteRecording();
            recorder.setRecordingState (true);
            state.ResumeTiming();
        }
    }

    Tonvia::Test::reportRealtimeAllocations (state, allocations);
}
} // namespace

BENCHMARK (MidiSequencePlayerBlock);
BENCHMARK (MidiSequenceRecorderBlock);
