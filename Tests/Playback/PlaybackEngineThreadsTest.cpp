/*
 * Runs a PlaybackEngineManager from two threads at once to see that edits and rendering can
 * overlap. One thread renders blocks in a loop, while the test's own thread makes twenty rounds of
 * edits to a lasting master track and to a short-lived second track. The sound itself is not
 * checked: both threads have to finish, and the master track must still have the engine it began
 * with.
 */
#include "Support/EngineTestSupport.h"
#include "Playback/PlaybackEngineManager.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Tonvia::Playback::PlaybackEngineManager;
using namespace Tonvia::Test;

// The message thread adds, removes and brings back tracks, swaps inserts, changes values and
// replaces sequences while the audio thread renders blocks: every exchange goes through the
// locks or the engines' atomics.
TEST (PlaybackEngineManagerThreads, MessageThreadEditsWhileTheAudioThreadRenders)
{
    // The factory is static and outlives the objects of this test, so the last line resets it.
    // Until then it answers with a null window.
    pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&)
                                                     { return std::unique_ptr<juce::DocumentWindow>(); });
    FakeEngineHost host;
    const auto effect = host.addFake ("Effect", {});
    host.loadPlugins();

    const auto master = makeTrackWithChord (host, true, { 60, 64, 67 }, 0.0, 3840.0);
    PlaybackEngineManager manager (host, host.project.undoManager, host.arrangement);
    manager.prepareToPlay (48000.0, 256, 2);

    std::atomic<bool> done { false };
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (2, 256);
                           juce::MidiBuffer midi;
                           double ppq = 0.0;

                           while (! done.load())
                           {
                               buffer.clear();
                               manager.setChordMute (false);
                               manager.setCurrentPlayhead (playingAt (ppq));
                               manager.processBlock (buffer, midi);
                               manager.injectMidiForTrack (master->getUid(), midi);
                               // At 120 BPM and 48 kHz a quarter note is 24000 samples, so a block
                               // of 256 moves on by about 0.0107; past 4.0 the playhead jumps back
                               // to 0.
                               ppq = ppq > 4.0 ? 0.0 : ppq + 256.0 / 24000.0;
                           }
                       });

    // Fetched once and used through all the rounds, so the pointer has to survive the edits; the
    // comparison after the join checks that the manager still holds it.
    auto* engine = manager.getEngineForTrack (master->getUid());

    for (int round = 0; round < 20; ++round)
    {
        auto track = makeTrackWithChord (host, false, { 48 }, 0.0, 960.0);
        engine->setInsertId (round % 2 == 0 ? effect : juce::String(), 0);
        engine->getAttachmentForParameter ("inst_pan_id")->setValueAsCompleteGesture (static_cast<float> (round));
        engine->getAttachmentForParameter ("inst_cutoff_id")->setValueAsCompleteGesture (static_cast<float> (1000 + round));
        engine->updateMidiSequence();
        host.arrangement->deleteTrack (track->getUid(), ProjectFixture::userEdit);

        // The set-aside engine comes back into the running block, and leaves again.
        if (round % 2 == 0)
        {
            host.project.undoManager.undo();
            host.project.undoManager.redo();
        }
    }

    done = true;
    // The audio lambda refers to locals of this test, so its thread has to end before they are
    // destroyed.
    audio.join();
    EXPECT_EQ (manager.getEngineForTrack (master->getUid()), engine);
    pluginmanager::PluginInstance::setWindowFactory ({});
}
