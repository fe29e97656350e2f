#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Utilities
{
/** An exclusive lock on a file of our own, shared by every process and every instance in one
    process: each lock opens the file anew, and locks of separate opens exclude each other.
    (The framework's inter-process lock does not exclude two holders in one process.)

    The lock ends with its holder's process, so none is ever left behind. */
class ScopedFileLock
{
public:
    /** What a lock held by someone else does to the new one. */
    enum class Wait
    {
        never,    ///< the lock is not taken
        untilFree ///< waits in the kernel's queue: a waiter that polled could be passed over for
                  ///< seconds by a holder that locks again at once
    };

    ScopedFileLock (const juce::File& lockFile, Wait wait);
    ~ScopedFileLock();

    /** Whether the lock was taken. */
    bool isLocked() const noexcept { return locked; }

private:
    int descriptor = -1;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
} // namespace Tonvia::Utilities
