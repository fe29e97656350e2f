// Usage: Quenbar [--vst3 <folders>] [--lv2 <folders>] [--new-only] [--timeout <ms>]
// Scans the VST3 and LV2 folders (by default the formats' default folders; several folders
// are separated by ';') through the plug-in manager, which writes "plugins.cache" and
// "plugins.ignore". Exits 0 only when the scan completed and the cache was written.

#include "pluginmanager/PluginManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <optional>

namespace
{
// An empty optional means the option was not given, so scan() falls back to the format's default
// folders; a given path replaces those defaults instead of adding to them.
struct Options
{
    std::optional<juce::FileSearchPath> vst3;
    std::optional<juce::FileSearchPath> lv2;
    bool newOnly = false;
    int timeoutMilliseconds = pluginmanager::PluginScanner::defaultProbeTimeoutMilliseconds;
};

// Returns nullopt on the first argument it can't use, so main prints the usage and nothing is
// scanned. A repeated option overwrites its earlier value.
std::optional<Options> parseOptions (const juce::StringArray& args)
{
    Options options;

    for (int i = 0; i < args.size(); ++i)
    {
        // An option that needs a value but comes last fails its own test and drops through to the
        // final else, so a lone "--vst3" is rejected without reading past the end.
        const auto hasValue = i + 1 < args.size();

        if (args[i] == "--vst3" && hasValue)
            options.vst3 = juce::FileSearchPath (args[++i]);
        else if (args[i] == "--lv2" && hasValue)
            options.lv2 = juce::FileSearchPath (args[++i]);
        else if (args[i] == "--timeout" && hasValue && args[i + 1].containsOnly ("0123456789"))
            options.timeoutMilliseconds = args[++i].getIntValue();
        else if (args[i] == "--new-only")
            options.newOnly = true;
        else
            return std::nullopt;
    }

    return options;
}

class ScanReporter : public pluginmanager::PluginManager::Listener
{
public:
    void availablePluginsChanged (juce::Array<juce::PluginDescription>) override {}
    void scanStarted() override {}
    void scanStopped() override { stopped = true; }

    void scanProgressChanged (const juce::String& formatName, float progress, const juce::String& nextFile) override
    {
        // Progress is a fraction, so 0.42 prints as "42%".
        std::cerr << formatName << " " << juce::roundToInt (progress * 100.0f) << "% " << nextFile << std::endl;
    }

    // Ends the wait loop in scan(); it says only that scanning ended, not that it succeeded.
    bool stopped = false;
};

// Matches the name exactly and yields an empty path if no registered format has it.
juce::FileSearchPath defaultFolders (pluginmanager::PluginManager& manager, const juce::String& formatName)
{
    for (auto* format : manager.getFormatManager().getFormats())
        if (format->getName() == formatName)
            return format->getDefaultLocationsToSearch();

    return {};
}

int scan (const Options& options)
{
    // Declared before the manager that receives it, so it is destroyed after it.
    juce::AudioProcessorGraph host;
    pluginmanager::PluginManager manager (host, options.timeoutMilliseconds);

    // Only a completed scan with a result writes the cache, and the manager says whether that worked.
    auto cacheWriteFailed = false;
    auto cacheWritten = false;
    manager.onCacheWriteFailed = [&] (const juce::File& cache)
    {
        std::cerr << "Quenbar: could not write the plug-in cache " << cache.getFullPathName() << std::endl;
        cacheWriteFailed = true;
    };
    manager.onCacheWritten = [&] (const juce::File&) { cacheWritten = true; };

    manager.setSearchPath (pluginmanager::PluginScanner::VST3, options.vst3.value_or (defaultFolders (manager, "VST3")));
    manager.setSearchPath (pluginmanager::PluginScanner::LV2, options.lv2.value_or (defaultFolders (manager, "LV2")));

    ScanReporter reporter;
    manager.addListener (&reporter);

    if (options.newOnly)
    {
        manager.buildPluginList (false);
        manager.findNewPlugins();
    }
    else
    {
        manager.buildPluginList (true);
    }

    // Keeps messages dispatched while waiting, in slices of 100 ms, so the flag is checked again
    // between slices.
    while (! reporter.stopped)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    // The reporter is destroyed before the manager, which must not keep a pointer to it.
    manager.removeListener (&reporter);

    if (cacheWriteFailed)
        return 1;

    if (! cacheWritten)
    {
        std::cerr << "Quenbar: the scan was refused or aborted, or found nothing; the cache was not written" << std::endl;
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Sets up JUCE's message manager, which the loop in scan() needs, and must outlive every JUCE
    // object used below.
    juce::ScopedJuceInitialiser_GUI juce;

    const auto options = parseOptions (juce::StringArray (argv + 1, argc - 1));
    if (! options.has_value())
    {
        std::cerr << "usage: Quenbar [--vst3 <folders>] [--lv2 <folders>] [--new-only] [--timeout <ms>]" << std::endl;
        return 2;
    }

    return scan (*options);
}
