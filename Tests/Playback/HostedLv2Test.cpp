/*
 * Hosts real LV2 plug-ins in the playback engine and judges them by the samples they produce. A
 * test first scans a plug-in by its URI into the fake host's list, then has the host load that
 * list, and only then gives the identifier to an engine as an insert or an instrument. The audio
 * is rendered in blocks of 512 samples, and the peak of each channel shows whether sound came out
 * and where. The plug-ins must be installed on the machine, otherwise the scan finds nothing and
 * the test stops.
 */
#include "Support/EngineTestSupport.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

using Tonvia::Playback::PlaybackEngine;
using namespace Tonvia::Test;

namespace
{
// Debian's example plug-ins and a stereo synthesiser, hosted through the framework's LV2 format.
class HostedLv2Test : public ::testing::Test
{
protected:
    HostedLv2Test()
    {
        // The factory is shared by all plug-in instances. One that returns no window keeps these
        // tests from opening any editor.
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&)
                                                         { return std::unique_ptr<juce::DocumentWindow>(); });
    }

    // Puts an empty factory back, so that tests run later in the same process do not inherit the
    // one without windows.
    ~HostedLv2Test() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    // LV2 plug-ins are looked up by URI, so it takes the place of the file name in the scan.
    // Returns the identifier the engines expect, or an empty string if the format or the plug-in
    // is not there, which the callers assert on.
    juce::String addLv2 (const juce::String& uri)
    {
        for (auto* format : host.pluginManager->getFormatManager().getFormats())
            if (format->getName() == "LV2")
            {
                juce::OwnedArray<juce::PluginDescription> found;
                format->findAllTypesForFile (found, uri);

                if (! found.isEmpty())
                {
                    host.cached.add (*found[0]);
                    return found[0]->createIdentifierString();
                }
            }

        return {};
    }

    std::unique_ptr<PlaybackEngine> makeEngine (PlaybackEngine::EngineTypes type)
    {
        auto engine = std::make_unique<PlaybackEngine> (1, type, nullptr, host, nullptr, host.project.undoManager);
        // The size and the channel count match the stereo buffers of 512 samples that the tests
        // pass in.
        engine->prepareToPlay (48000.0, 512, 2);
        return engine;
    }

    /** Renders blocks through the track engine and returns the largest sample of each channel. */
    std::pair<float, float> renderPeaks (PlaybackEngine& engine, bool playing, bool withNote)
    {
        // Both peaks start at zero, so a silent run returns exactly 0 and can be compared without
        // a tolerance.
        std::pair<float, float> peaks;
        juce::AudioBuffer<float> output (2, 512);

        // 60 blocks of 512 samples are 30720 samples, or 0.64 seconds at 48 kHz.
        for (int block = 0; block < 60; ++block)
        {
            output.clear();
            juce::MidiBuffer midi;
            // The note starts in the first block and is never released, so it is held for the
            // whole run.
            if (withNote && block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            // The position grows by 1 every 24000 samples, so the last block starts at 59 * 512 /
            // 24000, about 1.26. It moves even when the playing flag is then cleared, which leaves
            // the flag as the only difference between a stopped and a running render.
            auto position = playingAt (block * 512.0 / 24000.0);
            position.setIsPlaying (playing);
            engine.setCurrentPosition (position);
            engine.processTrack (output, midi);
            peaks.first = std::max (peaks.first, output.getMagnitude (0, 0, 512));
            peaks.second = std::max (peaks.second, output.getMagnitude (1, 0, 512));
        }

        return peaks;
    }

    // The engines refer to this host. They are local to the tests and therefore destroyed before
    // it.
    FakeEngineHost host;
};
} // namespace

TEST_F (HostedLv2Test, AMonoInsertReplacesOnlyTheFirstChannelOfAStereoBus)
{
    const auto amp = addLv2 ("http://lv2plug.in/plugins/eg-amp");
    ASSERT_TRUE (amp.isNotEmpty());
    // Has to come after the scan and before the identifier is given to an engine.
    host.loadPlugins();

    auto bus = makeEngine (PlaybackEngine::MasterBus);
    bus->setInsertId (amp, 0);
    ASSERT_TRUE (bus->hasInsertLoaded (0));
    auto* gainParameter = bus->getHostedProcessor (0)->getParameters()[0];
    // Parameter values are normalised, so 0 is the bottom of the gain's range and the amplifier
    // should be close to silent.
    gainParameter->setValue (0.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Processing works in place, so the buffer is refilled for every block. Only the last of the
    // four is measured, which gives the new gain time to take effect.
    for (int block = 0; block < 4; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 512);
        bus->processBus (buffer, midi);
    }

    EXPECT_LT (buffer.getMagnitude (0, 0, 512), 0.01f) << "the amplifier's channel";
    EXPECT_NEAR (buffer.getSample (1, 100), 0.5f, 1.0e-4f) << "the channel the plug-in lacks stays";
}

TEST_F (HostedLv2Test, TheMetronomeClicksOnlyWhileThePositionPlays)
{
    const auto metro = addLv2 ("http://lv2plug.in/plugins/eg-metro");
    ASSERT_TRUE (metro.isNotEmpty());
    host.loadPlugins();

    auto engine = makeEngine (PlaybackEngine::TrackEngine);
    engine->setInstrumentId (metro);
    ASSERT_TRUE (engine->hasHostedInstrument());

    // The stopped run comes first on the same engine and has to be exactly silent; the second
    // differs only in the playing flag.
    EXPECT_EQ (renderPeaks (*engine, false, false).first, 0.0f);
    EXPECT_GT (renderPeaks (*engine, true, false).first, 0.01f);
}

TEST_F (HostedLv2Test, MonoAndStereoInstrumentsPlayTheirNotes)
{
    const auto sampler = addLv2 ("http://lv2plug.in/plugins/eg-sampler");
    const auto synth = addLv2 ("http://synthv1.sourceforge.net/lv2");
    ASSERT_TRUE (sampler.isNotEmpty());
    ASSERT_TRUE (synth.isNotEmpty());
    host.loadPlugins();

    auto mono = makeEngine (PlaybackEngine::TrackEngine);
    mono->setInstrumentId (sampler);
    ASSERT_TRUE (mono->hasHostedInstrument());
    // The position is stopped here, so the sound can come only from the note.
    const auto monoPeaks = renderPeaks (*mono, false, true);
    EXPECT_GT (monoPeaks.first, 0.01f);
    EXPECT_EQ (monoPeaks.second, 0.0f) << "a mono instrument fills only the first channel";

    auto stereo = makeEngine (PlaybackEngine::TrackEngine);
    stereo->setInstrumentId (synth);
    ASSERT_TRUE (stereo->hasHostedInstrument());
    const auto stereoPeaks = renderPeaks (*stereo, false, true);
    // The channels are checked one by one, because a synthesiser heard only on the left would pass
    // a check of the overall peak.
    EXPECT_GT (stereoPeaks.first, 0.001f);
    EXPECT_GT (stereoPeaks.second, 0.001f);
}
