/*
 * Copies the word by one atomic load and one atomic store.
 */
#include "KeyState/KeyStateBitSet.h"

namespace Tonvia
{
KeyStateBitSet& KeyStateBitSet::operator= (const KeyStateBitSet& other) noexcept
{
    if (this != &other)
        bits.store (other.getBits(), std::memory_order_release);

    return *this;
}

bool KeyStateBitSet::test (State state) const noexcept
{
    // The range check must come first, as shifting by a negative count is undefined.
    return isValid (state) && (getBits() & (std::uint32_t { 1 } << static_cast<unsigned> (state))) != 0;
}
} // namespace Tonvia
