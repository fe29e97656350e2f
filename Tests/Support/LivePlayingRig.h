#pragma once

#include "Playback/PlaybackEngineManager.h"
#include "Support/EngineTestSupport.h"

#include "pluginmanager/PluginInstance.h"

#include <memory>
#include <vector>

namespace Tonvia::Test
{
/** Live playing as the processor's block runs it, without a processor: the fake host's
    bound keys, keys lock and live playback engine in front of a playback engine manager whose
    master track and second track play the fake "impulses" instrument (an impulse of note ÷ 128
    at every note-on). The master track holds five chords; track two holds one. */
class LivePlayingRig
{
public:
    static constexpr int blockSize = 512;

    LivePlayingRig()
    {
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&) { return std::unique_ptr<juce::DocumentWindow>(); });
        const auto impulses = host.engines.addFake ("Impulses", { "instrument", "impulses" });
        host.engines.loadPlugins();

        auto& project = host.engines.project;
        auto& arrangement = *host.engines.arrangement;
        master = project.makeTrack (arrangement, true);
        second = project.makeTrack (arrangement, false);

        for (size_t i = 0; i < chords.size(); ++i)
        {
            masterClips.push_back (project.makeChordClip (arrangement, chords[i]));
            master->attachClip (masterClips.back(), 3840.0 * static_cast<double> (i), 3840.0, ProjectFixture::userEdit);
        }

        secondClip = project.makeChordClip (arrangement, { 48, 55 });
        second->attachClip (secondClip, 0.0, 3840.0, ProjectFixture::userEdit);

        manager = std::make_unique<Playback::PlaybackEngineManager> (host, project.undoManager, host.engines.arrangement);
        manager->prepareToPlay (48000.0, blockSize, 2);
        manager->getEngineForTrack (master->getUid())->setInstrumentId (impulses);
        manager->getEngineForTrack (second->getUid())->setInstrumentId (impulses);
        manager->getEngineForTrack (second->getUid())->setMidiChannelOut (2);

        host.live->prepareToPlay (48000.0);
        midi.ensureSize (64 * 1024);
        buffer.clear();
    }

    ~LivePlayingRig() { pluginmanager::PluginInstance::setWindowFactory ({}); }

    /** The audio block from the bound keys to the engines, with the given input. */
    void block (std::initializer_list<std::pair<juce::MidiMessage, int>> input = {})
    {
        midi.clear();
        for (const auto& [message, sample] : input)
            midi.addEvent (message, sample);

        audioBlock();
    }

    /** The same on whatever `midi` holds. */
    void audioBlock()
    {
        host.bindModel->update();
        host.live->setCurrentPlayhead (position);
        host.live->processBoundKeys (midi, manager.get());
        host.keysLock->process (midi);
        host.live->process (blockSize, midi, manager.get());
        buffer.clear();
        manager->processBlock (buffer, midi);
    }

    /** What the message thread's timers do between blocks. */
    void timers()
    {
        host.bindModel->handlePendingChanges();
        host.keysLock->timerCallback();
        host.live->timerCallback();
    }

    /** The rendered impulses of the last block as (sample, height), left channel. */
    std::vector<std::pair<int, float>> impulses() const
    {
        std::vector<std::pair<int, float>> found;
        for (int sample = 0; sample < blockSize; ++sample)
            if (const auto value = buffer.getSample (0, sample); std::abs (value) > 1.0e-6f)
                found.emplace_back (sample, value);
        return found;
    }

    const std::vector<std::vector<unsigned char>> chords { { 60, 64, 67 }, { 62, 65, 69 }, { 64, 67, 71 }, { 65, 69, 72 }, { 67, 71, 74 } };

    FakeLiveHost host;
    std::shared_ptr<Sequencer::Track> master, second;
    std::vector<unsigned int> masterClips;
    unsigned int secondClip = 0;
    std::unique_ptr<Playback::PlaybackEngineManager> manager;
    juce::AudioPlayHead::PositionInfo position;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};
} // namespace Tonvia::Test
