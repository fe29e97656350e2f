#pragma once

#include "KeyState/IKeyStateCache.h"
#include "KeyState/KeyStateBitSet.h"

#include <array>

namespace Tonvia
{
/** The key lists of one state over the keyboard's 127 state words. */
class KeyStateCache : public IKeyStateCache
{
public:
    /** The words the cache reads and changes. */
    using Words = std::array<KeyStateBitSet, numKeys>;

    /** Covers `state` of the words. */
    KeyStateCache (KeyStateBitSet::State cachedState, Words& keyWords) noexcept : state (cachedState), words (keyWords) {}

    /** Clears the state on every key, then empties the lists as the base does. */
    void reset() override;

    bool getState (int key) const override { return words[static_cast<size_t> (key)].test (state); }
    void setState (int key, bool on) override { words[static_cast<size_t> (key)].set (state, on); }
    void toggleState (int key) override { words[static_cast<size_t> (key)].flip (state); }

private:
    const KeyStateBitSet::State state;
    Words& words;
};
} // namespace Tonvia
