#pragma once

#include <atomic>

namespace Tonvia::Utilities
{
/** A float that one thread may write while others read it, with no ordering beyond the value
    itself: readers see either the old or the new value. Unlike std::atomic it copies, so it can
    sit in value types that are copied freely. */
class RelaxedAtomicFloat
{
public:
    RelaxedAtomicFloat (float initialValue = 0.0f) noexcept : value (initialValue) {}

    RelaxedAtomicFloat (const RelaxedAtomicFloat& other) noexcept : value (other.load()) {}

    RelaxedAtomicFloat& operator= (const RelaxedAtomicFloat& other) noexcept
    {
        store (other.load());
        return *this;
    }

    RelaxedAtomicFloat& operator= (float newValue) noexcept
    {
        store (newValue);
        return *this;
    }

    operator float() const noexcept { return load(); }

    float load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (float newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<float> value;
};
} // namespace Tonvia::Utilities
