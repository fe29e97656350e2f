#pragma once

#include <juce_core/juce_core.h>

namespace pluginmanager
{
/** Starts a program as a process of its own: in a session of its own, with its standard
    input and outputs on /dev/null, and not a child of this process, so that nothing here
    kills it, waits for it or leaves it a zombie; it runs to its end whatever becomes of the
    object or the process that started it. Whether it still runs is seen through a pipe whose
    writing end only the program, and what it starts, holds. Message thread only. */
class DetachedProcess
{
public:
    DetachedProcess() = default;

    /** Stops watching; the program runs on. */
    ~DetachedProcess();

    /** Starts the executable with these arguments (the program name is added as argv[0]);
        false when it could not be started or the program started before still runs. */
    bool start (const juce::File& executable, const juce::StringArray& arguments);

    /** Whether the program started last, or anything it started, still runs. */
    bool isRunning();

private:
    void stopWatching();

    int watch = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetachedProcess)
};
} // namespace pluginmanager
