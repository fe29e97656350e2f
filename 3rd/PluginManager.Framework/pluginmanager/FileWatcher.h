#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace pluginmanager
{
/** Polls one file on the message thread and calls back when its modification time changes.
    A missing file is not a change, so deleting the watched file never triggers the callback;
    a file that reappears with a new time does. */
class FileWatcher : public juce::Timer
{
public:
    /** Starts watching at once, remembering the file's current modification time (or the
        zero time when it is missing). */
    FileWatcher (const juce::File& file, int intervalMilliseconds);

    ~FileWatcher() override;

    /** Called on the message thread after a change; assigned by the owner. */
    std::function<void()> callback;

    /** Checks the file once; the timer calls it every interval. */
    void timerCallback() override;

private:
    juce::File file;
    juce::Time lastModification;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileWatcher)
};
} // namespace pluginmanager
