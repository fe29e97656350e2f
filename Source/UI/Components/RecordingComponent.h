#pragma once

#include "Playback/Transport.h"
#include "Plugin/ButtonAttachment.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/PopUpComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The detect panel: a pill over the top bar that chooses how music comes in (capture MIDI,
    detect chords in MIDI, detect chords in audio), records, and hands the captured MIDI on by a
    drag onto a lane, a drag out of the window or a saved file. It keeps no recording state: the
    mode, the record setting and its own visibility are parameters.

    Message thread only. */
class RecordingComponent : public juce::Component,
                           public ParameterManager::Listener,
                           public juce::AsyncUpdater,
                           public Playback::Transport::Observer,
                           public juce::Timer
{
public:
    /** Blinks one component: fades it out and in, 600 ms each, while told so every tick. */
    class AnimatorManager
    {
    public:
        explicit AnimatorManager (juce::Component& componentToAnimate);

        /** On: starts the next fade once the last one has arrived; off: stops and shows it fully. */
        void animate (bool on);

        /** The length of one fade. */
        static constexpr int fadeMilliseconds = 600;

    private:
        juce::Component& component;
        juce::ComponentAnimator animator;
        bool towardsOpaque = true;
    };

    /** Starts hidden unless "rec_mode_component" is on. */
    explicit RecordingComponent (Plugin::PluginAudioProcessor& processor);
    ~RecordingComponent() override;

    /** Called by the close button; the main editor sets it. */
    std::function<void()> onClose;

    /** Discards the recorder's capture, which a lane has just made a clip of. */
    void clipCreatedFromMidiCapture() const;

    /** The sequence as the one track of a file at 960 ticks per quarter note; none once it is gone. */
    static std::optional<juce::MidiFile> getRecordedSequenceAsFile (std::weak_ptr<juce::MidiMessageSequence> sequence);

    /** Asks for a file and writes the captured MIDI to it. */
    void saveMidiFile();

    /** Writes the captured MIDI to the file in place of what it held: through a temporary file,
        so that a failed write leaves the old file. Whether it was written. */
    static bool writeMidiFile (const juce::MidiFile& midi, const juce::File& destination);

    /** Drags the capture inside the editor, onto a lane. */
    void startDraggingInternal();

    /** Writes the capture to a fresh temporary file and drags that out to other applications. */
    void startExternalMidiDragging();

    /** The temporary file of the next external drag: "DetectedFromTonvia3.mid", numbered when taken. */
    static juce::File getNextDragFile();

    /** The open dialog's file pattern for a mode of "rec_modes". */
    static juce::String getFilePatternForMode (int mode);

    /** The children, for the editor's layout and for tests. */
    PopUpComboBox& getModeCombo() noexcept { return modeCombo; }
    IconToggle& getRecordToggle() noexcept { return recordToggle; }
    IconButton& getDragButton() noexcept { return dragButton; }
    IconButton& getSaveButton() noexcept { return saveButton; }
    IconButton& getTrashButton() noexcept { return trashButton; }
    IconButton& getFolderButton() noexcept { return folderButton; }
    IconButton& getCloseButton() noexcept { return closeButton; }
    AnimatorManager& getRecordBlinker() noexcept { return recordBlinker; }

    /** The open or save dialog last launched; null before the first. */
    juce::FileChooser* getFileChooser() const noexcept { return fileChooser.get(); }

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void recordingStateChanged (bool recording) override;

private:
    void openFile();

    Plugin::PluginAudioProcessor* processor;
    Sequencer::ScopedObserver<RecordingComponent, Playback::Transport> transportObservation;
    PopUpComboBox modeCombo;
    juce::ImageComponent menuMark;
    std::unique_ptr<juce::FileChooser> fileChooser;
    IconToggle recordToggle;
    IconButton dragButton, saveButton, trashButton, folderButton, closeButton;
    ButtonAttachment recordAttachment;
    AnimatorManager dragBlinker, recordBlinker;
    bool internalDragStarted = false, externalDragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingComponent)
};
} // namespace Tonvia::UI::Components
