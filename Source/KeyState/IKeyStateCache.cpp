/*
 * Keeps two key lists as a lazy copy of states stored elsewhere. Writers change the state first
 * and raise the flag afterwards, so a rebuild that the flag triggers sees the change. Readers go
 * through getKeys, which rebuilds if needed and then copies a list under the read lock.
 */
#include "KeyState/IKeyStateCache.h"

namespace Tonvia
{
void IKeyStateCache::reset()
{
    // Emptied now, listed again by the next reader: every key lacks the state then.
    const juce::ScopedWriteLock scope (lock);
    keysWithState.clear();
    keysWithoutState.clear();
    markDirty();
}

std::vector<int> IKeyStateCache::getKeys (bool withState)
{
    updateCacheIfNeeded();
    const juce::ScopedReadLock scope (lock);
    const auto& keys = withState ? keysWithState : keysWithoutState;
    return { keys.begin(), keys.end() };
}

void IKeyStateCache::updateCacheIfNeeded()
{
    if (! dirty.load (std::memory_order_acquire))
        return;

    const juce::ScopedWriteLock scope (lock);

    // Tested again because another reader may have rebuilt while this one waited for the lock. The
    // flag falls before the scan, so a change made during the scan raises it again and isn't lost.
    if (! dirty.exchange (false, std::memory_order_acq_rel))
        return;

    keysWithState.clear();
    keysWithoutState.clear();

    for (int key = 0; key < numKeys; ++key)
        (getState (key) ? keysWithState : keysWithoutState).insert (key);
}

void IKeyStateCache::setKeyState (int key, bool on)
{
    setState (key, on);
    markDirty();
}

void IKeyStateCache::setKeyState (const std::vector<int>& keys, bool on)
{
    for (const auto key : keys)
        if (key >= 0 && key < numKeys)
            setState (key, on);

    markDirty();
}

void IKeyStateCache::setAllKeyStates (bool on)
{
    for (int key = 0; key < numKeys; ++key)
        setState (key, on);

    markDirty();
}
} // namespace Tonvia
