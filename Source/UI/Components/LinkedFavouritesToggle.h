#pragma once

#include "Plugin/FavoritesManager.h"
#include "UI/Components/FavouritesToggle.h"

namespace Tonvia::UI::Components
{
/** A favourite star bound to one key of one favourites list: a click stores or removes the key,
    and the star follows every change of that key from anywhere. */
class LinkedFavouritesToggle : public FavouritesToggle,
                               public FavoritesManager::FavoritesListener
{
public:
    /** Named after the key and showing whether it is a favourite. */
    LinkedFavouritesToggle (const juce::String& key, FavoritesManager& favourites);
    ~LinkedFavouritesToggle() override;

    /** Rebinds the star to another key (the component's name), silently: owners call it when the
        item they show changes. */
    void setName (const juce::String& key) override;

    /** Follows its own key; other keys are ignored. */
    void favoriteChanged (const juce::String& key, bool isFavorite) override;

private:
    FavoritesManager& favourites;
    juce::String key;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkedFavouritesToggle)
};
} // namespace Tonvia::UI::Components
