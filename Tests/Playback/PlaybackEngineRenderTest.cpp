#include "Playback/EngineTestSupport.h"
#include "Playback/PlaybackEngineManager.h"

#include "Support/AllocationCounter.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>

using Tonvia::Playback::PlaybackEngine;
using Tonvia::Playback::PlaybackEngineManager;
using namespace Tonvia::Test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double samplesPerQuarter = sampleRate * 60.0 / 120.0;

/** A main arrangement with a master chord track of four chords and two further tracks, all
    played by a fake instrument that marks every note-on with an impulse of note ÷ 128. */
class PlaybackEngineRenderTest : public ::testing::Test
{
protected:
    PlaybackEngineRenderTest()
    {
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&)
                                                         { return std::unique_ptr<juce::DocumentWindow>(); });
        const auto impulses = host.addFake ("Impulses", { "instrument", "impulses" });
        const auto effect = host.addFake ("Effect", {});
        host.loadPlugins();

        auto master = host.project.makeTrack (*host.arrangement, true);
        const std::vector<std::vector<unsigned char>> chords { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 }, { 57, 60, 64 } };

        for (size_t i = 0; i < chords.size(); ++i)
            master->attachClip (host.project.makeChordClip (*host.arrangement, chords[i]), 3840.0 * static_cast<double> (i), 3840.0,
                                ProjectFixture::userEdit);

        tracks = { master, makeTrackWithChord (host, false, { 48, 55 }, 1920.0, 5760.0),
                   makeTrackWithChord (host, false, { 76 }, 480.0, 240.0) };

        manager = std::make_unique<PlaybackEngineManager> (host, host.project.undoManager, host.arrangement);
        manager->prepareToPlay (sampleRate, blockSize, 2);

        for (const auto& track : tracks)
        {
            auto* engine = manager->getEngineForTrack (track->getUid());
            engine->setInstrumentId (impulses);
            engine->setInsertId (effect, 0);
        }

        manager->getBusEngines().front()->setInsertId (effect, 0);
    }

    ~PlaybackEngineRenderTest() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    /** Renders the blocks from position 0 into one channel. */
    std::vector<float> render (int numBlocks, int numerator, int denominator)
    {
        std::vector<float> rendered;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            buffer.clear();
            manager->setCurrentPlayhead (playingAt (block * blockSize / samplesPerQuarter, 120.0, numerator, denominator));
            manager->processBlock (buffer, midi);
            rendered.insert (rendered.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }

        return rendered;
    }

    FakeEngineHost host;
    std::vector<std::shared_ptr<Tonvia::Sequencer::Track>> tracks;
    std::unique_ptr<PlaybackEngineManager> manager;
};
} // namespace

TEST_F (PlaybackEngineRenderTest, EveryOnsetLiesAtItsTickInFourFourAndSixEight)
{
    const auto samplesPerTick = samplesPerQuarter / 960.0;
    ASSERT_EQ (samplesPerTick, 25.0);
    const int numBlocks = static_cast<int> (4 * 3840 * samplesPerTick / blockSize) + 2;

    std::map<int, float> expected;

    for (const auto& track : tracks)
    {
        juce::MidiMessageSequence exported;
        track->exportMidiMessages (exported);

        for (const auto* event : exported)
            if (event->message.isNoteOn())
                expected[static_cast<int> (event->message.getTimeStamp() * samplesPerTick)] += event->message.getNoteNumber() / 128.0f;
    }

    ASSERT_EQ (expected.size(), 6u) << "four chords and one chord on each further track";

    for (const auto& [numerator, denominator] : { std::pair { 4, 4 }, std::pair { 6, 8 } })
    {
        manager->endAllRunningNotes();
        const auto rendered = render (numBlocks, numerator, denominator);

        for (const auto& [sample, height] : expected)
        {
            const auto oneEarly = sample > 0 ? rendered[static_cast<size_t> (sample - 1)] : 0.0f;
            EXPECT_NEAR (rendered[static_cast<size_t> (sample)] + oneEarly, height, 1.0e-5f)
                << numerator << "/" << denominator << " at sample " << sample;
        }

        float total = 0.0f, expectedTotal = 0.0f;
        for (const auto value : rendered)
            total += value;
        for (const auto& [sample, height] : expected)
            expectedTotal += height;
        EXPECT_NEAR (total, expectedTotal, 1.0e-4f) << "no impulse anywhere else";
    }
}

TEST_F (PlaybackEngineRenderTest, SteadyStateBlocksAllocateNothing)
{
    auto* follower = manager->getEngineForTrack (tracks[1]->getUid());
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    AllocationCounts counts;
    double ppq = 0.0;

    for (int block = 0; block < 400; ++block)
    {
        const auto numSamples = block % 3 == 0 ? blockSize / 2 : blockSize;

        // Message-thread work between blocks: queued parameter changes and a new sequence.
        follower->getAttachmentForParameter ("inst_pan_id")->setValueAsCompleteGesture (static_cast<float> (block % 50));
        if (block % 40 == 0)
            follower->updateMidiSequence();

        midi.clear();
        if (block % 10 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.5f), 0);

        buffer.setSize (2, numSamples, false, false, true);
        manager->setCurrentPlayhead (playingAt (ppq, 120.0));
        ppq += numSamples / samplesPerQuarter;

        const ScopedAllocationCounter counter;
        manager->processBlock (buffer, midi);

        if (block >= 2)
        {
            const auto blockCounts = counter.getCounts();
            counts.allocations += blockCounts.allocations;
            counts.deallocations += blockCounts.deallocations;
        }
    }

    EXPECT_EQ (counts.allocations, 0u);
    EXPECT_EQ (counts.deallocations, 0u);
}
