/*
 * Runs the plugin processor from several threads at once and checks that it keeps rendering and
 * ends in the expected state. A helper loops processBlock on its own thread and counts blocks,
 * while the test body acts as the message thread, editing the arrangement and pumping messages.
 * The first test adds a host thread that saves and restores state in a loop; the second destroys
 * another processor instance in mid-render. Worker threads are joined before the final counts are
 * judged.
 */
#include "Support/AudioFixtures.h"
#include "Support/ProcessorFixture.h"
#include "Utilities/FileLocations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::ProcessorFixture;

namespace
{
// Renders blocks on a thread of its own, as a host's audio thread does, until stopped.
class AudioThread
{
public:
    AudioThread (PluginAudioProcessor& processorToRun, bool rolling)
        : processor (processorToRun)
    {
        playHead.position.setIsPlaying (rolling);
        processor.setPlayHead (&playHead);
        // Started last, since run() uses the play head and the processor at once and without a
        // lock.
        worker = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running.store (false);
        // A second call finds nothing to join, so a test can stop early and the destructor can
        // still call this.
        if (worker.joinable())
            worker.join();
    }

    std::atomic<int> blocks { 0 }, soundingBlocks { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, ProcessorFixture::blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        while (running.load())
        {
            // The block is rendered in place, so what the last one left must go first.
            buffer.clear();
            midi.clear();
            processor.processBlock (buffer, midi);
            playHead.advance (buffer.getNumSamples());
            ++blocks;
            // A peak above 0.0001, about -80 dB, counts as sound.
            soundingBlocks += buffer.getMagnitude (0, buffer.getNumSamples()) > 1.0e-4f ? 1 : 0;
        }
    }

    PluginAudioProcessor& processor;
    Tonvia::Test::FakePlayHead playHead { ProcessorFixture::sampleRate };
    std::atomic<bool> running { true };
    std::thread worker;
};

class PluginProcessorThreadTest : public ::testing::Test, public ProcessorFixture
{
};

TEST_F (PluginProcessorThreadTest, AHostThreadSavesAndRestoresWhileTheMessageThreadEditsAndBlocksRun)
{
    addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    // Taken while there is one clip; a restore goes back to that, whatever the edits have added
    // since.
    const auto saved = save (*processor);
    Tonvia::Test::RestoreCounter counter (*processor);
    constexpr int rounds = 20;

    AudioThread audio (*processor, false);
    std::atomic<bool> hostDone { false };
    std::thread host ([&]
                      {
                          for (int round = 0; round < rounds; ++round)
                          {
                              juce::MemoryBlock block;
                              processor->getStateInformation (block);
                              EXPECT_GT (block.getSize(), 16u);
                              processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
                          }
                          hostDone.store (true);
                      });

    for (int edit = 0; ! hostDone.load(); ++edit)
    {
        // The value cycles through 0, -1, -2, -3. Every tenth edit also adds a chord, at 3840 for
        // edit 0 and 7680 for edit 10.
        processor->getParameterManager().setValueFloat ("grid_size", static_cast<float> (-(edit % 4)), true);
        if (edit % 10 == 0)
            addChord ({ 62, 65, 69 }, 3840.0 * (1 + edit / 10), 3840.0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    host.join();
    // The host is joined first, so nothing more comes from it and draining settles the restore
    // count and the clips.
    Tonvia::Test::drainPostedMessages();
    audio.stop();

    EXPECT_EQ (counter.restores, rounds);
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (processor->getArrangement()->getMasterTrack()->getClips().size(), 1u) << "the last restore won";
    EXPECT_FALSE (processor->getPlaybackEngine().expired());
}

TEST_F (PluginProcessorThreadTest, DestroyingOneOfTwoInstancesLeavesTheOtherRendering)
{
    // Declared first so that it outlives both processors.
    const Tonvia::Test::ScopedFixtureSound sound (Tonvia::Test::builtInSineSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory());
    auto other = std::make_unique<PluginAudioProcessor>();
    auto survivor = std::make_unique<PluginAudioProcessor>();
    prepare (*other);
    prepare (*survivor);

    const auto uid = survivor->getArrangement()->createNoteSequenceClip ("chord", true, userEdit);
    survivor->getArrangement()->getClip (uid)->getNoteSequence()->setChord ({ 60, 64, 67 }, userEdit);
    survivor->getArrangement()->getMasterTrack()->attachClip (uid, 0.0, 38400.0, userEdit);
    AudioThread audio (*survivor, true);
    other.reset();
    Tonvia::Test::pumpMessagesUntil ([&] { return audio.soundingBlocks.load() > 50; });
    audio.stop();

    EXPECT_GT (audio.soundingBlocks.load(), 50);
    EXPECT_NE (survivor->getArrangement()->getMasterTrack(), nullptr);
}
} // namespace
