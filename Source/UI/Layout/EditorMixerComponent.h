#pragma once

#include "Plugin/PluginProcessor.h"
#include "UI/Layout/EditorMixerWrapper.h"

namespace Tonvia::UI::Layout
{
/** The lower pane's content: a column of two tabs, "Midi Editor" and "Mixer", and to their right
    the MIDI editor or the mixer, chosen by the parameter "arrange_edit_mode" (0 or 1).

    The control bundle never shows the mixer: only the MIDI editor's tab is there, and a stored
    1 is set back to 0 when it is read, so that the pane's bar agrees with the view shown.

    Message thread only; notifications from other threads are handled asynchronously. */
class ArrangeComponent::EditorMixerWrapper::EditorMixerComponent : public juce::Component,
                                                                   public ParameterManager::Listener,
                                                                   public juce::AsyncUpdater
{
public:
    /** Builds the tabs and the two views, listens to "arrange_edit_mode" and shows its view. */
    explicit EditorMixerComponent (Plugin::PluginAudioProcessor& processor);

    /** Stops listening to the parameter. */
    ~EditorMixerComponent() override;

    /** A release on a tab chooses its view (the MIDI editor's alone in the control bundle). */
    void mouseUp (const juce::MouseEvent& event) override;

    /** Places the tabs and the views; the views take the whole height. */
    void resized() override;

    /** Only "arrange_edit_mode" is heard: at once on the message thread, else asynchronously. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Reads "arrange_edit_mode" and shows its view and its tab as on. */
    void handleAsyncUpdate() override;

private:
    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent midiEditorOffTab, mixerOffTab, midiEditorOnTab, mixerOnTab;
    // Narrower than the images: their right 5 pixels lie under the views.
    const juce::Rectangle<int> midiEditorTabArea { 187, 0, 99, 101 }, mixerTabArea { 187, 101, 99, 101 };
    // Stand in for the MIDI editor and the mixer until those views exist.
    juce::Component midiEditor;
    juce::Viewport mixerViewport;
    int currentMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorMixerComponent)
};
} // namespace Tonvia::UI::Layout
