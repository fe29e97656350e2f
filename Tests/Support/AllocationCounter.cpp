/*
 * Replaces the global operator new and delete so that allocations can be counted. Each form of new
 * ends in tryAllocate, which counts and takes memory from malloc or aligned_alloc; each form of
 * delete ends in deallocate, which counts and frees it. One atomic total covers allocations on all
 * threads, while two thread-local counters let ScopedAllocationCounter report what its own thread
 * did between two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Relaxed order is enough for this counter: only the number matters, and it guards no other data.
std::atomic<std::size_t> allocationCount { 0 };

// Plain counters: thread_local of a trivial type needs no allocation of its own.
thread_local std::size_t threadAllocations = 0;
// Counts on the thread that frees, which may not be the one that allocated, so the two thread
// counters need not balance.
thread_local std::size_t threadDeallocations = 0;

// Counts the attempt before asking for memory, so a failed one counts too. An alignment of 0 means
// no special alignment and takes the malloc branch.
void* tryAllocate (std::size_t size, std::size_t alignment) noexcept
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
    ++threadAllocations;

    // malloc may return null for 0 bytes, which would look like a failure, so one byte is
    // requested instead.
    const auto bytes = size == 0 ? 1 : size;
    // The size for aligned_alloc is rounded up to a multiple of the alignment: 100 bytes at 64
    // become (100 + 63) / 64 * 64 = 128.
    return alignment <= alignof (std::max_align_t)
               ? std::malloc (bytes)
               : std::aligned_alloc (alignment, (bytes + alignment - 1) / alignment * alignment);
}

void* allocate (std::size_t size, std::size_t alignment)
{
    if (auto* memory = tryAllocate (size, alignment))
        return memory;

    throw std::bad_alloc();
}

// Deleting null is not counted. free takes memory from both malloc and aligned_alloc, so callers
// need not say which one was used.
void deallocate (void* memory) noexcept
{
    if (memory == nullptr)
        return;

    ++threadDeallocations;
    std::free (memory);
}
} // namespace

namespace Tonvia::Test
{
std::size_t getAllocationCount() noexcept
{
    return allocationCount.load (std::memory_order_relaxed);
}

AllocationCounts getThreadAllocationCounts() noexcept
{
    return { threadAllocations, threadDeallocations };
}

ScopedAllocationCounter::ScopedAllocationCounter() noexcept : start (getThreadAllocationCounts()) {}

AllocationCounts ScopedAllocationCounter::getCounts() const noexcept
{
    const auto now = getThreadAllocationCounts();
    // With a start of 5 and 3 and current counts of 9 and 6, the result is 4 allocations and 3
    // deallocations.
    return { now.allocations - start.allocations, now.deallocations - start.deallocations };
}
} // namespace Tonvia::Test

void* operator new (std::size_t size) { return allocate (size, 0); }
void* operator new[] (std::size_t size) { return allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocate (size, static_cast<std::size_t> (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocate (size, static_cast<std::size_t> (alignment)); }

// The nothrow forms too (the standard library's stable sort uses them): left to the default,
// their memory would come from another allocator than the one that frees it here.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return tryAllocate (size, 0); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return tryAllocate (size, 0); }
// Calls tryAllocate and passes a null result on: the throw in allocate would end the program in a
// noexcept function.
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tryAllocate (size, static_cast<std::size_t> (alignment));
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tryAllocate (size, static_cast<std::size_t> (alignment));
}

void operator delete (void* memory) noexcept { deallocate (memory); }
void operator delete[] (void* memory) noexcept { deallocate (memory); }
// The sized and aligned forms drop their extra arguments, as free needs neither.
void operator delete (void* memory, std::size_t) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { deallocate (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { deallocate (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { deallocate (memory); }
// The nothrow deletes are called when a constructor throws inside a nothrow new expression.
void operator delete (void* memory, const std::nothrow_t&) noexcept { deallocate (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { deallocate (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { deallocate (memory); }
