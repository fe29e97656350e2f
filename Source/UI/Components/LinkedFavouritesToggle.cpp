/*
 * Keeps one star in step with a favourites list in both directions: a click writes the new toggle
 * state to the manager, and listener callbacks set the star without notification, so a change from
 * the list never runs the click handler.
 */
#include "UI/Components/LinkedFavouritesToggle.h"

namespace Tonvia::UI::Components
{
LinkedFavouritesToggle::LinkedFavouritesToggle (const juce::String& keyToShow, FavoritesManager& manager) : favourites (manager)
{
    // Sets the key before the listener is registered, so a callback has a key to compare with.
    setName (keyToShow);
    favourites.addListener (this);
    onClick = [this] { favourites.setFavorite (key, {}, getToggleState()); };
}

LinkedFavouritesToggle::~LinkedFavouritesToggle()
{
    favourites.removeListener (this);
}

void LinkedFavouritesToggle::setName (const juce::String& newKey)
{
    FavouritesToggle::setName (newKey);
    key = newKey;
    setToggleState (favourites.isFavorite (key), juce::dontSendNotification);
}

void LinkedFavouritesToggle::favoriteChanged (const juce::String& changedKey, bool isFavorite)
{
    if (changedKey == key)
        setToggleState (isFavorite, juce::dontSendNotification);
}
} // namespace Tonvia::UI::Components
