/*
 * Mirrors the entry types of one list in the shared preferences tree into a set of keys, so that
 * lookups need not touch the tree or its lock. Edits go to the tree alone; the tree's child
 * callbacks then update the set and tell the listeners. A replaced tree sends no child callbacks,
 * so the redirect callback rebuilds the set from the new tree, posting itself to the message
 * thread when it arrives elsewhere.
 */
#include "Plugin/FavoritesManager.h"

#include <vector>

const juce::Identifier FavoritesManager::k_idData { "data" };

FavoritesManager::FavoritesManager (Tonvia::Preferences& preferencesToUse, const juce::Identifier& identifier)
    : preferences (preferencesToUse), listIdentifier (identifier)
{
    // The watcher thread copies weak references to this list: the master must exist before.
    const juce::WeakReference<FavoritesManager> self (this);

    // The watcher thread replaces the tree, and calls its listeners, under the store's lock.
    const juce::ScopedWriteLock scope (preferences.lock);
    preferences.tree.addListener (this);

    // Taken now: a store that saved before its first check never reloads, and the stars would stay blank.
    for (const auto& entry : preferences.tree.getOrCreateChildWithName (listIdentifier, nullptr))
        keys.insert (entry.getType().toString());
}

FavoritesManager::~FavoritesManager()
{
    {
        const juce::ScopedWriteLock scope (preferences.lock);
        preferences.tree.removeListener (this);
    }

    // Cleared at once, so that a reload still waiting in the message queue finds a null reference.
    masterReference.clear();
}

void FavoritesManager::addListener (FavoritesListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void FavoritesManager::removeListener (FavoritesListener* listener)
{
    listeners.remove (listener);
}

bool FavoritesManager::isFavorite (const juce::String& key) const
{
    return keys.find (key) != keys.end();
}

void FavoritesManager::setFavorite (const juce::String& key, const juce::var& data, bool shouldBeFavorite)
{
    if (key.isEmpty())
        return;

    const juce::ScopedWriteLock scope (preferences.lock);
    auto list = preferences.tree.getOrCreateChildWithName (listIdentifier, nullptr);
    // The key itself is the entry's type, which is how the callbacks and the reload get it back.
    const juce::Identifier type (key);

    // A key that is already stored keeps its entry and only takes the new data. No child is added
    // then, so nothing is announced.
    if (shouldBeFavorite)
        list.getOrCreateChildWithName (type, nullptr).setProperty (k_idData, data, nullptr);
    else if (const auto entry = list.getChildWithName (type); entry.isValid())
        list.removeChild (entry, nullptr);
}

void FavoritesManager::initFavorites()
{
    // Copied out first, so that the store's lock is not held while listeners run.
    std::vector<juce::String> stored;

    {
        const juce::ScopedWriteLock scope (preferences.lock);

        for (const auto& entry : preferences.tree.getOrCreateChildWithName (listIdentifier, nullptr))
            stored.push_back (entry.getType().toString());
    }

    std::vector<juce::String> previous;

    {
        const juce::ScopedWriteLock scope (lock);
        previous.assign (keys.begin(), keys.end());
        keys.clear();
    }

    // A key in both lists is announced twice. With B and C known and A and B stored, B and C are
    // told false, then A and B true.
    for (const auto& key : previous)
        announce (key, false);

    for (const auto& key : stored)
    {
        // Inserted before the announcement, so a listener that asks isFavorite gets the state it
        // was just told.
        keys.insert (key);
        announce (key, true);
    }
}

void FavoritesManager::announce (const juce::String& key, bool isFavorite)
{
    // The member-function form: GCC's optimiser misreads the lambda form's iterator as dangling.
    listeners.call (&FavoritesListener::favoriteChanged, key, isFavorite);
}

void FavoritesManager::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // The listener sits on the root, so changes to other lists and deeper children arrive here
    // too.
    if (! parent.hasType (listIdentifier))
        return;

    const auto key = child.getType().toString();
    keys.insert (key);
    announce (key, true);
}

void FavoritesManager::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (! parent.hasType (listIdentifier))
        return;

    const auto key = child.getType().toString();
    keys.erase (key);
    announce (key, false);
}

void FavoritesManager::valueTreeRedirected (juce::ValueTree&)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        initFavorites();
        return;
    }

    juce::MessageManager::callAsync ([list = juce::WeakReference<FavoritesManager> (this)]
                                     {
                                         if (auto* live = list.get())
                                             live->initFavorites();
                                     });
}
