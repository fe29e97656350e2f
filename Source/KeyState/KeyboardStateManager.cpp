#include "KeyState/KeyboardStateManager.h"

namespace Tonvia
{
void KeyboardStateManager::setKeyState (int key, KeyStateBitSet::State state, bool on) const noexcept
{
    if (isValidKey (key))
        keys[static_cast<size_t> (key)].set (state, on);
}

void KeyboardStateManager::setAllKeyState (KeyStateBitSet::State state, bool on) const noexcept
{
    for (auto& key : keys)
        key.set (state, on);
}

const KeyStateBitSet& KeyboardStateManager::getStateForKey (int key) const noexcept
{
    return isValidKey (key) ? keys[static_cast<size_t> (key)] : noKey;
}
} // namespace Tonvia
