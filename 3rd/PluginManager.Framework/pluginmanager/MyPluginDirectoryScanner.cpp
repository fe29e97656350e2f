/*
 * Collects the files or identifiers of one format when constructed, then hands them to the
 * known-plug-in list one call at a time. nextIndex counts what is left and so also marks the
 * position, one above the array index of the next entry. The destructor ends the scan for the
 * list.
 */
#include "pluginmanager/MyPluginDirectoryScanner.h"

#include "pluginmanager/Lv2Bundles.h"

namespace pluginmanager
{
MyPluginDirectoryScanner::MyPluginDirectoryScanner (juce::KnownPluginList& listToAddTo,
                                                    juce::AudioPluginFormat& formatToLookFor,
                                                    juce::FileSearchPath path,
                                                    bool recursive,
                                                    const juce::File&,
                                                    bool allowAsynchronousInstantiation)
    : list (listToAddTo),
      format (formatToLookFor),
      allowAsync (allowAsynchronousInstantiation)
{
    // Folders that lie inside another listed folder are dropped, so a recursive search does not
    // meet their files twice.
    path.removeRedundantPaths();
    filesOrIdentifiersToScan = format.searchPathsForPlugins (path, recursive, allowAsync);

    // The LV2 format answers with every plug-in it knows, not only those in the path.
    if (format.getName() == "LV2")
        filesOrIdentifiersToScan = Lv2Bundles::keepPluginsUnder (filesOrIdentifiersToScan, path);
    nextIndex = filesOrIdentifiersToScan.size();
}

MyPluginDirectoryScanner::~MyPluginDirectoryScanner()
{
    list.scanFinished();
}

bool MyPluginDirectoryScanner::scanNextFile (bool dontRescanIfAlreadyInList, juce::String& nameOfPluginBeingScanned)
{
    // With three entries the calls see index 3, 2 and 1, handle elements 2, 1 and 0, and return
    // true, true and false.
    const auto index = nextIndex--;

    if (index > 0)
    {
        const auto file = filesOrIdentifiersToScan[index - 1];

        // An entry that is empty, or up to date when rescans are not wanted, is used up without a
        // scan, and the caller's name string keeps its old value.
        if (file.isNotEmpty() && ! (dontRescanIfAlreadyInList && list.isListingUpToDate (file, format)))
        {
            nameOfPluginBeingScanned = format.getNameOfPluginFromIdentifier (file);
            currentFile = file;

            juce::OwnedArray<juce::PluginDescription> typesFound;
            list.scanAndAddFile (file, dontRescanIfAlreadyInList, typesFound, format);
        }
    }

    updateProgress (nextIndex);
    return index > 1;
}

bool MyPluginDirectoryScanner::skipNextFile()
{
    updateProgress (nextIndex);
    return --nextIndex > 0;
}

juce::String MyPluginDirectoryScanner::getNextFile() const
{
    // Loaded once, so that the check and the array access use the same value even if another
    // thread moves the index.
    const auto index = nextIndex.load();
    return index > 0 ? filesOrIdentifiersToScan[index - 1] : juce::String();
}

void MyPluginDirectoryScanner::updateProgress (int remaining)
{
    progress = 1.0f - static_cast<float> (remaining) / static_cast<float> (filesOrIdentifiersToScan.size());
}
} // namespace pluginmanager
