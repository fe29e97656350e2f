/*
 * Decides which tip to show, measures its box and draws it. The tooltip window asks getTipFor()
 * for the text under the mouse, and an empty answer means no tip. The look and feel then lays the
 * text out to size and place the box, and drawTooltip() fills that size. Measuring and drawing
 * share one font so that the text fits.
 */
#include "UI/Components/TooltipWindowComponent.h"

#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
bool isAboutScaleNotes (const juce::String& text) { return text.contains ("Scale Notes"); }

juce::Font tipFont() { return Stylesheet::getInterMedium().withHeight (12.0f); }
} // namespace

juce::TextLayout TooltipWindowComponent::TooltipWindowLnf::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.append (text, tipFont(), colour);

    juce::TextLayout layout;
    layout.createLayout (attributed, isAboutScaleNotes (text) ? 197.0f : 190.0f);
    return layout;
}

juce::Rectangle<int> TooltipWindowComponent::TooltipWindowLnf::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                                                 juce::Rectangle<int> parentArea)
{
    // The colour does not affect the size, so any will do for measuring.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    const auto w = static_cast<int> (layout.getWidth() + 20.0f);
    const auto h = static_cast<int> (layout.getHeight() + 20.0f);

    // With a parent from 0 to 800 and a box 200 wide, a mouse at 700 would need 900, so the box
    // moves to 600.
    const auto x = parentArea.contains (screenPos.translated (w, 0)) ? screenPos.x : parentArea.getRight() - w;
    const auto y = parentArea.contains (screenPos.translated (0, h)) ? screenPos.y : parentArea.getBottom() - h;
    return { x, y, w, h };
}

void TooltipWindowComponent::TooltipWindowLnf::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    g.setColour (juce::Colour::fromString ("#FF262626"));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);
    g.setColour (juce::Colour::fromString ("#FF000000"));
    g.drawRoundedRectangle (0.25f, 0.25f, w - 0.5f, h - 0.5f, 8.0f, 0.5f);
    g.setColour (juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.25f));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 8.0f, 1.0f);

    // Only the first colon splits: "A: B: C" gives the title "A" and the explanation "B: C".
    // Without a colon the whole text is the title.
    const auto colon = text.indexOfChar (':');
    const auto title = (colon < 0 ? text : text.substring (0, colon)).trim();
    const auto explanation = colon < 0 ? juce::String() : text.substring (colon + 1).trim();

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.setLineSpacing (0.0f);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (title, tipFont(), Colours::LabelActive);

    if (explanation.isNotEmpty())
        attributed.append ("  " + explanation, tipFont(), isAboutScaleNotes (title) ? Colours::ChordSetInScale : Colours::LabelDefault);

    // The area is 16 narrower than the box, while measuring added 20; the slack covers the
    // fraction lost when the size was cut to whole pixels.
    attributed.draw (g, { 8.0f, 8.0f, juce::jmax (0.0f, w - 20.0f) + 4.0f, juce::jmax (0.0f, h - 20.0f) + 4.0f });
}

TooltipWindowComponent::TooltipWindowComponent() : juce::TooltipWindow (nullptr, 700)
{
    // The rounded corners leave parts of the window undrawn, so it must not claim to be opaque.
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setLookAndFeel (&lookAndFeel);
}

TooltipWindowComponent::~TooltipWindowComponent()
{
    // The look and feel is a member and is destroyed before the base class, which must not keep
    // pointing to it.
    setLookAndFeel (nullptr);
}

juce::String TooltipWindowComponent::getTipFor (juce::Component& component)
{
    // While a button is held (a value being dragged) a tip would cover what the drag changes.
    if (! showTooltips || component.isCurrentlyBlockedByAnotherModalComponent() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return {};

    if (auto* client = dynamic_cast<juce::TooltipClient*> (&component))
        return client->getTooltip();

    return {};
}
} // namespace Tonvia::UI::Components
