/*
 * Measures the sampler in three ways: rendering held chords, loading a sound, and the memory that
 * several managers take. The benchmarks share one BenchLibrary, written to disk on first use, and
 * each builds its SoundManager objects from it. renderChord drives either the manager's
 * synthesiser or a plain juce::Synthesiser with the same notes and block size, so that the two
 * voice results can be compared.
 */
#include "Sampler/SampleCache.h"
#include "Sampler/SoundManager.h"
#include "Sampler/TonviaSamplerSound.h"

#include "Support/AudioFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace Tonvia::Sampler;

constexpr double outputRate = 48000.0;
constexpr int blockSize = 512;
const std::vector<int> chord { 48, 52, 55, 59, 62, 65, 69, 72 };

// The benchmark library: one sound of 24 files, 6 s of stereo each, written once per run and removed after it.
struct BenchLibrary
{
    // The folder has a fixed name, so what an interrupted run left behind is removed before
    // writing. Without the files no benchmark here means anything, so a failed write ends the
    // program.
    BenchLibrary()
    {
        sound.numFrames = 6 * 44100;
        sound.numChannels = 2;
        (void) folder.deleteRecursively();

        if (! sound.writeFiles (folder))
            std::abort();
    }

    ~BenchLibrary() { (void) folder.deleteRecursively(); }

    std::unique_ptr<SoundManager> makeManager() const
    {
        return std::make_unique<SoundManager> (Tonvia::Test::toSoundListJson ({ sound.toListEntry() }), folder);
    }

    Tonvia::Test::FixtureSound sound;
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tonvia-sampler-bench") };
};

const BenchLibrary& library()
{
    // Built on the first call and destroyed at exit, so the files are written once however many
    // benchmarks use them.
    static const BenchLibrary instance;
    return instance;
}

juce::MidiBuffer chordOn()
{
    juce::MidiBuffer midi;

    // All notes start at sample 0, so a block that gets this buffer plays the whole chord from its
    // first sample.
    for (const auto note : chord)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    return midi;
}

// Renders blocks of the chord's notes through a synthesiser alone; the notes are retriggered every 4 s so that
// they never end.
void renderChord (benchmark::State& state, juce::Synthesiser& synth)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto on = chordOn();
    const juce::MidiBuffer none;
    int block = 0;

    for (auto _ : state)
    {
        buffer.clear();
        // 375 blocks of 512 samples are 192000 samples, or 4 s at 48 kHz, which is shorter than
        // the 6 s files. Block 0 gets the chord too, so sound starts at once.
        synth.renderNextBlock (buffer, block++ % 375 == 0 ? on : none, 0, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // An item is one voice rendered for one block, so a pass counts as 8 items.
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (chord.size()));
    state.counters["voices"] = static_cast<double> (chord.size());
}

void BM_TonviaSamplerVoices (benchmark::State& state)
{
    const auto manager = library().makeManager();
    manager->prepareToPlay (outputRate, blockSize, 2);
    manager->loadSelectedSoundSamples (41);
    renderChord (state, manager->getSynth());
}
BENCHMARK (BM_TonviaSamplerVoices);

// The framework's sampler on the same files, key ranges and notes.
void BM_JuceSamplerVoices (benchmark::State& state)
{
    // This manager does not render. It supplies the names, key ranges and root notes, so it needs
    // no prepareToPlay.
    const auto manager = library().makeManager();
    manager->loadSelectedSoundSamples (41);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::Synthesiser synth;
    synth.setCurrentPlaybackSampleRate (outputRate);

    // More voices than the 8 notes of the chord, so that notes still fading out at a retrigger
    // leave room for the new ones. The synthesiser owns them.
    for (int i = 0; i < 72; ++i)
        synth.addVoice (new juce::SamplerVoice());

    for (int i = 0; i < manager->getSynth().getNumSounds(); ++i)
    {
        const auto* ours = dynamic_cast<TonviaSamplerSound*> (manager->getSynth().getSound (i).get());
        // The name is the note followed by the octave: C#4 splits into octave 4 and note C#, which
        // together lead to the file.
        const auto octave = ours->getName().getTrailingIntValue();
        const auto note = ours->getName().dropLastCharacters (juce::String (octave).length());
        const std::unique_ptr<juce::AudioFormatReader> reader (
            formats.createReaderFor (library().sound.getFile (library().folder, note, octave)));
        // SamplerSound reads the samples in its constructor, so the reader may go afterwards. The
        // limit of 13 s is above the 6 s of the files, so they are loaded whole.
        synth.addSound (new juce::SamplerSound (ours->getName(), *reader, ours->getKeys(), ours->getMidiRootNote(), 0.0, 0.1, 13.0));
    }

    renderChord (state, synth);
}
BENCHMARK (BM_JuceSamplerVoices);

// Eight tracks, each an 8-note chord through delay, reverb and filter, per 512-sample block at 48 kHz.
void BM_EightManagersPlayingChords (benchmark::State& state)
{
    std::vector<std::unique_ptr<SoundManager>> managers;
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (120.0);

    for (int i = 0; i < 8; ++i)
    {
        auto manager = library().makeManager();
        manager->prepareToPlay (outputRate, blockSize, 2);
        manager->loadSelectedSoundSamples (41);
        manager->setIsBypassed (false);
        manager->setDelayAmount (40.0f);
        manager->setReverbAmount (30.0f);
        managers.push_back (std::move (manager));
    }

    // One pass covers all eight managers, so its time compares with the 512 / 48000 s = 10.67 ms
    // that a block lasts.
    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto on = chordOn();
    juce::MidiBuffer midi;
    int block = 0;

    for (auto _ : state)
    {
        for (auto& manager : managers)
        {
            buffer.clear();
            // The managers share both buffers, and processBlock may change them, so each manager
            // gets a cleared buffer and a fresh copy of the notes.
            midi = block % 375 == 0 ? on : juce::MidiBuffer();
            manager->setPlayhead (position);
            manager->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        // Raised after all eight have played, so that they retrigger in the same block.
        ++block;
    }
}
BENCHMARK (BM_EightManagersPlayingChords)->Unit (benchmark::kMillisecond);

void BM_LoadFirst (benchmark::State& state)
{
    for (auto _ : state)
    {
        // The manager is destroyed at the end of each pass, so none from this benchmark holds the
        // sound when the next load starts.
        const auto manager = library().makeManager();
        manager->loadSelectedSoundSamples (41);
        benchmark::DoNotOptimize (manager->getSynth().getNumSounds());
    }
}
BENCHMARK (BM_LoadFirst)->Unit (benchmark::kMillisecond);

void BM_LoadCached (benchmark::State& state)
{
    // Stays alive through the loop and keeps the sound loaded, so that each new manager finds it
    // in use.
    const auto holder = library().makeManager();
    holder->loadSelectedSoundSamples (41);

    for (auto _ : state)
    {
        const auto manager = library().makeManager();
        manager->loadSelectedSoundSamples (41);
        benchmark::DoNotOptimize (manager->getSynth().getNumSounds());
    }
}
BENCHMARK (BM_LoadCached)->Unit (benchmark::kMillisecond);

// Sample memory held by 1, 4 and 12 managers on one sound, against one.
void BM_SampleMemoryOfManagers (benchmark::State& state)
{
    double bytesOfOne = 0.0;
    double bytes = 0.0;

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<SoundManager>> managers;

        for (int i = 0; i < state.range (0); ++i)
        {
            managers.push_back (library().makeManager());
            managers.back()->loadSelectedSoundSamples (41);

            // The cache is shared by the whole process, so its size is read after the first
            // manager and again with all of them alive.
            if (i == 0)
                bytesOfOne = static_cast<double> (SampleCache::getInstance().getSizeInBytes());
        }

        bytes = static_cast<double> (SampleCache::getInstance().getSizeInBytes());
    }

    state.counters["sampleMB"] = bytes / 1.0e6;
    // Near 1 when the managers share their samples. If each of 12 held its own, it would be 12.
    state.counters["ratioToOne"] = bytes / bytesOfOne;
}
BENCHMARK (BM_SampleMemoryOfManagers)->Arg (1)->Arg (4)->Arg (12)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
