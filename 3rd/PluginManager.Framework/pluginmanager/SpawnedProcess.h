#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <sys/types.h>

namespace pluginmanager
{
/** A child process started from an argument array, without a shell and without pipes:
    each argument reaches the child's argv exactly as given (quotes, blanks and tabs
    included), and its standard output goes to /dev/null so that a chatty child never
    blocks. The child leads a process group of its own. It is killed, with every process of
    its group (helpers it started), only when it has not ended in time; a killed child is
    always reaped, so its process id is never reused while this object can signal it. */
class SpawnedProcess
{
public:
    /** How a wait ended. */
    enum class Ending
    {
        exited,   ///< the child ended by itself (exit or crash)
        timedOut, ///< the time ran out; the child's group was killed and the child reaped
        stopped   ///< the stop request was seen; the child's group was killed and the child reaped
    };

    SpawnedProcess() = default;

    /** Kills and reaps a child that is still running. */
    ~SpawnedProcess();

    /** Starts the executable with these arguments (the program name is added as argv[0]);
        returns false when it could not be started or a child is already running. */
    bool start (const juce::File& executable, const juce::StringArray& arguments);

    /** Waits for the child to end, for at most the time-out, checking the stop request
        every few milliseconds. Without a running child it returns exited at once. */
    Ending waitForExit (int timeoutMilliseconds, const std::function<bool()>& shouldStop = {});

    /** The exit status of a child that ended by itself: its exit code, or -1 when it was
        ended by a signal or has not ended. */
    int getExitCode() const noexcept { return exitCode; }

    /** Kills a running child and the rest of its process group, and reaps the child. */
    void kill();

    /** Whether the child still runs; one that has ended is reaped here, never killed. */
    bool isRunning();

private:
    bool reap (bool block);

    pid_t pid = -1;
    int exitCode = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpawnedProcess)
};
} // namespace pluginmanager
