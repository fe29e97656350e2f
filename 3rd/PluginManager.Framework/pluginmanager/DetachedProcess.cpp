#include "pluginmanager/DetachedProcess.h"

#include "pluginmanager/ArgumentVector.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pluginmanager
{
namespace
{
// Between fork and exec only async-signal-safe calls: the other threads' locks are copied held.
[[noreturn]] void failed (int reportEnd)
{
    const auto error = errno;
    (void) write (reportEnd, &error, sizeof (error));
    _exit (127);
}

[[noreturn]] void runDetached (const char* path, char* const* argv, int watchEnd, int reportEnd)
{
    setsid();

    if (const auto grandchild = fork(); grandchild < 0)
        failed (reportEnd);
    else if (grandchild > 0)
        _exit (0); // the grandchild is handed to init, which reaps it

    const auto nowhere = open ("/dev/null", O_RDWR);
    for (const auto standard : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO })
        dup2 (nowhere, standard);

    fcntl (watchEnd, F_SETFD, 0); // kept across exec, unlike the report pipe
    execve (path, argv, environ);
    failed (reportEnd);
}

bool readUntilClosed (int descriptor, int& error)
{
    ssize_t count;

    do
        count = read (descriptor, &error, sizeof (error));
    while (count < 0 && errno == EINTR);

    return count == 0;
}
} // namespace

DetachedProcess::~DetachedProcess()
{
    stopWatching();
}

bool DetachedProcess::start (const juce::File& executable, const juce::StringArray& arguments)
{
    if (isRunning())
        return false;

    stopWatching();

    ArgumentVector argv (executable, arguments);

    int watchPipe[2], reportPipe[2];

    if (pipe2 (watchPipe, O_CLOEXEC) != 0)
        return false;

    if (pipe2 (reportPipe, O_CLOEXEC) != 0)
    {
        close (watchPipe[0]);
        close (watchPipe[1]);
        return false;
    }

    const auto child = fork();

    if (child == 0)
        runDetached (argv.getPath(), argv.get(), watchPipe[1], reportPipe[1]);

    close (watchPipe[1]);
    close (reportPipe[1]);

    auto started = false;

    if (child > 0)
    {
        int status = 0;
        while (waitpid (child, &status, 0) < 0 && errno == EINTR)
        {
        }

        // The report pipe closes at the exec; an error code arrives instead when it failed.
        int error = 0;
        started = readUntilClosed (reportPipe[0], error) && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    close (reportPipe[0]);

    if (started)
        watch = watchPipe[0];
    else
        close (watchPipe[0]);

    return started;
}

bool DetachedProcess::isRunning()
{
    if (watch < 0)
        return false;

    pollfd entry { watch, POLLIN, 0 };

    // Nothing is ever written: readable means every writing end has closed.
    if (poll (&entry, 1, 0) == 0)
        return true;

    stopWatching();
    return false;
}

void DetachedProcess::stopWatching()
{
    if (watch >= 0)
        close (watch);

    watch = -1;
}
} // namespace pluginmanager
