#include "UI/Layout/MainEditorComponent.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Layout
{
MainEditorComponent::MainEditorComponent (Plugin::PluginAudioProcessor&, Plugin::PopUpManager& manager)
    : popUpManager (manager)
{
    for (auto* popUp : popUpManager.getPopUpComponents())
        addChildComponent (popUp);

    load();
}

void MainEditorComponent::load()
{
    for (auto* popUp : popUpManager.getPopUpComponents())
        popUp->toFront (true);
}

void MainEditorComponent::unload()
{
    // Nothing here shows the models yet: the pages and panels that will are built by `load`.
}

void MainEditorComponent::paint (juce::Graphics& g)
{
    g.setColour (Stylesheet::Colours::HeaderFill);
    g.fillRect (juce::Rectangle<int> (2, 2, juce::jmax (0, getWidth() - 4), 59));
}

void MainEditorComponent::paintOverChildren (juce::Graphics& g)
{
    g.setColour (Stylesheet::Colours::EditorStroke);
    g.drawRect (getLocalBounds().reduced (1).toFloat(), 1.0f);
}

void MainEditorComponent::resized()
{
    popUpManager.setPopUpBounds (getLocalBounds().reduced (1));
}
} // namespace Tonvia::UI::Layout
