#pragma once

#include <cstddef>

namespace Tonvia::Test
{
/** The blocking mutex locks (`pthread_mutex_lock`, under every `std::mutex` and
    `juce::CriticalSection`) made so far on the calling thread; try-locks are not counted.
    Linking this library's counter replaces the function for the whole executable. */
std::size_t getThreadLockCount() noexcept;

/** Counts the blocking locks that the creating thread takes while it lives, for checking that
    real-time code never waits for another thread. */
class ScopedLockCounter
{
public:
    /** Starts counting on the calling thread. */
    ScopedLockCounter() noexcept;

    /** The blocking locks the creating thread took since construction (call it on that thread). */
    std::size_t getCount() const noexcept;

private:
    std::size_t start;
};
} // namespace Tonvia::Test
