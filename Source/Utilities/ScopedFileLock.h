#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Utilities
{
/** An exclusive lock on a file of our own, shared by every process and every instance in one
    process: each lock opens the file anew, and locks of separate opens exclude each other.
    (The framework's inter-process lock does not exclude two holders in one process.) Waits at
    most the timeout; when the lock cannot be had by then the holder goes ahead without it. */
class ScopedFileLock
{
public:
    ScopedFileLock (const juce::File& lockFile, int timeoutMs);
    ~ScopedFileLock();

    /** Whether the lock was taken. */
    bool isLocked() const noexcept { return locked; }

private:
    int descriptor = -1;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
} // namespace Tonvia::Utilities
