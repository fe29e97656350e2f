/*
 * Times the whole plug-in processor: construction, audio blocks in several set-ups, saving, and
 * restoring until sound is heard. Each benchmark calls sound() before it makes a processor, which
 * prepares the bench environment and the sampler's files once per process. addChord and
 * fillProject write clips into the arrangement; renderBlocks then attaches a fake playhead,
 * prepares the processor, warms it up and measures. Order matters for the cold start, which has to
 * run before another benchmark has made an instance.
 */
#include "../PluginManager/BenchEnvironment.h"
#include "Support/AllocationCounter.h"
#include "Support/AudioFixtures.h"
#include "Support/BenchmarkAllocations.h"
#include "Support/FakePlayHead.h"
#include "Support/MessagePump.h"
#include "Support/ProcessorFixture.h"
#include "Utilities/FileLocations.h"

#include "Plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr Tonvia::Sequencer::ActionContext edit { true, true, true, true };

using Tonvia::Plugin::PluginAudioProcessor;

struct Environment
{
    Environment() { Tonvia::Bench::usePluginBenchEnvironment(); }
};

// The sampler's sound in the bench home, for every benchmark that sounds.
const Tonvia::Test::FixtureSound& sound()
{
    // Function-local statics are initialised once, on the first call and in this order, so the
    // samples directory is looked up only after the environment is in place. They live until the
    // process ends, and the sound files with them.
    static const Environment environment;
    static const Tonvia::Test::ScopedFixtureSound files { Tonvia::Test::builtInSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory() };
    static const auto fixture = Tonvia::Test::builtInSound41();
    return fixture;
}

void addChord (Tonvia::Sequencer::Arrangement& arrangement, Tonvia::Sequencer::Track& track, std::vector<unsigned char> keys, double start, double length)
{
    // The arrangement creates the clip and the rest refers to it by uid. The chord is set before
    // the clip is attached, so the track receives a clip that already has its notes.
    const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
    arrangement.getClip (uid)->getNoteSequence()->setChord (keys, edit);
    track.attachClip (uid, start, length, edit);
}

// Blocks of 512 samples at 48 kHz: the time shown is the share of the block's 10.67 ms. Each
// block starts as the input given, or silent.
void renderBlocks (benchmark::State& state, PluginAudioProcessor& processor, bool playing, const juce::AudioBuffer<float>* input = nullptr)
{
    Tonvia::Test::FakePlayHead playHead (sampleRate);
    playHead.position.setIsPlaying (playing);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Reserved ahead, so that MIDI written by the processor need not allocate in a measured block
    // while it fits.
    midi.ensureSize (4096);
    // Eight unmeasured blocks take the work that only the first blocks do out of the figures. The
    // playhead moves with them, so the timing starts 4,096 samples further on.
    for (int warm = 0; warm < 8; ++warm)
    {
        processor.processBlock (buffer, midi);
        playHead.advance (blockSize);
    }

    std::size_t allocations = 0;
    for (auto _ : state)
    {
        // processBlock works in place, so the buffer still holds the last output and would feed it
        // back in if it were not overwritten. The true argument lets the copy reuse the buffer's
        // storage, which already has the right size. This step is timed but lies outside the
        // allocation count.
        if (input != nullptr)
            buffer.makeCopyOf (*input, true);
        else
            buffer.clear();
        midi.clear();
        const Tonvia::Test::ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.getCounts().total();
        playHead.advance (blockSize);
        // Returns to the start after 15 quarter notes, so a long run replays the same stretch. An
        // absent position reads as 0 and causes no jump.
        if (playHead.position.getPpqPosition().orFallback (0.0) > 15.0)
            playHead.position.setPpqPosition (0.0);
    }

    Tonvia::Test::reportRealtimeAllocations (state, allocations);
    // The processor keeps the raw pointer, which would dangle once the local playhead is gone.
    processor.setPlayHead (nullptr);
}

// Major triads rising by a semitone per clip, from C3 moved by the transposition.
void fillProject (PluginAudioProcessor& processor, int tracks, int clipsPerTrack, int transposition = 0)
{
    auto& arrangement = *processor.getArrangement();
    for (int t = 0; t < tracks; ++t)
    {
        // The arrangement already has a master track, so the first round uses it and only the
        // others are created: 12 tracks add 11.
        auto track = t == 0 ? arrangement.getMasterTrack()
                            : arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, edit));
        for (int c = 0; c < clipsPerTrack; ++c)
        {
            // The root stays within one octave: without transposition, clips 0 to 11 use 48 to 59
            // and clip 12 starts again at 48. Each track gets the same chords.
            const auto root = 48 + transposition + c % 12;
            addChord (arrangement, *track, { static_cast<unsigned char> (root), static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7) },
                      c * 3840.0, 3840.0);
        }
    }
}

juce::MemoryBlock savedProject (int transposition)
{
    // A temporary processor is filled with 12 * 16 = 192 clips and saved. It is gone on return, so
    // the bytes depend on no live instance.
    PluginAudioProcessor source;
    fillProject (source, 12, 16, transposition);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    return saved;
}
} // namespace

// The very first instance of the process, the content cache absent (a fresh bench home).
static void BM_ColdFirstInstance (benchmark::State& state)
{
    // Called ahead of the loop, so that preparing the environment and sound files is not counted
    // as part of the cold start.
    sound();
    for (auto _ : state)
        PluginAudioProcessor processor;
}
// A second iteration would find the process warm, so exactly one is run. The registration has to
// stay ahead of the others here.
BENCHMARK (BM_ColdFirstInstance)->Iterations (1)->Unit (benchmark::kMillisecond);

// Catalogues and content cache warm, no other instance alive.
static void BM_FirstInstanceWarm (benchmark::State& state)
{
    sound();
    // The declaration is the whole body, so construction and destruction are both timed, and each
    // instance is gone before the next is built.
    for (auto _ : state)
        PluginAudioProcessor processor;
}
BENCHMARK (BM_FirstInstanceWarm)->Unit (benchmark::kMillisecond);

// Another instance lives already.
static void BM_SecondInstance (benchmark::State& state)
{
    sound();
    // Stays alive through the loop, so whatever the instances share is not released between
    // iterations.
    PluginAudioProcessor first;
    for (auto _ : state)
        PluginAudioProcessor second;
}
BENCHMARK (BM_SecondInstance)->Unit (benchmark::kMillisecond);

static void BM_IdleBlock (benchmark::State& state)
{
    sound();
    PluginAudioProcessor processor;
    renderBlocks (state, processor, false);
}
BENCHMARK (BM_IdleBlock);

// Eight tracks of eight-note chords through the built-in sampler, playing.
static void BM_EightChordTracksPlaying (benchmark::State& state)
{
    sound();
    PluginAudioProcessor processor;
    auto& arrangement = *processor.getArrangement();
    for (int t = 0; t < 8; ++t)
    {
        auto track = t == 0 ? arrangement.getMasterTrack()
                            : arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, edit));
        for (int c = 0; c < 4; ++c)
        {
            std::vector<unsigned char> chord;
            // Keys five semitones apart: the first clip of the first track holds 36, 41 and so on
            // up to 71, and the highest key of the project is 88.
            for (int n = 0; n < 8; ++n)
                chord.push_back (static_cast<unsigned char> (36 + t * 2 + c + n * 5));
            addChord (arrangement, *track, chord, c * 3840.0, 3840.0);
        }
    }
    renderBlocks (state, processor, true);
}
BENCHMARK (BM_EightChordTracksPlaying);

// Four tracks of four-note chords, playing, in each bundle's processor (argument: the flavour).
static void BM_FlavourBlock (benchmark::State& state)
{
    sound();
    // The argument is cast straight to the enumeration, so the numbers given at the registration
    // must match its values.
    const auto flavour = static_cast<Tonvia::Plugin::BuildFlavour> (state.range (0));
    const auto playing = state.range (1) != 0;
    PluginAudioProcessor processor (flavour);
    auto& arrangement = *processor.getArrangement();
    // With playing off the condition fails at once, so the idle runs measure a project without
    // added chords.
    for (int t = 0; playing && t < 4; ++t)
    {
        auto track = t == 0 ? arrangement.getMasterTrack()
                            : arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, edit));
        // Keys at 0, 4, 7 and 11 semitones above the root, a major seventh chord. Roots run from
        // 48 to 48 + 9 + 3 = 60.
        for (int c = 0; c < 4; ++c)
            addChord (arrangement, *track, { static_cast<unsigned char> (48 + t * 3 + c), static_cast<unsigned char> (52 + t * 3 + c),
                                             static_cast<unsigned char> (55 + t * 3 + c), static_cast<unsigned char> (59 + t * 3 + c) },
                      c * 3840.0, 3840.0);
    }
    renderBlocks (state, processor, playing);
}
// Three flavours by two playing states make six runs.
BENCHMARK (BM_FlavourBlock)->ArgNames ({ "flavour", "playing" })->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } });

// The audio bundle passing a stereo tone through, nothing playing.
static void BM_AudioIdlePassThrough (benchmark::State& state)
{
    sound();
    PluginAudioProcessor processor (Tonvia::Plugin::BuildFlavour::Audio);
    juce::AudioBuffer<float> tone (2, blockSize);
    // One fixed block of tone is the input of each measured block. 440 Hz makes about 4.69 cycles
    // in 512 samples, so the phase starts afresh with each block.
    for (int i = 0; i < blockSize; ++i)
        for (int channel = 0; channel < 2; ++channel)
            tone.setSample (channel, i, 0.25f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * static_cast<float> (i) / static_cast<float> (sampleRate)));
    renderBlocks (state, processor, false, &tone);
}
BENCHMARK (BM_AudioIdlePassThrough);

static void BM_SaveTwelveTracksOfSixteenClips (benchmark::State& state)
{
    sound();
    PluginAudioProcessor processor;
    fillProject (processor, 12, 16);
    for (auto _ : state)
    {
        // A new block for each save, so the time includes allocating its storage.
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}
BENCHMARK (BM_SaveTwelveTracksOfSixteenClips)->Unit (benchmark::kMillisecond);

// From the host's restore call to the first block that sounds, while the host plays. Every
// iteration changes the preset: two projects take turns, so the processor never holds the block
// it is given, and a block counts only once the restore has run. "firstMs" is the first restore
// of the instance, into its default project.
static void BM_RestoreToFirstAudibleBlock (benchmark::State& state)
{
    sound();
    // Both are saved before the timing. The two semitones between them make the bytes differ while
    // the number of tracks and clips stays the same, so the turns are comparable.
    const juce::MemoryBlock presets[] { savedProject (0), savedProject (2) };

    PluginAudioProcessor processor;
    const Tonvia::Test::RestoreCounter restores (processor);
    Tonvia::Test::FakePlayHead playHead (sampleRate);
    playHead.position.setIsPlaying (true);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    std::size_t turn = 0;
    double firstMs = 0.0;

    for (auto _ : state)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto& preset = presets[turn++ % 2];
        // The restore may run later, while messages are pumped. Comparing with this count keeps
        // the previous project, which can still be sounding, from ending the wait too early.
        const auto restoresBefore = restores.restores;
        // Starts each turn at the beginning of the first clip, so the wait does not depend on
        // where the last turn stopped.
        playHead.position.setPpqPosition (0.0);
        processor.setStateInformation (preset.getData(), static_cast<int> (preset.getSize()));
        // The condition itself renders a block and moves the playhead each time it is tested, so
        // audio goes on while the restore is awaited.
        const auto audible = Tonvia::Test::pumpMessagesUntil ([&]
                                                              {
                                                                  buffer.clear();
                                                                  midi.clear();
                                                                  processor.processBlock (buffer, midi);
                                                                  playHead.advance (blockSize);
                                                                  // A peak of 1.0e-4 is -80 dB relative to full scale,
                                                                  // so fainter residue does not count as audible.
                                                                  return restores.restores > restoresBefore
                                                                         && buffer.getMagnitude (0, blockSize) > 1.0e-4f;
                                                              },
                                                              10000);
        // SkipWithError does not leave the body; the loop ends at its next check.
        if (! audible)
            state.SkipWithError ("never audible");

        // turn was raised when the preset was picked, so it is 1 during the first iteration. It is
        // local, as the processor is, so each run of the benchmark records its own first restore.
        if (turn == 1)
            firstMs = juce::Time::getMillisecondCounterHiRes() - started;
    }

    state.counters["firstMs"] = firstMs;
    processor.setPlayHead (nullptr);
}
// Wall-clock time, because time spent waiting for messages would be missing from CPU time.
BENCHMARK (BM_RestoreToFirstAudibleBlock)->Unit (benchmark::kMillisecond)->UseRealTime();
