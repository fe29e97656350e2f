/*
 * Counts calls to the global operator new by replacing it with a malloc wrapper, with matching
 * deletes that free.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> allocationCount { 0 };
}

namespace Tonvia::Bench
{
std::size_t getAllocationCount() noexcept
{
    return allocationCount.load (std::memory_order_relaxed);
}
} // namespace Tonvia::Bench

void* operator new (std::size_t size)
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);

    // malloc (0) may return null, which would throw here, so zero becomes one byte.
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
