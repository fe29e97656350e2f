#pragma once

#include "pluginmanager/FileWatcher.h"
#include "pluginmanager/PluginInstance.h"
#include "pluginmanager/PluginScanner.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pluginmanager
{
/** The list of other makers' plug-ins that the host can load, read from "plugins.cache"
    and reloaded whenever that file changes, and the factory of hosted instances prepared
    at the host's rate and block size with the host's buses. It can also drive a scan,
    which a scanning application does; the plug-in itself only reads the cache. */
class PluginManager : public juce::AudioProcessorListener,
                      public PluginScanner::Listener
{
public:
    /** Hears of list changes and of scans, on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The available list changed; a copy, or an empty list when a scan ended without
            a new result. */
        virtual void availablePluginsChanged (juce::Array<juce::PluginDescription> plugins) = 0;

        /** A scan was requested. */
        virtual void scanStarted() = 0;

        /** A scan ended, or was refused; the list notification follows. */
        virtual void scanStopped() = 0;

        /** The scanner's progress within one format, and the file handled next. */
        virtual void scanProgressChanged (const juce::String& formatName, float progress, const juce::String& nextFile) = 0;
    };

    /** The interval at which the cache file is checked for changes. */
    static constexpr int cacheWatchIntervalMilliseconds = 2000;

    /** The host's bus layout is the model of every instance. Opens the scanner's log and
        bad list; never fails, also on a read-only data folder. The list stays empty until
        the first buildPluginList. */
    explicit PluginManager (juce::AudioProcessor& host,
                            int probeTimeoutMilliseconds = PluginScanner::defaultProbeTimeoutMilliseconds);

    /** Stops listening and posting, stops the watcher and a running scan. */
    ~PluginManager() override;

    /** Reloads the list from the cache now and notifies the listeners later; with rescan
        also starts a full rescan that forgets the bad list. Message thread. */
    void buildPluginList (bool rescan);

    /** Starts a scan that keeps the bad list and probes only files not in the list.
        Message thread. */
    void findNewPlugins();

    /** Replaces the scanner's search path for one slot. Any thread, never during a scan. */
    void setSearchPath (PluginScanner::ePluginType type, const juce::FileSearchPath& path);

    /** A copy of one slot's search path. Any thread. */
    juce::FileSearchPath getSearchPath (PluginScanner::ePluginType type) const;

    /** A copy of the available list, in cache order. Any thread. */
    juce::Array<juce::PluginDescription> getAvailablePlugins() const;

    /** The first available description that the framework's identifier test accepts.
        Any thread. */
    std::optional<juce::PluginDescription> findDescriptionFromUniqueString (const juce::String& identifier) const;

    /** A prepared instance of an available plug-in with the host's buses, or null before
        prepareToPlay, for a plug-in not in the list or one that cannot be created. The
        available description equal to the argument is used; failing that, the first with
        its unique id. Message thread. */
    std::unique_ptr<PluginInstance> createPluginInstance (const juce::PluginDescription& description);

    /** Gives the hosted processor the host's layout, or else one input and one output bus
        with the channels of the host's first output bus. */
    void ensureHostBusCompatibility (juce::AudioProcessor& hosted);

    /** The rate and block size of instances created from now on. Any thread. */
    void prepareToPlay (double sampleRate, int blockSize);

    /** A listener is added once; null is refused. Message thread. */
    void addListener (Listener* listener);

    /** Message thread. */
    void removeListener (Listener* listener);

    /** The formats instances are created with: the framework's defaults, and any a host
        program adds. */
    juce::AudioPluginFormatManager& getFormatManager() noexcept { return formatManager; }

    /** Told when a scan's result could not be written to the cache; by default it shows
        an asynchronous warning box. A console program reports elsewhere. */
    std::function<void (const juce::File& cacheFile)> onCacheWriteFailed;

    /** Told when a completed scan's result was written to the cache, the only way a scan
        changes it. */
    std::function<void (const juce::File& cacheFile)> onCacheWritten;

    /** Name, descriptive name, format, category, manufacturer, version, file, unique id,
        then the three extra values, as an array of eleven. */
    static juce::var pluginDescToVar (const juce::PluginDescription& description, bool flag, int number, const juce::String& text);

    /** Unused: the manager is never registered with a processor. */
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    /** Forwards the scanner's progress to every listener. */
    void scanProgress (const juce::String& formatName, float progress, const juce::String& nextFile) override;

    /** Takes and caches a completed, non-empty result; otherwise keeps the cache and
        reloads it. Either way the listeners hear scanStopped, then the list. */
    void scanFinished (const juce::Array<juce::PluginDescription>& found, bool completed) override;

private:
    void post (std::function<void (PluginManager&)> callback);
    void postListChanged();
    void postScanRefused();
    void notifyListChanged (const juce::Array<juce::PluginDescription>& plugins);
    void fitBusCount (juce::AudioProcessor& hosted, bool isInput);
    void setAvailablePlugins (const juce::Array<juce::PluginDescription>& plugins);

    // The endings by which the framework's identifier test recognises each available
    // plug-in, made once per list so that a look-up compares text without building any.
    struct IdentifierEndings
    {
        juce::String ofUniqueId, ofDeprecatedUid;
    };

    juce::AudioProcessor& hostProcessor;
    juce::AudioPluginFormatManager formatManager;
    PluginScanner scanner;
    juce::Array<juce::PluginDescription> availablePlugins;
    std::vector<IdentifierEndings> identifierEndings;
    juce::ListenerList<Listener> listeners;
    std::atomic<float> sampleRate { -1.0f };
    std::atomic<int> blockSize { -1 };
    juce::ReadWriteLock listLock;
    juce::ReadWriteLock searchPathLock;
    FileWatcher cacheWatcher;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginManager)
};
} // namespace pluginmanager
