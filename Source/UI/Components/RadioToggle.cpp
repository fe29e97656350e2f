/*
 * Paints one of two cached images according to the toggle state, with no separate hover or pressed
 * look; the image keeps its proportions while covering the whole bounds.
 */
#include "UI/Components/RadioToggle.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

RadioToggle::RadioToggle()
    : off (juce::ImageCache::getFromMemory (Images::radio_off_icon_png, Images::radio_off_icon_pngSize)),
      on (juce::ImageCache::getFromMemory (Images::radio_on_icon_png, Images::radio_on_icon_pngSize))
{
}

void RadioToggle::paintButton (juce::Graphics& g, bool, bool)
{
    g.drawImage (getToggleState() ? on : off, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}
} // namespace Tonvia::UI::Components
