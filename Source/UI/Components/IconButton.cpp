/*
 * Draws one of two images centred in a button, at a size that comes with the images and not from
 * the button. The drawing step is static so that other components can share it.
 */
#include "UI/Components/IconButton.h"

namespace Tonvia::UI::Components
{
IconButton::IconButton (IconSet icons)
    : juce::Button ({}), normal (std::get<0> (icons)), pressed (std::get<1> (icons)), width (std::get<2> (icons)),
      height (std::get<3> (icons))
{
    setRepaintsOnMouseActivity (true);
}

// The image cache recognises embedded data by its address, so buttons made from the same data can
// share one decoded image.
IconButton::IconSet IconButton::makeIconSet (const char* normalData, int normalSize, const char* pressedData,
                                             int pressedSize, int w, int h)
{
    return { juce::ImageCache::getFromMemory (normalData, normalSize),
             juce::ImageCache::getFromMemory (pressedData, pressedSize), w, h };
}

void IconButton::drawCentred (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> bounds, int w, int h)
{
    // A 7 × 11 icon in a 20 × 20 button starts at 6.5, 4.5. In a smaller button the offset turns
    // negative, which keeps the icon centred while its edges are clipped.
    const juce::Rectangle<float> icon { bounds.getX() + (bounds.getWidth() - static_cast<float> (w)) / 2.0f,
                                        bounds.getY() + (bounds.getHeight() - static_cast<float> (h)) / 2.0f,
                                        static_cast<float> (w), static_cast<float> (h) };
    g.drawImage (image, icon, juce::RectanglePlacement::fillDestination, false);
}

void IconButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    drawCentred (g, shouldDrawButtonAsDown ? pressed : normal, getLocalBounds().toFloat(), width, height);
}
} // namespace Tonvia::UI::Components
