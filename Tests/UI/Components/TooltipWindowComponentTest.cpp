/*
 * Checks the tooltip window in two ways: by the pixels and bounds its look-and-feel produces, and
 * by the text the window picks for a component. The drawing tests render a tip to an image and
 * scan ranges of columns for brightness and blue, with the ranges computed from text widths in the
 * tip's font. The text tests call getTipFor directly, so they need no timer or real pointer.
 */
#include "UI/Components/TooltipWindowComponent.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include "Support/ComponentRender.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;

using Lnf = TooltipWindowComponent::TooltipWindowLnf;

// A tip drawn at the size the window would take for it.
juce::Image drawTip (const juce::String& tip, const juce::String& name = {})
{
    Lnf lnf;
    // The area is far larger than a tip, so the box is not pushed back by an edge; only its width
    // and height are used.
    const auto bounds = lnf.getTooltipBounds (tip, {}, { 0, 0, 1000, 1000 });
    auto image = Tonvia::Test::renderWith (bounds.getWidth(), bounds.getHeight(),
                                           [&] (juce::Graphics& g) { lnf.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight()); });

    // Only named tips go through renderComponent, which takes a component, so the finished image
    // is wrapped in one first.
    if (name.isNotEmpty())
    {
        juce::Component holder;
        holder.setSize (image.getWidth(), image.getHeight());
        juce::ImageComponent picture;
        picture.setImage (image);
        picture.setBounds (holder.getLocalBounds());
        holder.addAndMakeVisible (picture);
        Tonvia::Test::renderComponent (holder, name);
    }

    return image;
}

// The brightest pixel and whether any pixel is blue, over columns [from, to) of the text line.
struct Ink
{
    float brightest = 0.0f;
    bool blue = false;
};

// The 8 rows at the top and bottom are skipped as padding. Blue counts only when it exceeds red by
// more than 60 of 255, so grey and white text does not qualify. An empty column range gives
// brightness 0 and no blue.
Ink inkIn (const juce::Image& image, int from, int to)
{
    Ink ink;
    for (int y = 8; y < image.getHeight() - 8; ++y)
        for (int x = from; x < to; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            ink.brightest = juce::jmax (ink.brightest, pixel.getBrightness());
            ink.blue = ink.blue || pixel.getBlue() > pixel.getRed() + 60;
        }
    return ink;
}

int textWidth (const juce::String& text)
{
    // Rounded up, so that a column range built from it covers the last partly filled pixel.
    return juce::roundToInt (std::ceil (Stylesheet::getInterMedium().withHeight (12.0f).getStringWidthFloat (text)));
}

TEST (TooltipWindowComponent, TheTitleIsStrongAndTheExplanationFollowsWithoutTheColon)
{
    const auto split = drawTip ("Loop: Repeats the bar", "tooltip");
    const auto titleEnd = 8 + textWidth ("Loop");
    // Two spaces stand between title and explanation in place of the colon. Measuring them with
    // the title gives the first column of the explanation, after the 8 pixels of padding.
    const auto explanationStart = 8 + textWidth ("Loop  ");

    EXPECT_GT (inkIn (split, 8, titleEnd).brightest, 0.85f);
    const auto explanation = inkIn (split, explanationStart, split.getWidth() - 8);
    EXPECT_GT (explanation.brightest, 0.4f);
    EXPECT_LT (explanation.brightest, 0.7f);
    EXPECT_FALSE (explanation.blue);

    // Spaces around the colon are trimmed away: the same drawing.
    const auto tight = drawTip ("Loop:Repeats the bar");
    EXPECT_EQ (inkIn (tight, explanationStart, tight.getWidth() - 8).brightest, explanation.brightest);

    // Without a colon the whole tip is a title, so the columns that held dimmer text above are now
    // bright.
    const auto titleOnly = drawTip ("Loop the bar");
    EXPECT_GT (inkIn (titleOnly, explanationStart, titleOnly.getWidth() - 8).brightest, 0.85f);

    const auto scale = drawTip ("Scale Notes: the notes of the scale", "tooltip_scale_notes");
    EXPECT_TRUE (inkIn (scale, 8 + textWidth ("Scale Notes  "), scale.getWidth() - 8).blue);
}

TEST (TooltipWindowComponent, TipsAreLaidOutToTheirWidth)
{
    Lnf lnf;
    // 200 characters are too long for one line with either title, so the layout has to wrap. Its
    // width must then come within 30 of the limit, which rules out breaking lines far too early.
    const auto longText = juce::String::repeatedString ("note ", 40);

    for (const auto& [prefix, limit] : { std::pair { juce::String ("Loop: "), 190.0f }, std::pair { juce::String ("Scale Notes: "), 197.0f } })
    {
        const auto layout = lnf.layoutTooltipText (prefix + longText, juce::Colours::white);
        EXPECT_LE (layout.getWidth(), limit) << prefix;
        EXPECT_GT (layout.getWidth(), limit - 30.0f) << prefix;
        EXPECT_GT (layout.getNumLines(), 1) << prefix;
    }
}

TEST (TooltipWindowComponent, TheBoxOpensAtTheMouseAndStaysInsideTheEditor)
{
    Lnf lnf;
    const juce::Rectangle<int> editor { 0, 0, 400, 300 };
    // With the mouse at (0, 0) the box starts there, so its bottom right corner equals its size.
    const auto size = lnf.getTooltipBounds ("Loop: Repeats", {}, editor).getBottomRight();

    struct Case
    {
        juce::Point<int> mouse, topLeft;
    };

    // A box that would cross an edge is moved back just far enough to touch it: with the mouse at
    // x 390 in a width of 400, the left side becomes 400 minus the box width. The two axes are
    // handled independently.
    for (const auto& [mouse, topLeft] : { Case { { 100, 100 }, { 100, 100 } }, Case { { 390, 100 }, { 400 - size.x, 100 } },
                                          Case { { 100, 295 }, { 100, 300 - size.y } }, Case { { 395, 295 }, { 400 - size.x, 300 - size.y } } })
        EXPECT_EQ (lnf.getTooltipBounds ("Loop: Repeats", mouse, editor), juce::Rectangle<int> (topLeft.x, topLeft.y, size.x, size.y)) << mouse.toString();
}

TEST (TooltipWindowComponent, TipsComeFromTooltipClientsWhileShown)
{
    TooltipWindowComponent window;
    EXPECT_NE (dynamic_cast<Lnf*> (&window.getLookAndFeel()), nullptr);
    EXPECT_FALSE (window.isOpaque());

    struct Client : juce::Component, juce::SettableTooltipClient {} client;
    client.setTooltip ("Loop: Repeats");
    juce::Component plain;

    EXPECT_EQ (window.getTipFor (client), "Loop: Repeats");
    EXPECT_EQ (window.getTipFor (plain), "");

    window.setShowTooltips (false);
    EXPECT_EQ (window.getTipFor (client), "");
}

TEST (TooltipWindowComponent, NoTipWhileAButtonIsHeld)
{
    TooltipWindowComponent window;
    struct Client : juce::Component, juce::SettableTooltipClient {} client;
    client.setTooltip ("Tempo: Drag to change");

    // As the display's event handler sets them for a drag of the tempo or the semitone steps.
    for (const auto& [buttons, tip] : { std::pair<int, const char*> { juce::ModifierKeys::leftButtonModifier, "" },
                                        { juce::ModifierKeys::rightButtonModifier, "" },
                                        { juce::ModifierKeys::noModifiers, "Tempo: Drag to change" } })
    {
        // This state is global to JUCE. The case without buttons comes last, so no button is left
        // held for later tests.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (buttons);
        EXPECT_EQ (window.getTipFor (client), tip) << buttons;
    }
}
} // namespace
} // namespace Tonvia::UI::Components
