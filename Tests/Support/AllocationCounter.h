#pragma once

#include <cstddef>

namespace Tonvia::Test
{
/** Counts of global operator new and operator delete calls. */
struct AllocationCounts
{
    std::size_t allocations = 0;
    std::size_t deallocations = 0;

    /** Allocations plus deallocations. */
    std::size_t total() const noexcept { return allocations + deallocations; }
};

/** Number of global operator new calls so far in this executable, on every thread
    (linking this library replaces operator new and delete). */
std::size_t getAllocationCount() noexcept;

/** The operator new and delete calls made so far on the calling thread. */
AllocationCounts getThreadAllocationCounts() noexcept;

/** Counts the allocations and deallocations that the creating thread makes while it lives,
    for checking that real-time code allocates and frees nothing. */
class ScopedAllocationCounter
{
public:
    /** Starts counting on the calling thread. */
    ScopedAllocationCounter() noexcept;

    /** What the creating thread allocated and freed since construction (call it on that thread). */
    AllocationCounts getCounts() const noexcept;

private:
    AllocationCounts start;
};
} // namespace Tonvia::Test
