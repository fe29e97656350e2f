/*
 * Paints the play position as a filled bar with a slightly wider stroke behind it and an icon as
 * its head. The bar leaves 4 pixels free on each side: a component 10 wide gets a fill of 2 over a
 * stroke of 3.
 */
#include "UI/Base/PlayheadComponent.h"

#include "UI/Style/Colours.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
PlayheadComponent::PlayheadComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      icon (juce::Drawable::createFromImageData (Assets::Images::playhead_icon_svg, Assets::Images::playhead_icon_svgSize))
{
    setInterceptsMouseClicks (false, false);
}

PlayheadComponent::~PlayheadComponent() = default;

void PlayheadComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto inner = juce::jmax (bounds.getWidth() - 8.0f, 0.0f);

    g.setColour (Stylesheet::Colours::PlayheadStroke);
    g.fillRect (bounds.getX() + 3.5f, bounds.getY(), inner + 1.0f, bounds.getHeight());
    g.setColour (Stylesheet::Colours::PlayheadFill);
    g.fillRect (bounds.getX() + 4.0f, bounds.getY(), inner, bounds.getHeight());

    // An icon that could not be loaded leaves the bar without a head.
    if (icon == nullptr)
        return;

    // Recolours a copy, so the member keeps its white for the next paint.
    const auto head = icon->createCopy();
    head->replaceColour (juce::Colour (0xffffffff), Stylesheet::Colours::PlayheadFill);
    head->drawWithin (g, { bounds.getX() + 0.5f, bounds.getY(), inner + 7.0f, 7.0f }, juce::RectanglePlacement::fillDestination, 1.0f);
}
} // namespace Tonvia::UI::Components
