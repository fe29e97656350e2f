#pragma once

#include "Plugin/FavoritesManager.h"
#include "UI/Components/List.h"
#include "UI/Components/TextFavoriteListRow.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** A list of text rows whose final entries carry a favourite star of one favourites list, keyed
    by the entries' text. */
class TextFavoriteList : public List<TextFavoriteListRow>
{
public:
    TextFavoriteList (Tonvia::Plugin::PluginAudioProcessor& processor, FavoritesManager& favourites);

    /** While off, rows show their entries' secondary text. */
    bool showPrimaryText = true;

    /** The favourites list the stars belong to. */
    FavoritesManager& getFavourites() noexcept { return favourites; }

    /** A new row on this list. */
    TextFavoriteListRow* createNewListRow (const TextFavoriteListEntry& entry) override;

    /** The rows paint themselves. */
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

private:
    Tonvia::Plugin::PluginAudioProcessor& processor;
    FavoritesManager& favourites;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextFavoriteList)
};
} // namespace Tonvia::UI::Components
