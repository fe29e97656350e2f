/*
 * Shows one of five modulation views under a tab bar, chosen by a parameter. A change of that
 * parameter, from whichever thread, ends in handleAsyncUpdate on the message thread, which reads
 * the value afresh and sets the visibility of all the views; the constructor calls it once for the
 * starting state.
 */
#include "UI/Layout/ModulationComponent.h"

#include "Plugin/PluginProcessor.h"

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String modeParameter { "create_mod_mode" };
// The loops below dereference getView for each index under this count, so it must not exceed the
// cases that return a view.
constexpr int numViews = 5;
} // namespace

ModulationComponent::ModulationComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      tabBar (processorToUse.getParameterManager(), modeParameter),
      progression (processorToUse, selection),
      secondaryScale (processorToUse, selection),
      modalInterchange (processorToUse, selection),
      mediants (processorToUse, selection),
      neoRiemannian (processorToUse, selection)
{
    processor.getParameterManager().addParameterListener (modeParameter, this);

    for (int mode = 0; mode < numViews; ++mode)
        addChildComponent (getView (mode));

    // Added after the views so that it lies in front of them: it is 51 pixels high while they
    // start at 44, an overlap of seven.
    addAndMakeVisible (tabBar);
    handleAsyncUpdate();
}

ModulationComponent::~ModulationComponent()
{
    // Removed before the cancel, so that no late notice can post another update.
    processor.getParameterManager().removeParameterListener (modeParameter, this);
    cancelPendingUpdate();
}

juce::Component* ModulationComponent::getView (int mode) noexcept
{
    switch (mode)
    {
        case 0: return &progression;
        case 1: return &secondaryScale;
        case 2: return &modalInterchange;
        case 3: return &mediants;
        case 4: return &neoRiemannian;
        default: return nullptr;
    }
}

void ModulationComponent::setOffset (int offset)
{
    progression.setOffset (offset);
    secondaryScale.setOffset (offset);
    modalInterchange.setOffset (offset);
    mediants.setOffset (offset);
    neoRiemannian.setOffset (offset);
}

void ModulationComponent::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ModulationComponent::handleAsyncUpdate()
{
    const auto mode = static_cast<int> (processor.getParameterManager().getValue (modeParameter));

    // A value outside 0 to 4 matches no view and hides them all.
    for (int view = 0; view < numViews; ++view)
        getView (view)->setVisible (view == mode);
}

void ModulationComponent::layOut()
{
    const auto width = getWidth();
    tabBar.setBounds (0, 0, width, 51);

    for (int mode = 0; mode < numViews; ++mode)
        getView (mode)->setBounds (0, 44, width, juce::jmax (0, getHeight() - 44));
}

void ModulationComponent::paint (juce::Graphics&)
{
    layOut();
}

void ModulationComponent::resized()
{
    layOut();

    // A view whose bounds stay the same is not laid out by them, yet must take a new offset.
    for (int mode = 0; mode < numViews; ++mode)
        getView (mode)->resized();
}
} // namespace Tonvia::UI::Layout
