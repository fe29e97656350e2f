/*
 * Paints a fixed caption over a frame image that is looked up once, at construction. Clicks are
 * left to the base button, and hovering changes nothing in the drawing.
 */
#include "UI/Components/ClearFiltersButton.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

ClearFiltersButton::ClearFiltersButton()
    : juce::Button ("Clear Filters"),
      frame (juce::ImageCache::getFromMemory (Images::clear_filters_frame_png, Images::clear_filters_frame_pngSize))
{
}

void ClearFiltersButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // The bounds reach 4 pixels past the frame on all sides, so the clickable area is larger than
    // what is drawn.
    const auto inner = getLocalBounds().reduced (4).toFloat();
    g.drawImage (frame, inner, juce::RectanglePlacement::stretchToFit);
    g.setColour (shouldDrawButtonAsDown ? Colours::LabelActive : Colours::LabelDefault);
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    // The caption sits one pixel above centre and is cut with an ellipsis if too wide.
    g.drawText ("Clear All Filters", inner.translated (0.0f, -1.0f), juce::Justification::centred, true);
}
} // namespace Tonvia::UI::Components
