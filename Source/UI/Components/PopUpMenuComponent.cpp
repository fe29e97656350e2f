/*
 * Draws a column of text rows and turns mouse positions into hovered and selected row indices. A
 * refresh pulls the entries from the owner's provider and rebuilds one rectangle per entry;
 * painting, hover and clicks all work from those rectangles. Hover is picked up in the hit test,
 * selection comes from a press or from the owner, and the two indices decide each row's colours.
 */
#include "UI/Components/PopUpMenuComponent.h"

#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

PopUpMenuComponent::PopUpMenuComponent (Tonvia::Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      arrow (juce::Drawable::createFromImageData (Assets::Images::arrow_right_select_svg, Assets::Images::arrow_right_select_svgSize))
{
    // The arrow is only ever drawn on a selected row.
    arrow->replaceColour (juce::Colours::white, Colours::LabelBlack);
    // Entering, leaving or pressing repaints the component, so mouseDown and mouseExit change the
    // row indices without a repaint call.
    setRepaintsOnMouseActivity (true);
}

PopUpMenuComponent::~PopUpMenuComponent() = default;

void PopUpMenuComponent::menuEntriesChanged()
{
    // The old indices could point at other texts, or past the end, once the entries change.
    hoveredRow = selectedRow = -1;

    if (entriesProvider)
        entries = entriesProvider();

    // Painting walks rowBounds but indexes entries, so the rectangles must be rebuilt with the
    // entries even when the size stays the same.
    resized();
    repaint();
}

void PopUpMenuComponent::setSelectedRow (int row, bool notify)
{
    selectedRow = row;

    if (notify && onRowSelected)
        onRowSelected (row);
}

void PopUpMenuComponent::resized()
{
    rowBounds.clear();

    for (int i = 0; i < entries.size(); ++i)
        rowBounds.emplace_back (0.0f, static_cast<float> (rowHeight * i), static_cast<float> (getWidth()), static_cast<float> (rowHeight));
}

void PopUpMenuComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (hasRightStroke)
    {
        g.setColour (Colours::PopUpMenuStroke);
        g.fillRect (bounds.getRight() - 1.0f, bounds.getY(), 1.0f, bounds.getHeight());
    }

    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));

    for (int i = 0; i < static_cast<int> (rowBounds.size()); ++i)
    {
        const auto& r = rowBounds[static_cast<size_t> (i)];
        const auto selected = i == selectedRow, lit = selected || i == hoveredRow;

        g.setColour (selected ? Colours::PopUpMenuSelectedBackground
                     : lit    ? Colours::PopUpMenuHoveredBackground
                              : juce::Colours::transparentBlack);
        g.fillRect (r.reduced (1.0f));

        g.setColour (Colours::PopUpMenuStroke);
        g.fillRect (r.getX(), r.getBottom() - 1.0f, r.getWidth(), 1.0f);

        // Room for the arrow: the text ends 38 pixels before the row's right edge.
        g.setColour (lit ? Colours::LabelBlack : Colours::LabelActiveDimmed);
        const auto textWidth = juce::jmax (0.0f, juce::jmax (0.0f, r.getWidth() - 20.0f) - 38.0f);
        g.drawText (entries[i], juce::Rectangle<float> (r.getX() + 20.0f, r.getY(), textWidth, r.getHeight()),
                    juce::Justification::centredLeft, true);

        // The arrow is centred in the row's height: 16.5 above, 11 for the arrow and 16.5 below
        // make 44.
        if (selected && hasRightStroke)
            arrow->drawWithin (g, { r.getRight() - 27.0f, r.getY() + 16.5f, 6.0f, 11.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

// A rectangle contains its top edge but not its bottom one, so y = 44 belongs to row 1 and no
// point matches two rows.
int PopUpMenuComponent::rowAt (juce::Point<float> position) const
{
    for (size_t i = 0; i < rowBounds.size(); ++i)
        if (rowBounds[i].contains (position))
            return static_cast<int> (i);

    return -1;
}

bool PopUpMenuComponent::hitTest (int x, int y)
{
    // JUCE asks this while looking for the component under the mouse, so hover follows the pointer
    // without a mouseMove handler.
    if (const auto row = rowAt ({ static_cast<float> (x), static_cast<float> (y) }); row >= 0)
    {
        hoveredRow = row;
        repaint();
    }

    return getLocalBounds().contains (x, y);
}

void PopUpMenuComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.position);

    if (row < 0)
        return;

    // Stored before the callback, so the owner already reads the new row from getSelectedRow.
    selectedRow = row;

    if (onRowSelected)
        onRowSelected (row);
}

void PopUpMenuComponent::mouseExit (const juce::MouseEvent&)
{
    hoveredRow = -1;
}
} // namespace Tonvia::UI::Components
