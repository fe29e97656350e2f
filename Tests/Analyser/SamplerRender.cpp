/*
 * Turns chords into audio: it places each one as a bar-long clip on a master track, gives that
 * track the requested library sound, then moves the playhead along the timeline and collects the
 * engine's output block by block as one averaged channel.
 */
#include "Analyser/SamplerRender.h"

#include "Playback/PlaybackEngineManager.h"
#include "Sampler/SoundManager.h"
#include "Support/AudioFixtures.h"
#include "Support/EngineTestSupport.h"
#include "Utilities/FileLocations.h"

namespace Tonvia::Test
{
std::vector<float> renderWithSampler (const std::vector<std::vector<int>>& chords, int soundUid)
{
    if (! renderLibrarySound (soundUid, Utilities::FileLocations::getSamplesDirectory()))
        return {};

    FakeEngineHost host;
    const auto master = host.project.makeTrack (*host.arrangement, true);

    for (size_t i = 0; i < chords.size(); ++i)
    {
        const std::vector<unsigned char> keys (chords[i].begin(), chords[i].end());
        master->attachClip (host.project.makeChordClip (*host.arrangement, keys), 3840.0 * static_cast<double> (i), 3840.0,
                            ProjectFixture::userEdit);
    }

    constexpr int blockSize = 512;
    // At 120 BPM a quarter lasts half a second, which is 24000 samples; four of them make the
    // two-second bar each chord fills.
    constexpr double sampleRate = 48000.0, samplesPerQuarter = sampleRate / 2.0;
    Playback::PlaybackEngineManager manager (host, host.project.undoManager, host.arrangement);
    manager.prepareToPlay (sampleRate, blockSize, 2);
    manager.getEngineForTrack (master->getUid())->setInstrumentId (Sampler::SoundManager::getIdStrForInternalUid (soundUid));

    // Three chords give 7 seconds, or 336000 samples. The loop renders whole blocks, so the result
    // is rounded up to 657 of them, 336384 samples.
    const auto totalSamples = static_cast<size_t> ((2.0 * static_cast<double> (chords.size()) + 1.0) * sampleRate);
    std::vector<float> mono;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (size_t start = 0; start < totalSamples; start += blockSize)
    {
        buffer.clear();
        midi.clear();
        manager.setCurrentPlayhead (playingAt (static_cast<double> (start) / samplesPerQuarter));
        manager.processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
            mono.push_back (0.5f * (buffer.getSample (0, i) + buffer.getSample (1, i)));
    }

    return mono;
}
} // namespace Tonvia::Test
