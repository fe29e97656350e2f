#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Test
{
/** Paints a component (and its children) over a background colour into an ARGB image at its
    size, without a window, as it shows over its parent's fill. With a name, the image is also
    written as a PNG into the build's "renders" folder (set by TONVIA_RENDER_DIR), for people to
    look at. */
inline juce::Image renderComponentOver (juce::Component& component, juce::Colour background, const juce::String& name = {})
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    {
        juce::Graphics g (image);
        g.fillAll (background);
        component.paintEntireComponent (g, true);
    }
#ifdef TONVIA_RENDER_DIR
    if (name.isNotEmpty())
    {
        const auto file = juce::File (TONVIA_RENDER_DIR).getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }
#endif
    return image;
}

/** As above over a transparent background. */
inline juce::Image renderComponent (juce::Component& component, const juce::String& name = {})
{
    return renderComponentOver (component, juce::Colours::transparentBlack, name);
}

/** Paints into a fresh transparent image with a drawing function. */
template <typename Draw>
juce::Image renderWith (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** Whether any pixel of the area is not fully transparent. */
inline bool anyPainted (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;

    return false;
}

/** Whether any pixel of the area is within the tolerance (summed over red, green and blue) of the colour. */
inline bool anyPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 12)
{
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (std::abs (pixel.getRed() - colour.getRed()) + std::abs (pixel.getGreen() - colour.getGreen())
                    + std::abs (pixel.getBlue() - colour.getBlue()) < tolerance)
                return true;
        }

    return false;
}

/** Whether marks such as text show in the area as a musician sees them: every pixel opaque, and
    some pixel brighter than the darkest by at least the contrast (the mean of red, green and
    blue, 0 to 255). */
inline bool showsMarksOnAFill (const juce::Image& image, juce::Rectangle<int> area, int contrast = 40)
{
    area = area.getIntersection (image.getBounds());
    int darkest = 255, brightest = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getAlpha() != 255)
                return false;

            const auto brightness = (pixel.getRed() + pixel.getGreen() + pixel.getBlue()) / 3;
            darkest = std::min (darkest, brightness);
            brightest = std::max (brightest, brightness);
        }

    return ! area.isEmpty() && brightest - darkest >= contrast;
}

/** Whether two images of one size hold the same pixels. */
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace Tonvia::Test
