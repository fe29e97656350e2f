/*
 * Times two exports of a PluginAudioProcessor: audio to a WAV file and MIDI to a .mid file. Both
 * benchmarks fill the arrangement through addChordTracks before the timed loop, so building the
 * chords is not measured. The audio export hands its outcome to a callback, which the loop waits
 * for by pumping messages, while the MIDI export answers with its return value. The output goes to
 * a temporary file that is written anew on each pass.
 */
#include "../PluginManager/BenchEnvironment.h"
#include "Support/AudioFixtures.h"
#include "Support/MessagePump.h"
#include "Utilities/FileLocations.h"

#include "Plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Tonvia::Plugin::PluginAudioProcessor;
constexpr Tonvia::Sequencer::ActionContext edit { true, true, true, true };
constexpr double bar = 3840.0;

// Tracks of one-bar four-note chords, a different chord on every bar.
void addChordTracks (PluginAudioProcessor& processor, int tracks, int bars)
{
    auto& arrangement = *processor.getArrangement();
    for (int t = 0; t < tracks; ++t)
    {
        // Track 0 reuses the arrangement's master track, so asking for 4 tracks creates three.
        auto track = t == 0 ? arrangement.getMasterTrack()
                            : arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Chords", "", false }, edit));
        for (int b = 0; b < bars; ++b)
        {
            // Steps of 7 modulo 12 give twelve bars in a row different roots, and the 5 sets
            // neighbouring tracks apart. Track 1, bar 2 gives 48 + 19 % 12 = 55, so the chord is
            // 55, 59, 62, 66. The highest note possible is 59 + 11 = 70.
            const auto root = static_cast<unsigned char> (48 + (t * 5 + b * 7) % 12);
            const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
            arrangement.getClip (uid)->getNoteSequence()->setChord ({ root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7),
                                                                      static_cast<unsigned char> (root + 11) },
                                                                    edit);
            track->attachClip (uid, b * bar, bar, edit);
        }
    }
}
} // namespace

// 16 bars (32 s at 120 BPM) of four chord tracks through the built-in sampler, rendered into a
// 24-bit WAV file at 48 kHz; "realtime" is how many seconds of audio one second renders.
static void BM_AudioExportSixteenBarsFourChordTracks (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    // Declared before the processor, so that the sound is in place when the processor is built and
    // stays until it is gone.
    const Tonvia::Test::ScopedFixtureSound sound { Tonvia::Test::builtInSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory() };
    PluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    addChordTracks (processor, 4, 16);
    const juce::TemporaryFile wav (".wav");
    double seconds = 0.0;

    for (auto _ : state)
    {
        std::optional<juce::Result> result;
        const auto start = std::chrono::steady_clock::now();
        processor.exportAudio ({ wav.getFile(), 24, 48000.0, true, 0 }, [] (float) {}, [&result] (const juce::Result& outcome) { result = outcome; });
        // If ten minutes pass without an outcome the result stays empty, which the test below
        // counts as a failure.
        Tonvia::Test::pumpMessagesUntil ([&result] { return result.has_value(); }, 600000);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        if (! result.has_value() || result->failed())
            state.SkipWithError ("the export failed");
    }

    // Three passes that take 6 s in total give 96 / 6 = 16.
    state.counters["realtime"] = 32.0 * static_cast<double> (state.iterations()) / seconds;
}
BENCHMARK (BM_AudioExportSixteenBarsFourChordTracks)->Unit (benchmark::kMillisecond)->Iterations (3);

// Twelve tracks of 16 one-bar chords written as a multi-track MIDI file.
static void BM_MidiExportTwelveTracksSixteenBars (benchmark::State& state)
{
    Tonvia::Bench::usePluginBenchEnvironment();
    PluginAudioProcessor processor;
    addChordTracks (processor, 12, 16);
    const juce::TemporaryFile mid (".mid");

    for (auto _ : state)
        if (! processor.exportMidi ({ mid.getFile(), 0, false }))
            state.SkipWithError ("the export failed");
}
BENCHMARK (BM_MidiExportTwelveTracksSixteenBars)->Unit (benchmark::kMillisecond);
