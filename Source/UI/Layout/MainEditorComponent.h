#pragma once

#include "Plugin/PluginProcessor.h"
#include "Plugin/PopUpManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** The single component that fills the editor window, at the design size 1292 × 855 (the editor
    scales it as a whole). So far it is the frame the pop-ups open over: it holds them as hidden
    children over its whole area and paints the top bar's background and the outline; the pages,
    the top bar's controls and the panels come with the main editor itself.

    Message thread only. */
class MainEditorComponent : public juce::Component
{
public:
    /** Adds every pop-up of the manager as a hidden child, then loads. */
    MainEditorComponent (Plugin::PluginAudioProcessor& processor, Plugin::PopUpManager& popUpManager);

    /** Builds what shows the models and brings the pop-ups to the front; called at construction
        and after every state restore. */
    void load();

    /** Lets go of what shows the models; called before every state restore. */
    void unload();

    /** The top bar's background. */
    void paint (juce::Graphics&) override;

    /** A 1-pixel outline around the whole component. */
    void paintOverChildren (juce::Graphics&) override;

    /** Gives the pop-ups the area inside the outline. */
    void resized() override;

private:
    Plugin::PopUpManager& popUpManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainEditorComponent)
};
} // namespace Tonvia::UI::Layout
