#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <set>
#include <vector>

namespace Tonvia
{
/** The keys 0 to 126 that have one state and those that lack it, as ascending lists rebuilt
    lazily: a change only marks the lists stale, and the next `getKeys` tests every key again
    under the write lock. A reader may therefore see the old list once after a change. */
class IKeyStateCache
{
public:
    /** The number of keys covered. */
    static constexpr int numKeys = 127;

    virtual ~IKeyStateCache() = default;

    /** Empties both lists; the next reader lists every key as lacking the state. */
    virtual void reset();

    /** Whether the key has the state; does not touch the lists. */
    virtual bool getState (int key) const = 0;

    /** Gives or takes the state; does not mark the lists stale. */
    virtual void setState (int key, bool on) = 0;

    /** Inverts the state; does not mark the lists stale. */
    virtual void toggleState (int key) = 0;

    /** The ascending keys with the state (true) or without it (false). */
    std::vector<int> getKeys (bool withState);

    /** Rebuilds both lists when they are stale. */
    void updateCacheIfNeeded();

    /** Whether the key has the state. */
    bool getKeyState (int key) const { return getState (key); }

    /** Gives or takes the state of one key and marks the lists stale. */
    void setKeyState (int key, bool on);

    /** Gives or takes the state of every listed key and marks the lists stale once; keys
        outside 0 to 126 are skipped. */
    void setKeyState (const std::vector<int>& keys, bool on);

    /** Gives or takes the state of every key and marks the lists stale. */
    void setAllKeyStates (bool on);

private:
    void markDirty() noexcept { dirty.store (true, std::memory_order_release); }

    std::set<int> keysWithState;
    std::set<int> keysWithoutState;
    std::atomic<bool> dirty { true };
    juce::ReadWriteLock lock;
};
} // namespace Tonvia
