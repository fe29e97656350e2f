#pragma once

#include "KeyState/KeyStateBitSet.h"

#include <array>

namespace Tonvia
{
/** The state bits of the on-screen keyboard's keys 0 to 126. Every operation is lock-free,
    so the audio thread lights the keys it plays while the views read them. */
class KeyboardStateManager
{
public:
    /** The number of keys that carry states. */
    static constexpr int numKeys = 127;

    KeyboardStateManager() = default;

    /** Sets or clears one state of one key; keys outside 0 to 126 and states outside 0 to 14
        are ignored. */
    void setKeyState (int key, KeyStateBitSet::State state, bool on) const noexcept;

    /** Sets or clears one state on every key; a state outside 0 to 14 is ignored. */
    void setAllKeyState (KeyStateBitSet::State state, bool on) const noexcept;

    /** The key's states; an empty set for a key outside 0 to 126. */
    const KeyStateBitSet& getStateForKey (int key) const noexcept;

private:
    static bool isValidKey (int key) noexcept { return key >= 0 && key < numKeys; }

    mutable std::array<KeyStateBitSet, numKeys> keys {};
    KeyStateBitSet noKey;
};
} // namespace Tonvia
