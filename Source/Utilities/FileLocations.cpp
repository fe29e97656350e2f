/*
 * Works out each folder at the time of the call from a base that the system or the environment
 * names, and keeps no cached paths. The company and product levels are added in one helper, so the
 * user and shared trees have the same shape. Folders that are created on request pass through a
 * second helper.
 */
#include "Utilities/FileLocations.h"

namespace Tonvia::Utilities
{
namespace
{
    juce::File productFolderIn (const juce::File& parent)
    {
        return parent.getChildFile (FileLocations::companyFolderName).getChildFile (FileLocations::productFolderName);
    }

    juce::File createdWhenMissing (const juce::File& folder)
    {
        // Also creates missing parents, so the first request can make the company and product
        // folders too. A failure is ignored and the path returned anyway: callers can't take the
        // folder's existence for granted.
        if (! folder.isDirectory())
            (void) folder.createDirectory();

        return folder;
    }

   #if JUCE_LINUX || JUCE_BSD
    juce::File folderFromEnvironment (const char* variable, const juce::String& fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});
        // An unset or relative value takes the fallback, as a File needs an absolute path: "data"
        // gives ~/.local/share, "/srv/d" is used as it is. File expands the leading tilde.
        return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File (fallback);
    }
   #endif
} // namespace

juce::File FileLocations::getDataDirectory()
{
    return productFolderIn (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

juce::File FileLocations::getSharedDataDirectory()
{
   #if JUCE_LINUX || JUCE_BSD
    return productFolderIn (folderFromEnvironment ("XDG_DATA_HOME", "~/.local/share"));
   #else
    return productFolderIn (juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory));
   #endif
}

juce::File FileLocations::getPresetRootDirectory()
{
    return createdWhenMissing (getDataDirectory().getChildFile ("Presets"));
}

juce::File FileLocations::getUserChordSetsDirectory()
{
    return createdWhenMissing (getDataDirectory().getChildFile ("ChordSets"));
}

juce::File FileLocations::getDefaultUserChordSetsDirectory()
{
    return createdWhenMissing (getUserChordSetsDirectory().getChildFile ("Default"));
}

juce::File FileLocations::getImportedUserChordSetsDirectory()
{
    return createdWhenMissing (getUserChordSetsDirectory().getChildFile ("Imported"));
}

juce::File FileLocations::getSamplesDirectory()
{
    return getSharedDataDirectory().getChildFile ("Sounds");
}

juce::File FileLocations::getTemporaryDirectory()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}
} // namespace Tonvia::Utilities
