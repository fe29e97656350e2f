/*
 * Prepares the folder the plug-in scanner works in and reads back what a scan test needs.
 * Resetting wipes the folder and whatever probe was installed there, so a test resets first and
 * installs its probe afterwards.
 */
#include "Support/PluginScanSupport.h"

#include "pluginmanager/PluginScanner.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>

namespace Tonvia::Test
{
void resetPluginDataFolder()
{
    const auto folder = pluginmanager::PluginScanner::getDataFolder();
    folder.deleteRecursively();
    folder.createDirectory();
}

void installProbe (const juce::File& executable)
{
    // This overload throws when the copy fails; an earlier probe is replaced.
    std::filesystem::copy_file (executable.getFullPathName().toStdString(),
                                pluginmanager::PluginScanner::getFileProbeTool().getFullPathName().toStdString(),
                                std::filesystem::copy_options::overwrite_existing);
}

juce::File fileFromEnvironment (const char* variable)
{
    const char* value = std::getenv (variable);
    return value != nullptr ? juce::File (value) : juce::File();
}

juce::StringArray readLines (const juce::File& file)
{
    juce::StringArray lines;
    file.readLines (lines);
    // Lines of whitespace alone go too.
    lines.removeEmptyStrings();
    return lines;
}
} // namespace Tonvia::Test
