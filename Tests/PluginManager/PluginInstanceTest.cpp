/*
 * Checks how PluginInstance fits a hosted plug-in to the engine's buffer, handles bypass and opens
 * an editor window. A fake plug-in writes a recognisable number into every channel it is given,
 * and the rig starts each buffer at 0.5, so each sample tells who wrote it last: the plug-in's
 * normal path, its bypassed path or nobody. The rig wires up the instance by hand, without a
 * PluginManager, and has to prepare the work buffer before the first block.
 */
#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

using pluginmanager::PluginInstance;

namespace
{
/** A hosted plug-in of one mono or stereo bus per direction that writes channel + 1 into
    each of its channels, or 9 when run bypassed, and remembers the buffer it was given. */
class ChannelMarker : public juce::AudioPluginInstance
{
public:
    // The buses must be known when the base class is constructed, which is why makeBuses is
    // static: no member of this class exists yet at that point.
    ChannelMarker (const juce::AudioChannelSet& set, int numOutputBuses, bool withBypass)
        : juce::AudioPluginInstance (makeBuses (set, numOutputBuses))
    {
        if (withBypass)
        {
            auto parameter = std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 1 }, "Bypass", false);
            // The pointer is taken before the move, as the processor owns the parameter
            // afterwards. It stays valid for as long as the plug-in lives.
            bypass = parameter.get();
            addHostedParameter (std::move (parameter));
        }
    }

    void fillInPluginDescription (juce::PluginDescription& description) const override { description.name = "Marker"; }
    const juce::String getName() const override { return "Marker"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    // A value that isn't positive asks mark() for the channel numbers instead of one fixed value.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { mark (buffer, -1.0f); }
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { mark (buffer, 9.0f); }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypass; }

    // Width of the last buffer received, which shows whether the instance passed on the engine's
    // buffer or a wider or narrower one.
    int channelsSeen = 0;

private:
    static BusesProperties makeBuses (const juce::AudioChannelSet& set, int numOutputBuses)
    {
        BusesProperties buses;
        buses.addBus (true, "In", set);
        for (int i = 0; i < numOutputBuses; ++i)
            buses.addBus (false, "Out " + juce::String (i), set);
        return buses;
    }

    // With four channels a normal run leaves 1, 2, 3, 4 and a bypassed run leaves 9, 9, 9, 9.
    void mark (juce::AudioBuffer<float>& buffer, float bypassedValue)
    {
        channelsSeen = buffer.getNumChannels();
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel),
                                               bypassedValue > 0.0f ? bypassedValue : static_cast<float> (channel + 1), buffer.getNumSamples());
    }

    // Stays null without a bypass parameter, and getBypassParameter() then reports that there is
    // none.
    juce::AudioProcessorParameter* bypass = nullptr;
};

struct Rig
{
    // The plug-in is moved into the instance before the work buffer is prepared, so that its
    // channel count can be known by then. The 64 samples match the block length used in run(), and
    // hasBypass has to be set by hand here.
    Rig (const juce::AudioChannelSet& set, int numOutputBuses, bool withBypass = false)
    {
        auto marker = std::make_unique<ChannelMarker> (set, numOutputBuses, withBypass);
        plugin = marker.get();
        instance.plugin = std::move (marker);
        instance.hasBypass = withBypass;
        instance.prepareWorkBuffer (64);
    }

    juce::AudioBuffer<float> run (int numChannels)
    {
        juce::AudioBuffer<float> buffer (numChannels, 64);
        // 0.5 is a value the plug-in never writes, so a channel that still holds it was left
        // alone.
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 64);
        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);
        return buffer;
    }

    PluginInstance instance;
    // Doesn't own the plug-in: the instance does, and this pointer only gives access to
    // channelsSeen.
    ChannelMarker* plugin = nullptr;
};
} // namespace

TEST (PluginInstance, BridgesChannelCounts)
{
    struct Case
    {
        juce::AudioChannelSet set;
        int outputBuses, engineChannels, pluginChannels;
        std::vector<float> expected;
    };

    // Two stereo output buses make the plug-in 4 channels wide; it writes 1 to 4 and the engine
    // gets the first two back. The mono plug-in sees a single channel and writes 1 there, while
    // the engine's second channel keeps its 0.5.
    const Case cases[] { { juce::AudioChannelSet::stereo(), 1, 2, 2, { 1.0f, 2.0f } },
                         { juce::AudioChannelSet::stereo(), 2, 2, 4, { 1.0f, 2.0f } },
                         { juce::AudioChannelSet::mono(), 1, 2, 1, { 1.0f, 0.5f } } };

    for (const auto& c : cases)
    {
        Rig rig (c.set, c.outputBuses);
        const auto buffer = rig.run (c.engineChannels);
        EXPECT_EQ (rig.plugin->channelsSeen, c.pluginChannels);

        for (int channel = 0; channel < c.engineChannels; ++channel)
            EXPECT_EQ (buffer.getSample (channel, 10), c.expected[static_cast<size_t> (channel)])
                << c.pluginChannels << " plug-in channels, channel " << channel;
    }
}

TEST (PluginInstance, BypassRunsTheBypassedPathOnlyWithoutABypassParameter)
{
    // Two output buses make the plug-in wider than the engine's buffer, so the 9 must also find
    // its way back through the channel bridging.
    Rig without (juce::AudioChannelSet::stereo(), 2);
    without.instance.bypassRequest = true;
    EXPECT_EQ (without.run (2).getSample (1, 0), 9.0f);

    Rig with (juce::AudioChannelSet::stereo(), 1, true);
    with.instance.bypassRequest = true;
    // The 2 is channel 1 plus 1, the mark of the normal path. Calling the bypassed path would have
    // given 9.
    EXPECT_EQ (with.run (2).getSample (1, 0), 2.0f) << "its own parameter bypasses it";
}

TEST (PluginInstance, ShowEditorUsesTheInstalledFactoryOnce)
{
    int made = 0;
    // The factory is shared by all instances and this one refers to a local counter, so it is
    // taken out again at the end of the test.
    PluginInstance::setWindowFactory ([&made] (juce::AudioProcessor*, const juce::String& title)
                                      {
                                          ++made;
                                          return std::make_unique<juce::DocumentWindow> (title, juce::Colours::black, 0, false);
                                      });
    Rig rig (juce::AudioChannelSet::stereo(), 1);
    rig.instance.showEditor();
    auto* window = rig.instance.editorWindow.get();
    // Hiding the window first makes the second showEditor() call prove two things: it keeps the
    // existing window, and it makes it visible again.
    window->setVisible (false);
    rig.instance.showEditor();

    EXPECT_EQ (made, 1);
    EXPECT_EQ (rig.instance.editorWindow.get(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Marker");
    PluginInstance::setWindowFactory ({});
}
