#include "LockCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
using LockFunction = int (*) (pthread_mutex_t*);

// Plain counter: thread_local of a trivial type needs no allocation or lock of its own.
thread_local std::size_t threadLocks = 0;

std::atomic<LockFunction> realLock { nullptr };
} // namespace

// The C library's lock with a count in front; the lookup takes the loader's own internal lock,
// never this function.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    ++threadLocks;
    auto lock = realLock.load (std::memory_order_acquire);

    if (lock == nullptr)
    {
        lock = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        realLock.store (lock, std::memory_order_release);
    }

    return lock (mutex);
}

namespace Tonvia::Test
{
std::size_t getThreadLockCount() noexcept
{
    return threadLocks;
}

ScopedLockCounter::ScopedLockCounter() noexcept : start (threadLocks) {}

std::size_t ScopedLockCounter::getCount() const noexcept
{
    return threadLocks - start;
}
} // namespace Tonvia::Test
