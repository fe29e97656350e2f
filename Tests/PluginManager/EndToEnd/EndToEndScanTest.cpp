/*
 * Runs the probe and scanner programs as child processes on real plug-in bundles and checks what
 * they leave behind. The processes share no memory with the tests: results travel through files in
 * the plug-in data folder, namely the probe's answer, the cache and the ignore list, so the
 * fixture resets that folder before each test. The last test follows the data furthest, from a
 * scanner run through the cache to a live PluginManager, whose instance then renders audio. The
 * programs and the project's own bundles are found through environment variables.
 */
#include "Support/FakePluginInstance.h"
#include "Support/PluginScanSupport.h"
#include "pluginmanager/PluginManager.h"
#include "pluginmanager/SpawnedProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
using pluginmanager::PluginManager;
using pluginmanager::PluginScanner;
using pluginmanager::SpawnedProcess;
using Tonvia::Test::fileFromEnvironment;

constexpr auto synthv1Uri = "http://synthv1.sourceforge.net/lv2";

void copyRecursively (const juce::File& source, const juce::File& target)
{
    // std::filesystem::copy doesn't create missing parent folders, so they are made first. The
    // source may be a bundle folder or a single module file; both go through the same call.
    std::filesystem::create_directories (target.getParentDirectory().getFullPathName().toStdString());
    std::filesystem::copy (source.getFullPathName().toStdString(), target.getFullPathName().toStdString(),
                           std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// A VST3 bundle around a module that misbehaves when it is loaded.
juce::File makeBundle (const juce::File& folder, const juce::String& name, const juce::File& module)
{
    // A module is looked up inside its bundle by the bundle's own name, so the file is renamed
    // while it is copied: "Crashing" gives Crashing.vst3/Contents/x86_64-linux/Crashing.so.
    const auto bundle = folder.getChildFile (name + ".vst3");
    copyRecursively (module, bundle.getChildFile ("Contents/x86_64-linux/" + name + ".so"));
    return bundle;
}

class ListCounter : public PluginManager::Listener
{
public:
    void availablePluginsChanged (juce::Array<juce::PluginDescription> plugins) override { lastSize = plugins.size(); }
    void scanStarted() override {}
    void scanStopped() override {}
    void scanProgressChanged (const juce::String&, float, const juce::String&) override {}
    // Stays at -1 until the first notification, so that waiting for 0 proves an empty list was
    // really announced.
    int lastSize = -1;
};

class EndToEndScanTest : public ::testing::Test
{
protected:
    EndToEndScanTest()
    {
        // The place where the probe is expected lies inside the data folder, so the reset has to
        // come before the installation.
        Tonvia::Test::resetPluginDataFolder();
        Tonvia::Test::installProbe (fileFromEnvironment ("TONVIA_VINTOR"));
    }
};

TEST_F (EndToEndScanTest, TheProbeListsOurInstrumentWithoutADisplay)
{
    // Done before the probe starts, so that a child inheriting this environment finds no X
    // display. The variable stays unset for the rest of this process.
    unsetenv ("DISPLAY");
    const auto bundle = fileFromEnvironment ("TONVIA_VST3_BUNDLE");

    SpawnedProcess probe;
    ASSERT_TRUE (probe.start (PluginScanner::getFileProbeTool(), { "VST3", bundle.getFullPathName().quoted() }));
    // The answer file is read only after the probe has ended by itself, as a probe that was still
    // running might not have finished writing it.
    ASSERT_EQ (probe.waitForExit (60000), SpawnedProcess::Ending::exited);

    const auto answer = juce::parseXML (PluginScanner::getProbeConnectionFile());
    ASSERT_NE (answer, nullptr);
    ASSERT_EQ (answer->getNumChildElements(), 1);

    juce::PluginDescription ours;
    ASSERT_TRUE (ours.loadFromXml (*answer->getChildElement (0)));
    EXPECT_EQ (ours.name, "Tonvia 3");
    EXPECT_EQ (ours.manufacturerName, "Tonvia Music");
    EXPECT_EQ (ours.pluginFormatName, "VST3");
    EXPECT_TRUE (ours.isInstrument);

    // Hosted, our instrument takes and sends MIDI.
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::String error;
    // From here the plug-in is loaded into the test process itself, using the description the
    // probe wrote. A null result comes with the reason in error.
    const auto instance = formats.createPluginInstance (ours, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
}

TEST_F (EndToEndScanTest, QuenbarKeepsToTheLv2FoldersGivenAndJudgesAScanByItsResult)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // An existing but empty folder leaves the VST3 search with nothing to find, so the cache can
    // be expected to hold the LV2 result alone. The spaces in both folder names also show that
    // arguments reach the scanner in one piece.
    const auto noVst3 = home.getChildFile ("no vst3");
    ASSERT_TRUE (noVst3.createDirectory());
    const auto lv2Folder = home.getChildFile ("lv2 plug-ins");
    copyRecursively (juce::File ("/usr/lib/lv2/eg-amp.lv2"), lv2Folder.getChildFile ("eg-amp.lv2"));

    // Runs the scanner with the two folders plus the extra arguments and returns its exit code.
    // The checks inside are EXPECT, since ASSERT returns without a value and can't be used in a
    // lambda that returns one.
    const auto quenbar = [&] (const juce::StringArray& more)
    {
        juce::StringArray arguments { "--vst3", noVst3.getFullPathName(), "--lv2", lv2Folder.getFullPathName(), "--timeout", "10000" };
        arguments.addArray (more);
        SpawnedProcess process;
        EXPECT_TRUE (process.start (fileFromEnvironment ("TONVIA_QUENBAR"), arguments));
        EXPECT_EQ (process.waitForExit (120000), SpawnedProcess::Ending::exited);
        return process.getExitCode();
    };

    EXPECT_EQ (quenbar ({}), 0);
    juce::Array<juce::PluginDescription> cached;
    ASSERT_TRUE (PluginScanner::loadFromCache (cached));
    // Exactly one entry, though the LV2 folder that eg-amp was copied from is one the next test's
    // scan finds more plug-ins in: the folders given replace the usual ones.
    ASSERT_EQ (cached.size(), 1);
    EXPECT_EQ (cached[0].fileOrIdentifier, "http://lv2plug.in/plugins/eg-amp");

    // Each rewrites the cache within a second of the one before.
    EXPECT_EQ (quenbar ({ "--new-only" }), 0);
    EXPECT_EQ (quenbar ({ "--new-only" }), 0);
    // With the plug-in already cached, the repeated runs must neither drop its entry nor add it a
    // second time.
    ASSERT_TRUE (PluginScanner::loadFromCache (cached));
    EXPECT_EQ (cached.size(), 1);
}

TEST_F (EndToEndScanTest, QuenbarScansInIsolationAndTheManagerPlaysTheResult)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto vst3Folder = home.getChildFile ("vst3 plug-ins");
    const auto ourVst3 = vst3Folder.getChildFile ("Tonvia 3.vst3");
    copyRecursively (fileFromEnvironment ("TONVIA_VST3_BUNDLE"), ourVst3);
    // The scanner below gets no --lv2 argument, so this copy is found through the LV2 folder in
    // the user's home, beside the system's own bundles.
    copyRecursively (fileFromEnvironment ("TONVIA_LV2_BUNDLE"), home.getChildFile (".lv2/Tonvia 3.lv2"));
    const auto crashing = makeBundle (vst3Folder, "Crashing", fileFromEnvironment ("TONVIA_CRASHING_MODULE"));
    const auto sleeping = makeBundle (vst3Folder, "Sleeping", fileFromEnvironment ("TONVIA_SLEEPING_MODULE"));

    auto host = Tonvia::Test::FakePluginInstance::makeHost (1, 1);
    PluginManager manager (*host);
    ListCounter listener;
    manager.addListener (&listener);
    // Reading the still empty cache before the scan gives a baseline of 0. A later change of the
    // listener's count can then only come from the cache the scanner process writes.
    manager.buildPluginList (false);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.lastSize == 0; }, Tonvia::Test::scanTimeoutMs));

    // Where "Rescan" looks for it.
    const auto installedQuenbar = PluginScanner::getDataFolder().getChildFile ("Quenbar");
    std::filesystem::copy_file (fileFromEnvironment ("TONVIA_QUENBAR").getFullPathName().toStdString(),
                                installedQuenbar.getFullPathName().toStdString());

    SpawnedProcess quenbar;
    // The sleeping module never finishes loading, so it is the 3000 passed as timeout that lets
    // the scan get past it. The whole run must still exit with 0, despite one crash and one hang.
    ASSERT_TRUE (quenbar.start (installedQuenbar,
                                { "--vst3", vst3Folder.getFullPathName(), "--timeout", "3000" }));
    ASSERT_EQ (quenbar.waitForExit (300000), SpawnedProcess::Ending::exited);
    EXPECT_EQ (quenbar.getExitCode(), 0);

    juce::Array<juce::PluginDescription> cached;
    ASSERT_TRUE (PluginScanner::loadFromCache (cached));
    juce::StringArray files;
    for (const auto& d : cached)
        files.add (d.fileOrIdentifier);
    EXPECT_TRUE (files.contains ("http://lv2plug.in/plugins/eg-amp"));
    EXPECT_TRUE (files.contains ("http://lv2plug.in/plugins/eg-sampler"));
    EXPECT_TRUE (files.contains (synthv1Uri));
    // The project's own instrument must stay out of the list in both formats, or it could be
    // loaded inside itself.
    for (const auto& d : cached)
        EXPECT_NE (d.name, "Tonvia 3") << d.fileOrIdentifier;

    // Entries are the format name, a dot and the identifier, which is the bundle path for VST3 and
    // the plug-in's URI for LV2.
    const auto ignored = Tonvia::Test::readLines (PluginScanner::getFileBadPlugins());
    EXPECT_TRUE (ignored.contains ("VST3." + ourVst3.getFullPathName())) << ignored.joinIntoString ("\n");
    EXPECT_TRUE (ignored.contains (juce::String ("LV2.") + PLUGINMANAGER_TEST_OWN_LV2_URI));
    EXPECT_TRUE (ignored.contains ("VST3." + crashing.getFullPathName()));
    EXPECT_TRUE (ignored.contains ("VST3." + sleeping.getFullPathName()));

    // The watcher polls every two seconds.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.lastSize == cached.size(); }, 10000));
    manager.removeListener (&listener);

    const auto synthv1 = manager.findDescriptionFromUniqueString (
        [&] { for (const auto& d : cached) if (d.fileOrIdentifier == synthv1Uri) return d.createIdentifierString(); return juce::String(); }());
    ASSERT_TRUE (synthv1.has_value());

    // Must come before createPluginInstance, which returns null while the manager has no sample
    // rate and block size.
    manager.prepareToPlay (48000.0, 512);
    auto instance = manager.createPluginInstance (*synthv1);
    ASSERT_NE (instance, nullptr);

    auto& plugin = *instance->plugin;
    // Input and output share one buffer, so it needs the larger of the two counts: 2 in and 4 out
    // would take 4 channels.
    juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    auto peak = 0.0f;

    // The note is sent once and held for 40 blocks of 512 samples, 20480 in all or about 0.43
    // seconds at 48 kHz, which leaves time for a slow attack.
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);

        // The buffer still holds the previous block's output, which the plug-in would otherwise
        // receive as its input.
        buffer.clear();
        plugin.processBlock (buffer, midi);
        peak = juce::jmax (peak, buffer.getMagnitude (0, buffer.getNumSamples()));
    }

    EXPECT_GT (peak, 0.001f);
}
} // namespace
