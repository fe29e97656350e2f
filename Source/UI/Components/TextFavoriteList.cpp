/*
 * Gives the list the same row colours and height as the plain text list, and builds rows that read
 * their colours, favourites and text choice from it.
 */
#include "UI/Components/TextFavoriteList.h"

#include "UI/Components/TextList.h"

namespace Tonvia::UI::Components
{
TextFavoriteList::TextFavoriteList (Tonvia::Plugin::PluginAudioProcessor& processorToUse, FavoritesManager& favouritesToUse)
    : processor (processorToUse), favourites (favouritesToUse)
{
    TextList::setRowLook (*this, listBox);
}

TextFavoriteListRow* TextFavoriteList::createNewListRow (const TextFavoriteListEntry&)
{
    return new TextFavoriteListRow (*this);
}
} // namespace Tonvia::UI::Components
