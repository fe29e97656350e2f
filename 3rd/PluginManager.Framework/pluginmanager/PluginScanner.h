#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace Tonvia::Utilities
{
class ScopedFileLock;
}

namespace pluginmanager
{
/** Finds the plug-ins of the hosted formats in their search paths and lists the types of
    every new plug-in file by running the probe program "Vintor" once per file, so that a
    plug-in that crashes or hangs while loading takes only the probe down. Keeps the bad
    list "plugins.ignore" and the log "plugins.log", and reads and writes the plug-in
    cache "plugins.cache". One scan runs at a time on the whole machine, whichever process
    or scanner starts it. A scan whose probe cannot be started ends as not completed and
    leaves the bad list as it was. */
class PluginScanner
{
public:
    /** The search-path slot of a format. */
    enum ePluginType : int
    {
        VST = 0,
        VST3 = 1,
        AudioUnit = 2,
        LV2 = 3
    };

    /** Which types a scan keeps. Any other value keeps nothing. */
    enum SearchType : int
    {
        AllPlugins = 0,
        EffectsOnly = 1,
        InstrumentsOnly = 2
    };

    /** Receives a scan's progress and result on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Progress (0 to 1) within one format, and the file or identifier handled next. */
        virtual void scanProgress (const juce::String& formatName, float progress, const juce::String& nextFile) = 0;

        /** The suitable plug-ins found; completed is false after an abort or when the scan
            could not run. */
        virtual void scanFinished (const juce::Array<juce::PluginDescription>& found, bool completed) = 0;
    };

    /** On the probe's command line, before the path of the answer file it is to write. */
    static constexpr const char* probeAnswerOption = "--answer";

    /** The probe's time-out for one file; four times as long for a "WaveShell". */
    static constexpr int defaultProbeTimeoutMilliseconds = 20000;

    /** Opens the log, writes its header lines and makes sure the bad list exists. The
        format manager is kept by reference and filled by its owner. Never fails: an
        unwritable data folder only makes every scan end at once. */
    PluginScanner (juce::AudioPluginFormatManager& formatManager,
                   SearchType searchType,
                   int probeTimeoutMilliseconds = defaultProbeTimeoutMilliseconds);

    /** Stops a running scan (killing a running probe) and waits for its thread. */
    virtual ~PluginScanner();

    /** Starts a scan on the scan thread. Files of the known plug-ins are not probed again
        and their descriptions are carried over; with clearBadList the bad list is
        forgotten first, otherwise its files are skipped. Returns false when this scanner,
        another scanner of this process or another process is already scanning. */
    bool scan (const juce::Array<juce::PluginDescription>& knownPlugins, bool clearBadList);

    /** The search path that a scan uses for the formats of this slot. Only between scans. */
    void setSearchPath (ePluginType type, const juce::FileSearchPath& path);

    /** The search path of a slot (empty when never set). */
    juce::FileSearchPath getSearchPath (ePluginType type) const;

    /** Gives a format a search-path slot; "VST", "VST3", "AudioUnit" and "LV2" have theirs
        from the start, formats of other names are passed over until given one. */
    void setFormatType (const juce::String& formatName, ePluginType type);

    /** Whether a scan of this scanner is running. */
    bool isScanning() const noexcept { return scanning; }

    /** Listeners hear of progress and results on the message thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Replaces the list with the cache's content; true when the file held a
        "cachedPlugins" root with at least one child. */
    static bool loadFromCache (juce::Array<juce::PluginDescription>& list);

    /** Replaces the cache with the list, through a temporary file, so that a reader never
        sees a half-written or empty cache; true on success. */
    static bool saveToCache (const juce::Array<juce::PluginDescription>& list);

    /** The identity under which a rejected file is recorded: format name, full stop, file. */
    static juce::String getBadPluginString (const juce::String& formatName, const juce::String& fileOrIdentifier);

    /** The shared files, all in the data folder: the cache "plugins.cache", the bad list
        "plugins.ignore", the log "plugins.log", the probe "Vintor" and the answer
        "probecon.con" of a probe that is not told another (the scanner gives each run its
        own). */
    static juce::File getFileCachedPlugins();
    static juce::File getFileBadPlugins();
    static juce::File getFileLog();
    static juce::File getFileProbeTool();
    static juce::File getProbeConnectionFile();

    /** The user application-data folder / "Tonvia Music" / "Tonvia 3". */
    static juce::File getDataFolder();

    /** Lists the types in one file by running the probe, and records the files it rejects. */
    class CustomScanner : public juce::KnownPluginList::CustomScanner
    {
    public:
        /** shouldStop is polled while a probe runs; a stopped probe is killed and its
            file is not recorded as bad. */
        CustomScanner (int probeTimeoutMilliseconds, std::function<bool()> shouldStop);

        /** Probes the file, unless it is one of our own plug-ins, which are recorded as bad
            without being probed, or the probe is unavailable, when nothing is recorded.
            Returns whether types were found. */
        bool findPluginTypesFor (juce::AudioPluginFormat& format,
                                 juce::OwnedArray<juce::PluginDescription>& result,
                                 const juce::String& fileOrIdentifier) override;

        /** Runs the probe once, with an answer file of this run alone, and appends the
            answer's types of this format; false when the probe did not answer in time, found
            nothing, or answered for another file. A probe that cannot be started (or exits
            with the shell's 126 or 127 without an answer) makes the probe unavailable. */
        bool loadPlugin (juce::AudioPluginFormat& format,
                         const juce::String& fileOrIdentifier,
                         juce::OwnedArray<juce::PluginDescription>& result,
                         int timeoutMilliseconds);

        /** The bad strings of the files rejected so far. */
        const juce::StringArray& getBadPlugins() const noexcept { return badPlugins; }

        /** Whether the probe could not be run: no file is probed or rejected from then on. */
        bool isProbeUnavailable() const noexcept { return probeUnavailable; }

    private:
        static bool isOwnPlugin (const juce::String& fileOrIdentifier);

        int probeTimeout;
        bool probeUnavailable = false;
        std::function<bool()> shouldStop;
        juce::StringArray badPlugins;
    };

private:
    class AsyncScanningThread : public juce::Thread
    {
    public:
        explicit AsyncScanningThread (juce::AudioPluginFormatManager& formatManager);

        void run() override;

        int searchType = AllPlugins;
        juce::WeakReference<PluginScanner> scanner;
        juce::Array<juce::PluginDescription> knownPlugins;
        bool clearBadList = false;
        std::map<ePluginType, juce::FileSearchPath> searchPaths;
        std::map<juce::String, ePluginType> formatTypes;

    private:
        void scanFormat (PluginScanner& owner, juce::AudioPluginFormat& format, const juce::FileSearchPath& path,
                         juce::KnownPluginList& list, const juce::StringArray& badSet, const CustomScanner& custom);
        void finish (PluginScanner& owner, const juce::Array<juce::PluginDescription>& result, bool completed);

        juce::AudioPluginFormatManager& formats;
    };

    void log (const juce::String& message);
    void postProgress (const juce::String& formatName, float progress, const juce::String& nextFile);
    void postFinished (const juce::Array<juce::PluginDescription>& found, bool completed);
    void endScan();
    bool shouldStop() const;

    AsyncScanningThread scanThread;
    std::map<ePluginType, juce::FileSearchPath> searchPaths;
    std::map<juce::String, ePluginType> formatTypes;
    bool badListUsable = false;
    juce::ListenerList<Listener> listeners;
    std::atomic<bool> scanning { false };
    std::unique_ptr<Tonvia::Utilities::ScopedFileLock> scanLock; // held from scan until the thread's end
    std::atomic<bool> abortRequested { false };
    juce::FileLogger logger;
    const SearchType searchType;
    const int probeTimeout;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginScanner)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginScanner)
};
} // namespace pluginmanager
