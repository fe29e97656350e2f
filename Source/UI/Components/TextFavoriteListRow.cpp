/*
 * Paints a text row and holds its favourite star only while the row is in view. The row object is
 * reused: setEntry swaps the entry, while visibilityUpdate builds or drops the contents.
 */
#include "UI/Components/TextFavoriteListRow.h"

#include "UI/Components/TextFavoriteList.h"
#include "UI/Components/TextList.h"

namespace Tonvia::UI::Components
{
TextFavoriteListRow::TextFavoriteListRow (TextFavoriteList& owner) : list (owner)
{
    TextList::copyRowColours (list, *this);
}

TextFavoriteListRow::~TextFavoriteListRow() = default;

void TextFavoriteListRow::setEntry (const TextFavoriteListEntry& newEntry)
{
    // The star stands for the key; a recycled row must not keep another entry's texts or payload.
    if (newEntry.text == entry.text && newEntry.isFinal == entry.isFinal)
    {
        entry = newEntry;
        repaint();
        return;
    }

    // Saved before removeContents clears the flag, so a row out of view gets no star here and
    // waits for visibilityUpdate.
    const auto hadContents = contentsCreated;
    removeContents();
    entry = newEntry;
    resized();

    if (hadContents)
        createContents();
}

void TextFavoriteListRow::visibilityUpdate (bool visible)
{
    if (visible && ! contentsCreated)
        createContents();
    else if (! visible && contentsCreated)
        removeContents();
}

void TextFavoriteListRow::createContents()
{
    if (entry.isFinal)
    {
        favouriteToggle = std::make_unique<LinkedFavouritesToggle> (entry.text, list.getFavourites());
        addAndMakeVisible (*favouriteToggle);
    }

    // Set for folder entries too, so that a later switch to a final entry still builds the star.
    contentsCreated = true;
    resized();
}

void TextFavoriteListRow::removeContents()
{
    favouriteToggle.reset();
    contentsCreated = false;
    resized();
}

void TextFavoriteListRow::resized()
{
    // The star ends 4 pixels short of the right edge: in a row 300 wide it spans 252 to 296.
    if (favouriteToggle != nullptr)
        favouriteToggle->setBounds (getWidth() - 48, 0, 44, 44);
}

void TextFavoriteListRow::paint (juce::Graphics& g)
{
    TextListRow::paintTextRow (g, *this, list.showPrimaryText ? entry.text : entry.secondaryText, selected, isHovered(), false);
}
} // namespace Tonvia::UI::Components
