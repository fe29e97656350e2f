/*
 * Fills the plug-in cache by running the scanner as a separate process on a freshly reset data
 * folder.
 */
#include "Support/Lv2CacheFixture.h"

#include "Support/PluginScanSupport.h"
#include "pluginmanager/SpawnedProcess.h"

namespace Tonvia::Test
{
bool writeLv2CacheWithScanner (const juce::File& lv2Folder)
{
    // The reset comes first, since emptying the folder later would delete the probe.
    resetPluginDataFolder();
    installProbe (fileFromEnvironment ("TONVIA_VINTOR"));

    // Stands in for the VST3 folder, so that only LV2 plug-ins are scanned.
    const auto noVst3 = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("no vst3");
    noVst3.createDirectory();

    pluginmanager::SpawnedProcess scanner;
    if (! scanner.start (fileFromEnvironment ("TONVIA_QUENBAR"),
                         { "--vst3", noVst3.getFullPathName(), "--lv2", lv2Folder.getFullPathName(), "--timeout", "20000" }))
        return false;

    // A normal exit with a non-zero code also counts as failure.
    return scanner.waitForExit (240000) == pluginmanager::SpawnedProcess::Ending::exited && scanner.getExitCode() == 0;
}
} // namespace Tonvia::Test
