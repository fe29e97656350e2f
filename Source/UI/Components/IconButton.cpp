#include "UI/Components/IconButton.h"

namespace Tonvia::UI::Components
{
IconButton::IconButton (IconSet icons)
    : juce::Button ({}), normal (std::get<0> (icons)), pressed (std::get<1> (icons)), width (std::get<2> (icons)),
      height (std::get<3> (icons))
{
    setRepaintsOnMouseActivity (true);
}

IconButton::IconSet IconButton::makeIconSet (const char* normalData, int normalSize, const char* pressedData,
                                             int pressedSize, int w, int h)
{
    return { juce::ImageCache::getFromMemory (normalData, normalSize),
             juce::ImageCache::getFromMemory (pressedData, pressedSize), w, h };
}

void IconButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    const juce::Rectangle<float> icon { bounds.getX() + (bounds.getWidth() - static_cast<float> (width)) / 2.0f,
                                        bounds.getY() + (bounds.getHeight() - static_cast<float> (height)) / 2.0f,
                                        static_cast<float> (width), static_cast<float> (height) };
    g.drawImage (shouldDrawButtonAsDown ? pressed : normal, icon, juce::RectanglePlacement::fillDestination, false);
}
} // namespace Tonvia::UI::Components
