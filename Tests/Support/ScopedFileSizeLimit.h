#pragma once

#include <csignal>
#include <sys/resource.h>

namespace Tonvia::Test
{
/** Limits the size of the files this process writes, as a full disk would stop them (the
    super-user passes every permission check but not this limit), and restores the old limit at
    the end of the scope. The signal that a write past the limit raises is ignored meanwhile,
    so the write fails with EFBIG instead of ending the test. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        auto limited = saved;
        limited.rlim_cur = bytes;
        active = setrlimit (RLIMIT_FSIZE, &limited) == 0;
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    /** Whether the limit is in force. */
    bool isActive() const noexcept { return active; }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved {};
    bool active = false;
    void (*previousHandler) (int) = SIG_DFL;
};
} // namespace Tonvia::Test
