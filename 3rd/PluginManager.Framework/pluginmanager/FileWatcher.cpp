/*
 * Compares the file's modification time on each timer tick with the one last seen and reports a
 * difference through the callback.
 */
#include "pluginmanager/FileWatcher.h"

namespace pluginmanager
{
FileWatcher::FileWatcher (const juce::File& fileToWatch, int intervalMilliseconds)
    : file (fileToWatch),
      lastModification (file.exists() ? file.getLastModificationTime() : juce::Time())
{
    startTimer (intervalMilliseconds);
}

FileWatcher::~FileWatcher()
{
    stopTimer();
}

void FileWatcher::timerCallback()
{
    if (! file.exists())
        return;

    // Any different time counts, an older one too, as when a backup is copied over the file.
    const auto modification = file.getLastModificationTime();
    if (modification == lastModification)
        return;

    lastModification = modification;
    if (callback)
        callback();
}
} // namespace pluginmanager
