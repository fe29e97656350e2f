#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace pluginmanager
{
/** One hosted plug-in of another maker, owned by the playback engine that asked for it.
    The engine's block processing reads and writes the fields below. */
class PluginInstance
{
public:
    /** A play head that reports a default position with no field available: hosted
        plug-ins get no transport of their own. */
    class DummyPlayhead : public juce::AudioPlayHead
    {
    public:
        /** Always a copy of the stored, default position. */
        juce::Optional<PositionInfo> getPosition() const override;

    private:
        PositionInfo position;
    };

    /** Creates the play head; the plug-in is given by the manager. */
    PluginInstance();

    /** Releases the plug-in's resources, then destroys the play head, the editor window and
        the plug-in last, so that the editor never outlives its processor. */
    ~PluginInstance();

    /** The hosted plug-in; null only while the instance is being built. */
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    /** The window of the plug-in's editor, made by the engine when first shown. */
    std::unique_ptr<juce::DocumentWindow> editorWindow;

    /** The play head made by the constructor. */
    std::unique_ptr<DummyPlayhead> playhead;

    /** True when the plug-in has a bypass parameter of its own. */
    bool hasBypass = false;

    /** Set by the message thread, read by the audio thread. */
    std::atomic<bool> bypassRequest { false };

    /** Scratch space for blocks whose channel count differs from the plug-in's. */
    juce::AudioBuffer<float> workBuffer;

    /** While true the engine neither saves nor restores the plug-in's state. */
    bool stateLocked = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginInstance)
};
} // namespace pluginmanager
