#include "KeyState/KeyStateBitSet.h"

namespace Tonvia
{
void KeyStateBitSet::set (State state, bool on) noexcept
{
    if (! isValid (state))
        return;

    const auto mask = std::uint32_t { 1 } << static_cast<unsigned> (state);
    auto expected = bits.load (std::memory_order_relaxed);

    while (! bits.compare_exchange_weak (expected, on ? (expected | mask) : (expected & ~mask), std::memory_order_acq_rel,
                                         std::memory_order_relaxed))
    {
    }
}

bool KeyStateBitSet::test (State state) const noexcept
{
    return isValid (state) && (getBits() & (std::uint32_t { 1 } << static_cast<unsigned> (state))) != 0;
}
} // namespace Tonvia
