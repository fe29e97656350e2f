#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace pluginmanager
{
/** One hosted plug-in of another maker, owned by the playback engine that asked for it.
    The engine's block processing reads and writes the fields below. */
class PluginInstance
{
public:
    /** A play head that reports the position the engine stored for the block (none of its
        fields until then). */
    class DummyPlayhead : public juce::AudioPlayHead
    {
    public:
        /** A copy of the stored position. */
        juce::Optional<PositionInfo> getPosition() const override;

        /** Stores the position of the coming block. Audio thread. */
        void setPosition (const PositionInfo& newPosition) noexcept { position = newPosition; }

    private:
        PositionInfo position;
    };

    /** Makes the window of a hosted processor's editor, titled with the plug-in's name. The
        plug-in that hosts instances installs its own; tests install one that records. */
    using WindowFactory = std::function<std::unique_ptr<juce::DocumentWindow> (juce::AudioProcessor*, const juce::String& title)>;

    /** Installs the factory every later showEditor uses; an empty one makes a plain window.
        Message thread. */
    static void setWindowFactory (WindowFactory factory);

    /** Creates the play head; the plug-in is given by the manager. */
    PluginInstance();

    /** Releases the plug-in's resources, then destroys the play head, the editor window and
        the plug-in last, so that the editor never outlives its processor. */
    ~PluginInstance();

    /** Shows the editor's window, made by the installed factory on first use, in front and
        always on top. Message thread. */
    void showEditor();

    /** Runs the plug-in over the buffer in place. A buffer with other than the plug-in's
        channel count goes through the work buffer: missing channels start silent, surplus
        ones are not returned. Bypass without a bypass parameter of its own runs the
        plug-in's bypassed processing. Audio thread; allocates nothing once the work buffer
        holds the block (see prepareWorkBuffer). */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Sizes the work buffer for blocks up to the given length, so that processBlock never
        allocates. Not the audio thread. */
    void prepareWorkBuffer (int maximumBlockSize);

    /** The channels processBlock hands the plug-in: the larger of its input and output counts. */
    int getNumChannelsNeeded() const;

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
