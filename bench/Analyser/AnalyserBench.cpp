#include "Analyser/AudioAnalyserManager.h"
#include "Analyser/EssentiaAnalyser.h"
#include "Analyser/MidiAnalyser.h"

#include "Suggest/AutoDetectMode.h"
#include "Support/AllocationCounter.h"
#include "Support/AnalyseArrangement.h"
#include "Support/BenchmarkAllocations.h"
#include "Support/ChordAudio.h"
#include "Support/FakeStateHost.h"
#include "Support/LiveRecording.h"
#include "Support/RenderedChordTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
using namespace Tonvia::Test;

const std::vector<std::vector<int>> progression { { 48, 60, 64, 67 }, { 45, 57, 60, 64 }, { 41, 57, 60, 65 }, { 43, 59, 62, 67 } };

std::vector<std::vector<int>> repeated (size_t count)
{
    std::vector<std::vector<int>> chords;

    for (size_t i = 0; i < count; ++i)
        chords.push_back (progression[i % progression.size()]);

    return chords;
}

// Runs the file path's steps over the audio: one 1024-sample block, then one step.
void analyseAsAFile (Tonvia::EssentiaAnalyser& analyser, std::vector<float>& audio)
{
    for (size_t start = 0; start + 1024 <= audio.size(); start += 1024)
    {
        analyser.add (audio.data() + start, 1024);
        analyser.process();
    }

    analyser.tryToAddLastChord();
}

// 60 s of chords through the file path; the target is 0.01 s per second of audio.
void fileAnalysis (benchmark::State& state)
{
    const auto audio = renderChords (repeated (30), 2.0, 44100.0);

    for (auto _ : state)
    {
        Tonvia::EssentiaAnalyser analyser (false);
        auto copy = audio;
        analyseAsAFile (analyser, copy);
        benchmark::DoNotOptimize (analyser.chordQueue.getNumReady());
    }

    state.counters["audio_seconds_per_second"] = benchmark::Counter (60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (fileAnalysis)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();

// Plays the audio into a live analyser in 512-sample blocks at 48 kHz, running every step
// they allow, and hands each chord to `heard` as it reaches the queue, with the audio time.
void playLive (std::vector<float>& audio, const std::function<void (const Tonvia::MusicTheory::Chord&, double)>& heard)
{
    const auto sampleRate = 48000.0;
    Tonvia::EssentiaAnalyser analyser (true);
    analyser.setSampleRate (sampleRate, 512);

    for (size_t start = 0; start + 512 <= audio.size(); start += 512)
    {
        analyser.add (audio.data() + start, 512);

        while (analyser.process())
        {
        }

        for (auto ready = analyser.chordQueue.getNumReady(); ready > 0; --ready)
        {
            std::shared_ptr<Tonvia::MusicTheory::Chord> chord;
            analyser.chordQueue.readFromFIFO (&chord, 1);
            heard (*chord, static_cast<double> (start + 512) / sampleRate);
        }
    }
}

// Audio time from each chord change until the chord before it reaches the queue.
void detectionLatency (benchmark::State& state)
{
    auto audio = renderChords (progression, 2.0, 48000.0);
    double worst = 0.0;

    for (auto _ : state)
    {
        double change = 0.0;
        playLive (audio, [&] (const Tonvia::MusicTheory::Chord&, double seconds) {
            change += 2.0;
            worst = std::max (worst, seconds - change);
        });
    }

    state.counters["worst_latency_s"] = worst;
}
BENCHMARK (detectionLatency)->Unit (benchmark::kMillisecond)->Iterations (3);

// The rendered chord table played live at 48 kHz by each of its programs: audio time from a
// chord change (the next chord's start) until the chord before it is in the queue, 0 when it
// was there before, for every chord read right; the target is 0.75 s (`queueToClipLatency` times
// the rest of the way, to its clip).
void renderedTableLatency (benchmark::State& state)
{
    const auto& rows = RenderedChordTable::rows();
    const auto onsets = RenderedChordTable::onsets();
    const juce::TemporaryFile temporary (".wav");
    std::vector<std::vector<float>> performances;

    for (const auto program : RenderedChordTable::programs)
        if (RenderedChordTable::render (program, 48000.0, temporary.getFile()))
            performances.push_back (readMono (temporary.getFile()));

    std::vector<double> latencies;

    for (auto _ : state)
    {
        latencies.clear();

        for (auto& audio : performances)
        {
            size_t nextRow = 0;
            playLive (audio, [&] (const Tonvia::MusicTheory::Chord& chord, double seconds) {
                for (auto row = nextRow; row + 1 < rows.size(); ++row)
                    if (chord.hasSameRootAndType (*RenderedChordTable::chordOf (rows[row])))
                    {
                        latencies.push_back (std::max (0.0, seconds - onsets[row + 1]));
                        nextRow = row + 1;
                        return;
                    }
            });
        }
    }

    std::sort (latencies.begin(), latencies.end());
    state.counters["chords_timed"] = static_cast<double> (latencies.size());
    state.counters["median_latency_s"] = latencies.empty() ? 0.0 : latencies[latencies.size() / 2];
    state.counters["worst_latency_s"] = latencies.empty() ? 0.0 : latencies.back();
}
BENCHMARK (renderedTableLatency)->Unit (benchmark::kMillisecond)->Iterations (1);

// The progression, then a second of silence, played in real time into a recording recorder:
// 512-sample blocks at 48 kHz, each handed over from a thread of their own once its last
// sample is due, as a host's audio thread does, while the message loop runs. Each chord's clip
// appears this long after the chord reached the live queue (its audio time, as `playLive`
// finds it on the same blocks); the target is 100 ms.
void queueToClipLatency (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto audio = renderChords (progression, 2.0, 48000.0);
    audio.resize (audio.size() + 48000, 0.0f);
    std::vector<double> queuedAt;
    auto copy = audio;
    playLive (copy, [&] (const Tonvia::MusicTheory::Chord&, double seconds) { queuedAt.push_back (seconds); });
    std::vector<double> delays;

    for (auto _ : state)
    {
        AnalyseArrangement target;
        Tonvia::AudioAnalyserManager recorder;
        recorder.setTargetArrangement (target.arrangement);
        recorder.setSampleRate (48000.0, 512);
        recorder.setRecordingState (true);
        const auto& master = *target.arrangement->getMasterTrack();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::atomic<bool> played { false };

        std::thread host ([&] {
            juce::AudioBuffer<float> block (1, 512);
            juce::MidiBuffer midi;

            for (size_t first = 0; first + 512 <= audio.size(); first += 512)
            {
                const auto due = start + 1000.0 * static_cast<double> (first + 512) / 48000.0;

                while (juce::Time::getMillisecondCounterHiRes() < due)
                    std::this_thread::sleep_for (std::chrono::microseconds (100));

                block.copyFrom (0, 0, audio.data() + first, 512);
                recorder.processBlock (block, midi);
            }

            played = true;
        });

        // Until every chord has its clip, or a second after the end of the audio.
        const auto end = 1000.0 * static_cast<double> (audio.size()) / 48000.0 + 1000.0;

        for (size_t seen = 0; seen < queuedAt.size() && ! (played && juce::Time::getMillisecondCounterHiRes() - start > end);)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            const auto now = juce::Time::getMillisecondCounterHiRes() - start;

            for (; seen < std::min (master.getNumClips(), queuedAt.size()); ++seen)
                delays.push_back (now - 1000.0 * queuedAt[seen]);
        }

        host.join();
    }

    std::sort (delays.begin(), delays.end());
    state.counters["clips_timed"] = static_cast<double> (delays.size());
    state.counters["median_ms"] = delays.empty() ? 0.0 : delays[delays.size() / 2];
    state.counters["worst_ms"] = delays.empty() ? 0.0 : delays.back();
}
BENCHMARK (queueToClipLatency)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

// One 512-sample block at 48 kHz while recording; the target is 2 µs and no allocation.
void audioProcessBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    AnalyseArrangement target;
    Tonvia::AudioAnalyserManager recorder;
    recorder.setTargetArrangement (target.arrangement);
    recorder.setSampleRate (48000.0, 512);
    recorder.setRecordingState (true);

    const auto audio = renderChords ({ progression[0] }, 0.5, 48000.0);
    juce::AudioBuffer<float> block (1, 512);
    block.copyFrom (0, 0, audio.data(), 512);
    juce::MidiBuffer midi;
    size_t allocations = 0;

    for (auto _ : state)
    {
        const ScopedAllocationCounter counter;
        recorder.processBlock (block, midi);
        allocations += counter.getCounts().total();
    }

    reportRealtimeAllocations (state, allocations);
}
BENCHMARK (audioProcessBlock)->Unit (benchmark::kMicrosecond);

// A capture tick over 10,000 queued messages; the target is 20 ms.
void midiCaptureTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // 1,250 four-note chords, each pressed one key at a time and released: 1,250 new clips (a
    // chord's keys arriving in one tick are written once, as the chord they make).
    juce::MidiBuffer block;

    for (int c = 0; c < 1250; ++c)
    {
        const auto& chord = progression[static_cast<size_t> (c) % progression.size()];

        for (const auto note : chord)
            block.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (90)), c * 8);

        for (const auto note : chord)
            block.addEvent (juce::MidiMessage::noteOff (1, note), c * 8 + 4);
    }

    for (auto _ : state)
    {
        // Every tick starts a capture of its own: clips piling up over the iterations would
        // make the figure depend on how many iterations the framework runs.
        state.PauseTiming();
        auto target = std::make_unique<AnalyseArrangement>();
        auto capture = std::make_unique<Tonvia::Analysis::MidiAnalyser> (target->fixture.undoManager);
        capture->setTargetArrangement (target->arrangement);
        capture->setRecordingState (true);
        capture->timerCallback();
        state.ResumeTiming();

        capture->processBlock (block, 512);
        capture->timerCallback();

        state.PauseTiming();
        capture.reset();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (midiCaptureTick)->Unit (benchmark::kMillisecond);

// A MIDI file of the progression repeated to `chords` chords, each a quarter note long.
void writeChordFile (const juce::File& destination, int chords)
{
    juce::MidiMessageSequence track;

    for (int c = 0; c < chords; ++c)
        for (const auto note : progression[static_cast<size_t> (c) % progression.size()])
        {
            track.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (90)).withTimeStamp (c * 960.0));
            track.addEvent (juce::MidiMessage::noteOff (1, note).withTimeStamp (c * 960.0 + 900.0));
        }

    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    juce::FileOutputStream stream (destination);
    file.writeTo (stream);
}

// Importing a file of 1,000 chords: the call and the ticks that finish writing its chords;
// the target is 1 s.
void midiFileImport (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::TemporaryFile temporary (".mid");
    writeChordFile (temporary.getFile(), 1000);

    AnalyseArrangement target;
    Tonvia::Analysis::MidiAnalyser importer (target.fixture.undoManager);
    importer.setTargetArrangement (target.arrangement);

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (importer.processMidiFile (temporary.getFile()).wasOk());

        while (importer.isImporting())
            importer.timerCallback();
    }
}
BENCHMARK (midiFileImport)->Unit (benchmark::kMillisecond)->Iterations (3);

// How long the import of a file of 200,000 notes (50,000 chords, 1.3 MB) holds the thread that
// asks for it: the call reads the file and writes the first slice of its chords.
void largeMidiFileImportCall (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::TemporaryFile temporary (".mid");
    writeChordFile (temporary.getFile(), 50000);

    AnalyseArrangement target;
    Tonvia::Analysis::MidiAnalyser importer (target.fixture.undoManager);
    importer.setTargetArrangement (target.arrangement);

    for (auto _ : state)
        benchmark::DoNotOptimize (importer.processMidiFile (temporary.getFile()).wasOk());
}
BENCHMARK (largeMidiFileImportCall)->Unit (benchmark::kMillisecond)->Iterations (5);

// Scale detection over 64 chord clips; the target is 20 ms.
void autoDetection (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    AnalyseArrangement target;
    FakeStateHost host { target.fixture };
    Tonvia::Suggest::AutoDetectMode detector (target.arrangement, host.browse, target.fixture.undoManager);
    const auto master = target.arrangement->getMasterTrack();

    for (size_t i = 0; i < 64; ++i)
    {
        const auto uid = target.arrangement->createNoteSequenceClip ("chord", true, ProjectFixture::userEdit);
        master->attachClip (uid, 3840.0 * static_cast<double> (i), 3840.0, ProjectFixture::userEdit);
        std::vector<unsigned char> keys;

        for (const auto note : progression[i % progression.size()])
            keys.push_back (static_cast<unsigned char> (note));

        target.arrangement->getClip (uid)->getNoteSequence()->setChord (keys, ProjectFixture::userEdit);
    }

    detector.setAutoDetect (true);

    for (auto _ : state)
        detector.update();
}
BENCHMARK (autoDetection)->Unit (benchmark::kMillisecond);
} // namespace
