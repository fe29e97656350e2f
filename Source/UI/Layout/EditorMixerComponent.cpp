#include "UI/Layout/EditorMixerComponent.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String editModeID { "arrange_edit_mode" };

void loadTab (juce::ImageComponent& tab, const void* data, int size)
{
    tab.setImage (juce::ImageCache::getFromMemory (data, size), juce::RectanglePlacement::stretchToFit);
    tab.setInterceptsMouseClicks (false, false);
}
} // namespace

using EditorMixerComponent = ArrangeComponent::EditorMixerWrapper::EditorMixerComponent;

EditorMixerComponent::EditorMixerComponent (Plugin::PluginAudioProcessor& owner) : processor (owner)
{
    loadTab (midiEditorOffTab, Assets::Images::midi_editor_off_icon_png, Assets::Images::midi_editor_off_icon_pngSize);
    loadTab (mixerOffTab, Assets::Images::mixer_off_icon_png, Assets::Images::mixer_off_icon_pngSize);
    loadTab (midiEditorOnTab, Assets::Images::midi_editor_on_icon_png, Assets::Images::midi_editor_on_icon_pngSize);
    loadTab (mixerOnTab, Assets::Images::mixer_on_icon_png, Assets::Images::mixer_on_icon_pngSize);

    for (auto* tab : { &midiEditorOffTab, &mixerOffTab, &midiEditorOnTab, &mixerOnTab })
        addAndMakeVisible (tab);

    if (processor.getBuildFlavour() == Plugin::BuildFlavour::Control)
    {
        removeChildComponent (&mixerOffTab);
        removeChildComponent (&mixerOnTab);
    }

    midiEditor.setComponentID ("midiEditor");
    mixerViewport.setComponentID ("mixerViewport");
    addChildComponent (midiEditor);
    addChildComponent (mixerViewport);

    processor.getParameterManager().addParameterListener (editModeID, this);
    handleAsyncUpdate();
}

EditorMixerComponent::~EditorMixerComponent()
{
    processor.getParameterManager().removeParameterListener (editModeID, this);
    cancelPendingUpdate();
}

void EditorMixerComponent::mouseUp (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    auto& parameters = processor.getParameterManager();

    if (midiEditorTabArea.contains (position))
        parameters.setValue (editModeID, 0, true);
    else if (mixerTabArea.contains (position) && processor.getBuildFlavour() != Plugin::BuildFlavour::Control)
        parameters.setValue (editModeID, 1, true);
}

void EditorMixerComponent::resized()
{
    const auto height = getHeight();
    midiEditorOffTab.setBounds (187, 0, 104, 101);
    midiEditorOnTab.setBounds (187, 0, 104, 101);
    mixerOffTab.setBounds (187, 101, 104, 101);
    mixerOnTab.setBounds (187, 101, 104, 101);
    midiEditor.setBounds (284, 0, 1005, height);
    mixerViewport.setBounds (284, 0, 1001, height);
}

void EditorMixerComponent::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void EditorMixerComponent::handleAsyncUpdate()
{
    currentMode = juce::roundToInt (processor.getParameterManager().getValue (editModeID));

    if (processor.getBuildFlavour() == Plugin::BuildFlavour::Control)
    {
        midiEditor.setVisible (true);
        mixerViewport.setVisible (false);

        // The bar reads the same parameter: left at 1 it would keep its mixer look over the editor.
        if (currentMode != 0)
            processor.getParameterManager().setValue (editModeID, 0, true);
    }
    else
    {
        midiEditor.setVisible (currentMode == 0);
        mixerViewport.setVisible (currentMode == 1);
    }

    const auto mixerShown = currentMode == 1 && processor.getBuildFlavour() != Plugin::BuildFlavour::Control;
    midiEditorOnTab.setVisible (! mixerShown);
    midiEditorOffTab.setVisible (mixerShown);
    mixerOnTab.setVisible (mixerShown);
    mixerOffTab.setVisible (! mixerShown);
    repaint();
}
} // namespace Tonvia::UI::Layout
