#pragma once

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Layout/ArrangeSidebar.h"
#include "UI/Layout/EditorMixerWrapper.h"
#include "UI/Layout/MIDIEditorComponent.h"
#include "UI/Layout/MixersComponent.h"

namespace Tonvia::UI::Layout
{
/** The lower pane's content: the Arrange sidebar on the left, a column of two tabs, "Midi Editor"
    and "Mixer", and to their right the MIDI editor or the mixer, chosen by the parameter
    "arrange_edit_mode" (0 or 1). Both views exist all the time; the mode only shows one.

    The control bundle never shows the mixer: only the MIDI editor's tab is there, and a stored
    1 is set back to 0 when it is read, so that the pane's bar agrees with the view shown.

    Message thread only; notifications from other threads are handled asynchronously. */
class ArrangeComponent::EditorMixerWrapper::EditorMixerComponent : public juce::Component,
                                                                   public ParameterManager::Listener,
                                                                   public juce::AsyncUpdater,
                                                                   public IAttachment::Observer,
                                                                   public Sequencer::Arrangement::Observer,
                                                                   public TrackSelection::Observer,
                                                                   public ClipSelection::Observer
{
public:
    /** Called by the mixer's "Delete Track"; set by the pane. */
    std::function<void()> onDeleteTrack;

    /** Builds the sidebar, the tabs and the two views, listens to "arrange_edit_mode" and shows
        its view. The holders are the page's (the note selection the pane's) and outlive it. */
    EditorMixerComponent (Plugin::PluginAudioProcessor& processor, TrackSelection* selectedTrack, ClipSelection* clipSelection,
                          NoteSelection* noteSelection);

    /** Stops listening to the parameter. */
    ~EditorMixerComponent() override;

    /** The views, for the pane and for tests. */
    MIDIEditorComponent& getMidiEditor() noexcept { return midiEditor; }
    MixersComponent& getMixer() noexcept { return mixer; }
    ArrangeSidebar& getSidebar() noexcept { return sidebar; }

    /** A release on a tab chooses its view (the MIDI editor's alone in the control bundle). */
    void mouseUp (const juce::MouseEvent& event) override;
    /** Nothing: the images cover the pane. */
    void paint (juce::Graphics& g) override;
    /** Keys go on to the page. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** Places the sidebar, the tabs and the views; the views take the whole height. */
    void resized() override;

    /** The mixer follows the arrangement's tracks. */
    void onTrackCreated (Sequencer::Arrangement& arrangement, unsigned int trackUid) override;
    void onTrackDeleted (Sequencer::Arrangement& arrangement, unsigned int trackUid) override;
    void onClipDeleted (Sequencer::Arrangement& arrangement, unsigned int clipUid) override;
    void onArrangementLoaded (Sequencer::Arrangement& arrangement) override;
    /** Repaints. */
    void onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>& track) override;
    /** Nothing: the sidebar follows finished gestures only. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added) override;
    /** Shows the selected clips' controls in the sidebar when all are on the main arrangement. */
    void onSelectionGestureEnded() override;

    /** Only "arrange_edit_mode" is heard: at once on the message thread, else asynchronously. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** The parameter's attachment, on the message thread. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

    /** Reads "arrange_edit_mode" and shows its view and its tab as on. */
    void handleAsyncUpdate() override;

private:
    void rebuildMixer();
    int getNumChannelStrips() const;

    Plugin::PluginAudioProcessor& processor;
    Sequencer::ScopedObserver<EditorMixerComponent, Sequencer::Arrangement> arrangementObservation;
    // Hands the parameter over on the message thread: host automation never posts from the audio thread.
    ParameterManagerAttachment editMode;
    std::optional<Sequencer::ScopedObserver<EditorMixerComponent, IAttachment>> editModeObservation;
    TrackSelection* selectedTrack;
    ClipSelection* clipSelection;
    juce::ImageComponent sidebarBackground;
    Components::ViewportWithScrollbar sidebarViewport { true, false, "Arrange Sidebar Viewport" };
    ArrangeSidebar sidebar;
    juce::ImageComponent tabBackground;
    juce::ImageComponent midiEditorOffTab, mixerOffTab, midiEditorOnTab, mixerOnTab;
    // Narrower than the images: their right 5 pixels lie under the views.
    const juce::Rectangle<int> midiEditorTabArea { 187, 0, 99, 101 }, mixerTabArea { 187, 101, 99, 101 };
    MIDIEditorComponent midiEditor;
    Components::ViewportWithScrollbar mixerViewport { true, true, "Mixer Viewport" };
    MixersComponent mixer;
    int currentMode = 0;
    std::optional<Sequencer::ScopedObserver<EditorMixerComponent, TrackSelection>> trackObservation;
    std::optional<Sequencer::ScopedObserver<EditorMixerComponent, ClipSelection>> clipObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorMixerComponent)
};
} // namespace Tonvia::UI::Layout
