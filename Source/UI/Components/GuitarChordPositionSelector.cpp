/*
 * Shows a shape number in a rounded outline and, when pressed, asks its callback for the next
 * index to show.
 */
#include "UI/Components/GuitarChordPositionSelector.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
void GuitarChordPositionSelector::setIndex (int newIndex)
{
    index = newIndex;
    repaint();
}

void GuitarChordPositionSelector::mouseDown (const juce::MouseEvent&)
{
    // Without a callback a press does nothing.
    if (onSelect)
        setIndex (onSelect());
}

void GuitarChordPositionSelector::paintButton (juce::Graphics& g, bool, bool)
{
    // The one pixel inset keeps the outline's stroke inside the bounds.
    const auto area = getLocalBounds().reduced (1).toFloat();
    g.setColour (Stylesheet::Colours::ChordChartGrey);
    g.drawRoundedRectangle (area, area.getHeight() / 2.0f, 1.0f);
    g.setColour (Stylesheet::Colours::LabelActive);
    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));
    // Indices count from 0, so index 0 reads "P1".
    g.drawText ("P" + juce::String (index + 1), area, juce::Justification::centred, false);
}
} // namespace Tonvia::UI::Components
