/*
 * Clears the bits before the lists go stale, so a later rebuild finds them cleared.
 */
#include "KeyState/KeyStateCache.h"

namespace Tonvia
{
void KeyStateCache::reset()
{
    for (auto& word : words)
        word.reset (state);

    IKeyStateCache::reset();
}
} // namespace Tonvia
