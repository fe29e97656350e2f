/*
 * Runs one child process at a time through posix_spawn and ends it on request, on time-out or on
 * destruction. The pid field carries the state: positive from a successful start() until reap()
 * collects the child, -1 otherwise. waitForExit(), kill() and isRunning() learn of the child's end
 * through reap(), which also stores the exit code.
 */
#include "pluginmanager/SpawnedProcess.h"

#include "pluginmanager/ArgumentVector.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pluginmanager
{
namespace
{
constexpr int pollIntervalMilliseconds = 5;
}

SpawnedProcess::~SpawnedProcess()
{
    kill();
}

bool SpawnedProcess::start (const juce::File& executable, const juce::StringArray& arguments)
{
    if (pid > 0)
        return false;

    ArgumentVector argv (executable, arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    // A group of its own, led by the child, so that a kill reaches whatever it started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid the group id, which lets kill() address the group as -pid.
    posix_spawnattr_setpgroup (&attributes, 0);

    pid_t child = -1;
    const auto result = posix_spawn (&child, argv.getPath(), &actions, &attributes, argv.get(), environ);
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);

    if (result != 0)
        return false;

    pid = child;
    exitCode = -1;
    return true;
}

SpawnedProcess::Ending SpawnedProcess::waitForExit (int timeoutMilliseconds, const std::function<bool()>& shouldStop)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    while (pid > 0)
    {
        // Tested before the stop request and the deadline, so a child that has ended counts as
        // exited even when the time is up.
        if (reap (false))
            return Ending::exited;

        if (shouldStop && shouldStop())
        {
            kill();
            return Ending::stopped;
        }

        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
        {
            kill();
            return Ending::timedOut;
        }

        juce::Thread::sleep (pollIntervalMilliseconds);
    }

    return Ending::exited;
}

void SpawnedProcess::kill()
{
    if (pid <= 0)
        return;

    // The child is not reaped yet, so its id still names its group and no other process.
    ::kill (-pid, SIGKILL);
    reap (true);
}

bool SpawnedProcess::isRunning()
{
    return pid > 0 && ! reap (false);
}

bool SpawnedProcess::reap (bool block)
{
    int status = 0;
    pid_t result;

    do
        result = waitpid (pid, &status, block ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);

    // With WNOHANG, 0 means the child still runs. An error such as ECHILD goes on below: the exit
    // code becomes -1 and start() is possible again.
    if (result == 0)
        return false;

    exitCode = (result == pid && WIFEXITED (status)) ? WEXITSTATUS (status) : -1;
    pid = -1;
    return true;
}
} // namespace pluginmanager
