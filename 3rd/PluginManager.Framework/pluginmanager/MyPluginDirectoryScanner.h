#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace pluginmanager
{
/** Walks the plug-in files of one format in a search path, from the last to the first,
    handing each to a known-plug-in list (whose custom scanner probes it). Unlike the
    framework's directory scanner it keeps no crash-record file: the probe runs out of
    process. */
class MyPluginDirectoryScanner
{
public:
    /** Lists the files or identifiers of the format in the path; of LV2 plug-ins, only those
        whose bundles lie in the path. The crash-record file is ignored; plug-ins that need
        asynchronous instantiation are left out unless allowed. */
    MyPluginDirectoryScanner (juce::KnownPluginList& list,
                              juce::AudioPluginFormat& format,
                              juce::FileSearchPath path,
                              bool recursive,
                              const juce::File& crashRecordFile,
                              bool allowAsynchronousInstantiation);

    /** Tells the list that its scan has finished. */
    ~MyPluginDirectoryScanner();

    /** Hands the next file to the list and receives the plug-in's name; returns true while
        files remain after this one. */
    bool scanNextFile (bool dontRescanIfAlreadyInList, juce::String& nameOfPluginBeingScanned);

    /** Passes over the next file without handing it to the list; returns true while files
        remain. */
    bool skipNextFile();

    /** The file or identifier that the next call handles, empty when none is left. */
    juce::String getNextFile() const;

    /** The number of files not yet handled. */
    int getNextIndex() const noexcept { return nextIndex; }

    /** The fraction handled so far, from 0 to 1. */
    float getProgress() const noexcept { return progress; }

private:
    void updateProgress (int remaining);

    juce::KnownPluginList& list;
    juce::AudioPluginFormat& format;
    juce::StringArray filesOrIdentifiersToScan;
    std::atomic<int> nextIndex { 0 };
    juce::String currentFile;
    float progress = 0.0f;
    bool allowAsync = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyPluginDirectoryScanner)
};
} // namespace pluginmanager
