/*
 * Draws a text row in colours copied from its list, plus an arrow when the entry leads further.
 * The shared drawing is a static function that takes the row's state as arguments, so favourite
 * rows use it as well. Greyed takes precedence over selected and hovered for both background and
 * text.
 */
#include "UI/Components/TextListRow.h"

#include "UI/Components/TextList.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
TextListRow::TextListRow (TextList& owner)
    : list (owner),
      arrow (juce::Drawable::createFromImageData (Assets::Images::arrow_right_select_svg, Assets::Images::arrow_right_select_svgSize))
{
    // The colours must be copied before the arrow is tinted, since findColour then reads them from
    // this row.
    TextList::copyRowColours (list, *this);
    arrow->replaceColour (juce::Colours::white, findColour (rowHighlightedTextColourId));
}

TextListRow::~TextListRow() = default;

void TextListRow::paintTextRow (juce::Graphics& g, const juce::Component& row, const juce::String& text, bool selected,
                                bool hovered, bool greyed)
{
    const auto bounds = row.getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    g.setColour (row.findColour (greyed     ? rowBackgroundColourId
                                 : selected ? rowSelectedBackgroundColourId
                                 : hovered  ? rowHoveredBackgroundColourId
                                            : rowBackgroundColourId));
    // Clamped so that a row narrower or lower than 2 pixels does not give a negative size.
    g.fillRect (x + 1.0f, y + 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));

    g.setColour (row.findColour (rowEdgeColourId));
    g.fillRect (x, y, w, 1.0f);
    g.fillRect (x + w - 2.0f, y, 1.0f, h);
    g.setColour (row.findColour (rowStrokeColourId));
    g.fillRect (x, y + h - 1.0f, w, 1.0f);

    g.setColour (row.findColour (greyed                ? rowDisabledTextColourId
                                 : selected || hovered ? rowHighlightedTextColourId
                                                       : rowTextColourId));
    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));
    g.drawText (text, juce::Rectangle<float> (x + 20.0f, y, juce::jmax (0.0f, w - 20.0f), h), juce::Justification::centredLeft, true);
}

void TextListRow::paint (juce::Graphics& g)
{
    const auto hovered = isHovered();
    paintTextRow (g, *this, entry.text, selected, hovered, list.disabled && ! selected);

    // isEnabled is also false while a parent is disabled, so disabling the list box hides the
    // arrows.
    if (isEnabled() && (selected || hovered) && ! entry.isFinal)
    {
        const auto w = static_cast<float> (getWidth());
        // Centred for a 44-pixel row: 16.5 above, 11 for the arrow, 16.5 below.
        arrow->drawWithin (g, { w - 27.0f, 16.5f, 6.0f, 11.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}
} // namespace Tonvia::UI::Components
