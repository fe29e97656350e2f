/*
 * Draws a toggle as one of two star icons, tinted at paint time by the toggle state and the mouse
 * hover.
 */
#include "UI/Components/FavouritesToggle.h"

#include "UI/Style/Colours.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

FavouritesToggle::FavouritesToggle()
    : off (juce::Drawable::createFromImageData (Images::favourites_off_icon_svg, Images::favourites_off_icon_svgSize)),
      on (juce::Drawable::createFromImageData (Images::favourites_on_icon_svg, Images::favourites_on_icon_svgSize))
{
}

FavouritesToggle::~FavouritesToggle() = default;

void FavouritesToggle::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // Hovering an unlit star gives it the resting colour of a lit one; the outline still tells
    // them apart.
    const auto lit = getToggleState();
    const auto colour = lit ? (shouldDrawButtonAsHighlighted ? Colours::LabelActiveHover : Colours::LabelActive)
                             : (shouldDrawButtonAsHighlighted ? Colours::LabelActive : Colours::LabelDefault);

    // The icons are pure white, so one colour swap tints the whole star.
    auto star = (lit ? on : off)->createCopy();
    // The tint goes onto a copy, so the stored icon stays white and the next paint can replace
    // white again.
    star->replaceColour (juce::Colours::white, colour);
    const auto bounds = getLocalBounds().toFloat();
    // In a 30 × 20 button the star starts at (9, 5).
    star->drawWithin (g, { bounds.getX() + (bounds.getWidth() - 12.0f) / 2.0f, bounds.getY() + (bounds.getHeight() - 10.0f) / 2.0f, 12.0f, 10.0f },
                      juce::RectanglePlacement::fillDestination, 1.0f);
}
} // namespace Tonvia::UI::Components
