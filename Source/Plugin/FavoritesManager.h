#pragma once

#include "Plugin/Preferences.h"

#include <unordered_set>

/** One list of favourite keys, kept as a child of the preferences root so that every instance on
    the machine shares it. Listeners hear of every key that becomes or stops being a favourite, also
    when another instance rewrote the file. Message thread only, except that the store may replace
    its tree on its watcher thread, which posts a reload here. */
class FavoritesManager : private juce::ValueTree::Listener
{
public:
    /** Told of a key that became (true) or stopped being (false) a favourite; a state may repeat. */
    class FavoritesListener
    {
    public:
        virtual void favoriteChanged (const juce::String& key, bool isFavorite) = 0;

    protected:
        ~FavoritesListener() = default;
    };

    /** The property of an entry that holds the caller's data. */
    static const juce::Identifier k_idData;

    /** Listens to the store's tree, makes sure the list's child exists and takes its entries. */
    FavoritesManager (Tonvia::Preferences& preferences, const juce::Identifier& listIdentifier);
    ~FavoritesManager() override;

    /** Adds a listener unless it is null or already there; nothing is announced to it. */
    void addListener (FavoritesListener* listener);
    void removeListener (FavoritesListener* listener);

    bool isFavorite (const juce::String& key) const;

    /** Stores the key with its data (true) or removes it (false); the tree's change announces it.
        An empty key is ignored: it cannot be stored. */
    void setFavorite (const juce::String& key, const juce::var& data, bool shouldBeFavorite);

    /** Reloads from the store's tree: every known key is announced as removed, then every stored
        key as added. */
    void initFavorites();

private:
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    void announce (const juce::String& key, bool isFavorite);

    Tonvia::Preferences& preferences;
    const juce::Identifier listIdentifier;
    juce::ReadWriteLock lock;
    std::unordered_set<juce::String> keys;
    juce::ListenerList<FavoritesListener> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FavoritesManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoritesManager)
};
