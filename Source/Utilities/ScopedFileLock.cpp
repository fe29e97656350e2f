/*
 * Holds an exclusive advisory flock on a file for the object's lifetime; a failed open or a
 * refused lock leaves isLocked() false.
 */
#include "Utilities/ScopedFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Tonvia::Utilities
{
ScopedFileLock::ScopedFileLock (const juce::File& lockFile, Wait wait)
{
    descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);

    if (descriptor < 0)
        return;

    const auto operation = wait == Wait::untilFree ? LOCK_EX : LOCK_EX | LOCK_NB;
    auto result = ::flock (descriptor, operation);

    // A signal can interrupt the blocking wait with EINTR, which is no refusal, so the call is
    // repeated.
    while (result != 0 && errno == EINTR)
        result = ::flock (descriptor, operation);

    locked = result == 0;
}

ScopedFileLock::~ScopedFileLock()
{
    if (descriptor < 0)
        return;

    if (locked)
        ::flock (descriptor, LOCK_UN);

    ::close (descriptor);
}
} // namespace Tonvia::Utilities
