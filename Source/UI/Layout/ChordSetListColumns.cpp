/*
 * Draws the columns of the chord-set browser and handles the mouse in them: plain text rows in one
 * class, chord sets with a favourite star each in the other. Both lean on the same helpers for
 * layout, row lookup, presses and painting. A refresh takes the entries from the provider and then
 * calls resized(), which rebuilds the row rectangles that painting, hit testing and presses read,
 * so rectangle i has to belong to entry i. A refresh also drops the selected row, so a caller that
 * wants one shown must set it afterwards.
 */
#include "UI/Layout/ChordSetList.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Menu = BrowseComponent::ChordSetList::MenuComponent;
using EntriesColumn = BrowseComponent::ChordSetList::EntriesComponent;
namespace Colours = Stylesheet::Colours;

/** One row rectangle per entry, 44 pixels each, as wide as the column. */
std::vector<juce::Rectangle<float>> layOutRows (size_t count, int width)
{
    std::vector<juce::Rectangle<float>> rows;

    // Rows follow each other without a gap: row 2 starts at y = 88 and ends where row 3 starts, at
    // 132.
    for (size_t i = 0; i < count; ++i)
        rows.emplace_back (0.0f, static_cast<float> (i) * BrowseComponent::ChordSetList::rowHeight, static_cast<float> (width),
                           static_cast<float> (BrowseComponent::ChordSetList::rowHeight));

    return rows;
}

/** The row holding the point; -1 for none. */
int rowAt (const std::vector<juce::Rectangle<float>>& rows, juce::Point<float> point)
{
    // A rectangle excludes its right and bottom edges, so y = 44 belongs to row 1 alone and no
    // point matches two rows.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].contains (point))
            return static_cast<int> (i);

    return -1;
}

/** The row under the point becomes the hovered row; whether the point lies in the column. */
bool hoverRow (juce::Component& column, const std::vector<juce::Rectangle<float>>& rows, int& hoveredRow, int x, int y)
{
    // Hit tests run again and again while the mouse moves, so the column repaints only when the
    // hovered row really changes.
    if (const auto row = rowAt (rows, { static_cast<float> (x), static_cast<float> (y) }); row != hoveredRow)
    {
        hoveredRow = row;
        column.repaint();
    }

    // The whole column counts as hit, also the space below the last row; there the hovered row is
    // -1.
    return column.getLocalBounds().contains (x, y);
}

/** The pressed row becomes the selected row and is reported; a press outside the rows does nothing. */
void pressRow (const std::vector<juce::Rectangle<float>>& rows, int& selectedRow, const std::function<void (int)>& onRowSelected,
               juce::Point<float> position)
{
    const auto row = rowAt (rows, position);

    if (row < 0)
        return;

    // The selection is stored before the callback runs, because the callback may refresh the
    // column or choose another row. Nothing here reads the rows after it.
    selectedRow = row;

    if (onRowSelected)
        onRowSelected (row);
}

/** Background, edges and text of one row. */
void paintRow (juce::Graphics& g, juce::Rectangle<float> row, const juce::String& text, bool selected, bool hovered)
{
    const auto x = row.getX(), y = row.getY(), w = row.getWidth(), h = row.getHeight();
    const juce::Rectangle<float> inner (x, y, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setColour (Colours::ChordSetDefaultBackground);
    g.fillRect (inner);
    // Selected wins over hovered. A row that is neither gets a transparent fill, which leaves the
    // default background as it is.
    g.setColour (selected ? Colours::ChordSetSelectedBackground : hovered ? Colours::ChordSetHoveredBackground : juce::Colours::transparentBlack);
    g.fillRect (inner);
    g.setColour (Colours::ChordSetLightStroke);
    g.fillRect (x, y, w, 1.0f);
    // The light line stays one pixel clear of the right edge: in a column 200 wide it is drawn at
    // x = 198, which leaves 199 for the dark edge of the menu columns.
    g.fillRect (x + w - 2.0f, y, 1.0f, h);
    g.setColour (Colours::ChordSetDarkStroke);
    g.fillRect (x, y + h - 1.0f, w, 1.0f);

    g.setColour (selected ? Colours::LabelActive : Colours::LabelDefault);
    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));
    g.drawText (text, juce::Rectangle<float> (x + 20.0f, y, juce::jmax (w - 20.0f, 0.0f), h), juce::Justification::centredLeft, true);
}
} // namespace

//==============================================================================
Menu::MenuComponent (Plugin::PluginAudioProcessor& processorToUse, std::function<void (int)> rowSelected,
                     std::function<juce::StringArray()> entriesProvider)
    : onRowSelected (std::move (rowSelected)), provider (std::move (entriesProvider)), processor (processorToUse),
      arrow (juce::Drawable::createFromImageData (Assets::Images::arrow_right_select_svg, Assets::Images::arrow_right_select_svgSize))
{
    // The drawable is null when the image data can't be read; paint() then leaves the arrow out.
    if (arrow != nullptr)
        arrow->replaceColour (juce::Colours::white, Colours::LabelDefault);

    // A press or a mouse exit changes only the row index, and this setting brings the repaint that
    // shows it.
    setRepaintsOnMouseActivity (true);
}

void Menu::categoriesChanged()
{
    // The old indexes would point at other entries once the list is replaced.
    hoveredRow = selectedRow = -1;

    if (provider)
        entries = provider();

    // Called directly, since a new number of entries doesn't change the component's size and so
    // triggers no layout by itself.
    resized();
}

void Menu::paint (juce::Graphics& g)
{
    g.setColour (Colours::ChordSetDarkStroke);
    g.fillRect (getWidth() - 1, 0, 1, getHeight());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto index = static_cast<int> (i);
        paintRow (g, rows[i], entries[index], index == selectedRow, index == hoveredRow);

        // The arrow is 11 pixels high in a 44 pixel row, so 17 above and 16 below put it close to
        // the middle.
        if (index == selectedRow && arrow != nullptr)
            arrow->drawWithin (g, { rows[i].getRight() - 30.0f, rows[i].getY() + 17.0f, 6.0f, 11.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

void Menu::resized()
{
    rows = layOutRows (static_cast<size_t> (entries.size()), getWidth());
}

bool Menu::hitTest (int x, int y)
{
    return hoverRow (*this, rows, hoveredRow, x, y);
}

void Menu::mouseDown (const juce::MouseEvent& event)
{
    pressRow (rows, selectedRow, onRowSelected, event.position);
}

void Menu::mouseExit (const juce::MouseEvent&)
{
    // Once the mouse has left, no hit test may follow to clear the hover, and the last row would
    // stay highlighted.
    hoveredRow = -1;
}

//==============================================================================
EntriesColumn::EntriesComponent (Plugin::PluginAudioProcessor& processorToUse, std::function<void (int)> rowSelected,
                           std::function<EntriesColumn::Entries()> entriesProvider)
    : onRowSelected (std::move (rowSelected)), provider (std::move (entriesProvider)), processor (processorToUse)
{
    setRepaintsOnMouseActivity (true);
}

void EntriesColumn::entriesChanged()
{
    hoveredRow = selectedRow = -1;

    if (provider)
        entries = provider();

    // A deleted component leaves its parent by itself, so clearing the vector also takes the old
    // stars off the column.
    favouriteToggles.clear();

    for (const auto& chordSet : entries)
    {
        // Every entry gets a star, which keeps star i next to row i.
        auto star = std::make_unique<Components::LinkedFavouritesToggle> (Data::ChordSets::getNameFromChordSet (chordSet, k_stringSeparator),
                                                                          processor.getFavoritesChordSets());
        addAndMakeVisible (*star);
        favouriteToggles.push_back (std::move (star));
    }

    resized();
    repaint();
}

void EntriesColumn::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto index = static_cast<int> (i);
        // A null set still takes up its row, painted without text, so the later indexes don't
        // shift.
        paintRow (g, rows[i], entries[i] != nullptr ? entries[i]->name : juce::String(), index == selectedRow, index == hoveredRow);
    }
}

void EntriesColumn::resized()
{
    rows = layOutRows (entries.size(), getWidth());

    // The star leaves 12 pixels free at the right: in a column 300 wide it covers x from 244 to
    // 288.
    for (size_t i = 0; i < favouriteToggles.size(); ++i)
        favouriteToggles[i]->setBounds (getWidth() - 56, static_cast<int> (i) * BrowseComponent::ChordSetList::rowHeight, 44, 44);
}

bool EntriesColumn::hitTest (int x, int y)
{
    return hoverRow (*this, rows, hoveredRow, x, y);
}

void EntriesColumn::mouseDown (const juce::MouseEvent& event)
{
    pressRow (rows, selectedRow, onRowSelected, event.position);
}

void EntriesColumn::mouseExit (const juce::MouseEvent&)
{
    hoveredRow = -1;
}
} // namespace Tonvia::UI::Layout
