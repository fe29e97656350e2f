/*
 * Keeps the list of available plug-ins, filled from the cache file or a scan, and creates hosted
 * instances from it with buses matched to the host processor. Every new list goes through
 * setAvailablePlugins: buildPluginList passes it the cache's content, scanFinished the scan's
 * results, which it also saves. A change of the cache file makes the watcher load it again. The
 * list and the search paths each have a read-write lock, and news that does not come from the
 * scanner's callbacks is posted to the message thread.
 */
#include "pluginmanager/PluginManager.h"

namespace pluginmanager
{
namespace
{
// The default for onCacheWriteFailed. The box is asynchronous, so scanFinished goes on to tell its
// listeners without waiting for the user.
void showCacheWriteFailure (const juce::File& cacheFile)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "Error Writing to Plugin Cache",
                                            "Failed to write to plugin cache file located at: \n" + cacheFile.getFullPathName()
                                                + "\n\nCheck to ensure you have write permissions for the given file and folder.");
}
} // namespace

PluginManager::PluginManager (juce::AudioProcessor& host, int probeTimeoutMilliseconds)
    : onCacheWriteFailed (showCacheWriteFailure),
      hostProcessor (host),
      scanner (formatManager, PluginScanner::AllPlugins, probeTimeoutMilliseconds),
      cacheWatcher (PluginScanner::getFileCachedPlugins(), cacheWatchIntervalMilliseconds)
{
    formatManager.addDefaultFormats();
    scanner.addListener (this);
    // A cache written elsewhere, for example by another process, is picked up this way without a
    // scan.
    cacheWatcher.callback = [this] { buildPluginList (false); };
}

PluginManager::~PluginManager()
{
    scanner.removeListener (this);
    // Callbacks still waiting in the message queue find a null reference from here on and do
    // nothing.
    masterReference.clear();
    cacheWatcher.stopTimer();
}

void PluginManager::buildPluginList (bool rescan)
{
    JUCE_ASSERT_MESSAGE_THREAD

    juce::Array<juce::PluginDescription> cached;
    PluginScanner::loadFromCache (cached);
    setAvailablePlugins (cached);

    if (! rescan)
    {
        postListChanged();
        return;
    }

    // Posted before the scan is requested, so that a refusal, which is posted afterwards, reaches
    // the listeners second.
    post ([] (PluginManager& self) { self.listeners.call ([] (Listener& l) { l.scanStarted(); }); });

    if (! scanner.scan ({}, true))
        postScanRefused();
}

void PluginManager::findNewPlugins()
{
    post ([] (PluginManager& self) { self.listeners.call ([] (Listener& l) { l.scanStarted(); }); });

    bool started = false;
    {
        // The read lock keeps setAvailablePlugins from replacing the list while it is being handed
        // to the scanner.
        const juce::ScopedReadLock lock (listLock);
        started = scanner.scan (availablePlugins, false);
    }

    if (! started)
        postScanRefused();
}

void PluginManager::setSearchPath (PluginScanner::ePluginType type, const juce::FileSearchPath& path)
{
    const juce::ScopedWriteLock lock (searchPathLock);
    scanner.setSearchPath (type, path);
}

juce::FileSearchPath PluginManager::getSearchPath (PluginScanner::ePluginType type) const
{
    const juce::ScopedReadLock lock (searchPathLock);
    return scanner.getSearchPath (type);
}

// Returns a copy, which the caller can use without the lock while the list is replaced.
juce::Array<juce::PluginDescription> PluginManager::getAvailablePlugins() const
{
    const juce::ScopedReadLock lock (listLock);
    return availablePlugins;
}

std::optional<juce::PluginDescription> PluginManager::findDescriptionFromUniqueString (const juce::String& identifier) const
{
    const juce::ScopedReadLock lock (listLock);

    // Entry i of the endings belongs to plug-in i of the list. Either its current or its
    // deprecated id may match, and the first plug-in that does is returned.
    for (size_t i = 0; i < identifierEndings.size(); ++i)
        if (identifier.endsWithIgnoreCase (identifierEndings[i].ofUniqueId)
            || identifier.endsWithIgnoreCase (identifierEndings[i].ofDeprecatedUid))
            return availablePlugins.getReference (static_cast<int> (i));

    return std::nullopt;
}

std::unique_ptr<PluginInstance> PluginManager::createPluginInstance (const juce::PluginDescription& description)
{
    const auto rate = static_cast<double> (sampleRate.load());
    const auto size = blockSize.load();

    // A block size below one sample ends the call before any plug-in is loaded.
    if (size < 1)
        return nullptr;

    // Holds a copy, so the lock can be released before the plug-in is loaded, which may take long.
    std::optional<juce::PluginDescription> found;
    {
        const juce::ScopedReadLock lock (listLock);

        // Unique ids can collide across files: the description itself wins over the first
        // one that merely shares its id.
        for (const auto& candidate : availablePlugins)
            if (candidate.uniqueId == description.uniqueId && candidate.pluginFormatName == description.pluginFormatName
                && candidate.fileOrIdentifier == description.fileOrIdentifier)
                found = candidate;

        // Has an effect only when no exact match was found, and then takes the first plug-in with
        // the id. A description saved before its file was moved is still resolved this way.
        for (const auto& candidate : availablePlugins)
            if (! found.has_value() && candidate.uniqueId == description.uniqueId)
                found = candidate;
    }

    if (! found.has_value())
        return nullptr;

    auto instance = std::make_unique<PluginInstance>();
    juce::String error;
    instance->plugin = formatManager.createPluginInstance (*found, rate, size, error);

    if (instance->plugin == nullptr)
        return nullptr;

    auto& plugin = *instance->plugin;
    instance->hasBypass = plugin.getBypassParameter() != nullptr;
    // Bus changes belong to the unprepared state, so resources are released first and
    // prepareToPlay comes after the final layout.
    plugin.releaseResources();
    fitBusCount (plugin, true);
    fitBusCount (plugin, false);
    ensureHostBusCompatibility (plugin);
    plugin.prepareToPlay (rate, size);
    return instance;
}

void PluginManager::fitBusCount (juce::AudioProcessor& hosted, bool isInput)
{
    // At most one of the loops runs: with two host buses and five on the plug-in the difference is
    // -3, so three removals are requested and no additions.
    const auto difference = hostProcessor.getBusCount (isInput) - hosted.getBusCount (isInput);

    for (int i = 0; i < difference; ++i)
        hosted.addBus (isInput);

    for (int i = 0; i < -difference; ++i)
        hosted.removeBus (isInput);
}

void PluginManager::ensureHostBusCompatibility (juce::AudioProcessor& hosted)
{
    const auto hostLayout = hostProcessor.getBusesLayout();

    if (hosted.checkBusesLayoutSupported (hostLayout))
    {
        hosted.setBusesLayout (hostLayout);
        return;
    }

    // When the host's layout is not supported, one input and one output bus are requested, both
    // with the channels of the host's first output bus. A stereo host with a side-chain thus asks
    // for plain stereo in and out.
    const auto channels = hostProcessor.getChannelLayoutOfBus (false, 0);
    juce::AudioProcessor::BusesLayout fallback;
    fallback.inputBuses.add (channels);
    fallback.outputBuses.add (channels);
    hosted.setBusesLayout (fallback);
}

void PluginManager::prepareToPlay (double rate, int size)
{
    // Only stores the values for instances created later; existing ones are not prepared again
    // here.
    sampleRate = static_cast<float> (rate);
    blockSize = size;
}

void PluginManager::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void PluginManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

juce::var PluginManager::pluginDescToVar (const juce::PluginDescription& d, bool flag, int number, const juce::String& text)
{
    // The order is fixed: the description's fields take positions 0 (name) to 7 (unique id), and
    // the three extra values follow at 8 to 10.
    return juce::Array<juce::var> { d.name, d.descriptiveName, d.pluginFormatName, d.category, d.manufacturerName,
                                    d.version, d.fileOrIdentifier, d.uniqueId, flag, number, text };
}

void PluginManager::scanProgress (const juce::String& formatName, float progress, const juce::String& nextFile)
{
    listeners.call ([&] (Listener& l) { l.scanProgressChanged (formatName, progress, nextFile); });
}

void PluginManager::scanFinished (const juce::Array<juce::PluginDescription>& found, bool completed)
{
    // Held until the method returns, so a setSearchPath call on another thread waits until the
    // results are stored and announced.
    const juce::ScopedReadLock pathLock (searchPathLock);

    // A completed scan that found nothing is treated like a cancelled one, so it does not
    // overwrite the cache with an empty list.
    if (completed && ! found.isEmpty())
    {
        // Replaced before any listener is called, so that one asking for the list already gets the
        // new one.
        setAvailablePlugins (found);
        const auto written = PluginScanner::saveToCache (found);

        if (! written && onCacheWriteFailed)
            onCacheWriteFailed (PluginScanner::getFileCachedPlugins());

        if (written && onCacheWritten)
            onCacheWritten (PluginScanner::getFileCachedPlugins());

        listeners.call ([] (Listener& l) { l.scanStopped(); });
        notifyListChanged (getAvailablePlugins());
        return;
    }

    listeners.call ([] (Listener& l) { l.scanStopped(); });
    // Listeners first receive an empty list; buildPluginList then reloads the cache and posts a
    // second change with its content.
    notifyListChanged ({});
    buildPluginList (false);
}

void PluginManager::setAvailablePlugins (const juce::Array<juce::PluginDescription>& plugins)
{
    // As juce::PluginDescription::matchesIdentifierString: "-", the file's hash, "-", the id.
    const auto ending = [] (const juce::PluginDescription& d, int uid)
    {
        // With a file hash of 0x1a2b and an id of 0xff the ending is "-1a2b-ff".
        return "-" + juce::String::toHexString (d.fileOrIdentifier.hashCode()) + "-" + juce::String::toHexString (uid);
    };

    // Built before the lock is taken, so that readers wait only while the list is copied.
    std::vector<IdentifierEndings> endings;
    endings.reserve (static_cast<size_t> (plugins.size()));
    for (const auto& d : plugins)
        endings.push_back ({ ending (d, d.uniqueId), ending (d, d.deprecatedUid) });

    // List and endings change under one lock, because findDescriptionFromUniqueString uses an
    // index from one in the other.
    const juce::ScopedWriteLock lock (listLock);
    availablePlugins = plugins;
    identifierEndings = std::move (endings);
}

void PluginManager::post (std::function<void (PluginManager&)> callback)
{
    // The weak reference lets a message outlive the manager: if it has been destroyed by then, the
    // callback is skipped.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<PluginManager> (this), callback = std::move (callback)]
    {
        if (auto* self = weak.get())
            callback (*self);
    });
}

void PluginManager::postListChanged()
{
    // The list is read when the message is delivered, so listeners get the state of that moment,
    // not of the posting.
    post ([] (PluginManager& self) { self.notifyListChanged (self.getAvailablePlugins()); });
}

void PluginManager::postScanRefused()
{
    // Both calls share one message, so no other message comes between the stop and the list.
    post ([] (PluginManager& self)
    {
        self.listeners.call ([] (Listener& l) { l.scanStopped(); });
        self.notifyListChanged (self.getAvailablePlugins());
    });
}

void PluginManager::notifyListChanged (const juce::Array<juce::PluginDescription>& plugins)
{
    listeners.call ([&] (Listener& l) { l.availablePluginsChanged (plugins); });
}
} // namespace pluginmanager
