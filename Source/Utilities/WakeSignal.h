#pragma once

#include <atomic>
#include <semaphore>

/** Wakes one sleeping worker from any thread, the audio thread included: no lock, no
    allocation. Wakes that arrive while the worker is busy leave exactly one wake pending, so
    the semaphore never counts past one. */
class WakeSignal
{
public:
    /** Wakes the worker, or makes its next wait return at once. */
    void wake() noexcept
    {
        if (! pending.exchange (true))
            semaphore.release();
    }

    /** Worker: sleeps until woken; work added before the wake is visible afterwards. */
    void wait()
    {
        semaphore.acquire();
        pending.store (false);
    }

private:
    std::binary_semaphore semaphore { 0 };
    std::atomic<bool> pending { false };
};
