#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <tuple>

namespace Tonvia::UI::Components
{
/** An image button: the pressed image while the mouse button is held on it, else the normal
    one, drawn centred at the icon set's size (clipped, never shrunk, in a smaller button). */
class IconButton : public juce::Button
{
public:
    /** Normal image, pressed image, drawing width and height. */
    using IconSet = std::tuple<juce::Image, juce::Image, int, int>;

    explicit IconButton (IconSet icons);

    /** Fetches an icon set's images from embedded PNG data through the image cache. */
    static IconSet makeIconSet (const char* normalData, int normalSize, const char* pressedData, int pressedSize,
                                int width, int height);

    /** Draws the image into a width × height rectangle centred in the bounds, scaled to cover it
        with its aspect ratio kept. */
    static void drawCentred (juce::Graphics&, const juce::Image&, juce::Rectangle<float> bounds, int width, int height);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image normal, pressed;
    int width, height;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
} // namespace Tonvia::UI::Components
