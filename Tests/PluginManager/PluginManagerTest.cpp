/*
 * Tests PluginManager with a fake host and a fake plug-in format, so no real plug-in is loaded and
 * no scanner process is needed. Tests collect descriptions of fake plug-in files, save them as the
 * cache and let the manager read it, which is the way a finished scan reaches it too.
 * Notifications of a list read from the cache arrive through the message loop, so tests pump
 * messages before they look at the listener's events. Creating instances needs both a loaded list
 * and a call to prepareToPlay.
 */
#include "Support/FakePluginFormat.h"
#include "Support/FakePluginInstance.h"
#include "Support/PluginScanSupport.h"
#include "pluginmanager/PluginManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using pluginmanager::PluginManager;
using pluginmanager::PluginScanner;
using Tonvia::Test::FakePluginFormat;
using Tonvia::Test::FakePluginInstance;

// Keeps the notifications as text in the order they came, so a test can compare a whole sequence
// at once. Progress is left out of the record.
class RecordingListener : public PluginManager::Listener
{
public:
    void availablePluginsChanged (juce::Array<juce::PluginDescription> plugins) override
    {
        events.add ("list " + juce::String (plugins.size()));
    }
    void scanStarted() override { events.add ("started"); }
    void scanStopped() override { events.add ("stopped"); }
    void scanProgressChanged (const juce::String&, float, const juce::String&) override {}

    juce::StringArray events;
};

class PluginManagerTest : public ::testing::Test
{
protected:
    PluginManagerTest()
    {
        // The reset must come before the manager is made, because its constructor already writes
        // the log and the bad plug-in list into this folder.
        Tonvia::Test::resetPluginDataFolder();
        manager = std::make_unique<PluginManager> (*host);
        // The format manager takes ownership of the format, so nothing here deletes it.
        manager->getFormatManager().addFormat (new FakePluginFormat());
        manager->addListener (&listener);
    }

    // Members are destroyed in reverse order, so the listener goes before the manager and must be
    // taken off it first.
    ~PluginManagerTest() override { manager->removeListener (&listener); }

    // Writes a fake plug-in file and adds its first description to the cached member only. The
    // manager doesn't know it until loadCache() is called, so descriptions can still be changed in
    // between.
    juce::PluginDescription addFake (const juce::String& name, const juce::StringArray& behaviours)
    {
        const auto type = FakePluginFormat::describe (FakePluginFormat::write (folder, name, behaviours))[0];
        cached.add (type);
        return type;
    }

    void loadCache()
    {
        ASSERT_TRUE (PluginScanner::saveToCache (cached));
        // With false the manager just reads the cache, so the list is complete as soon as this
        // returns.
        manager->buildPluginList (false);
    }

    FakePluginInstance& hosted (pluginmanager::PluginInstance& instance)
    {
        // Casting to a reference throws when the instance isn't a fake, so a wrong type can't go
        // unnoticed.
        return dynamic_cast<FakePluginInstance&> (*instance.plugin);
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("fakes");
    juce::Array<juce::PluginDescription> cached;
    std::unique_ptr<FakePluginInstance> host = FakePluginInstance::makeHost (1, 1);
    std::unique_ptr<PluginManager> manager;
    RecordingListener listener;
};

TEST_F (PluginManagerTest, ConstructionWritesTheLogHeaderAndAnEmptyBadList)
{
    const auto log = Tonvia::Test::readLines (PluginScanner::getFileLog());
    EXPECT_TRUE (log.contains ("Tonvia 3PluginScanner"));
    EXPECT_TRUE (log.contains ("Bad plugins path: " + PluginScanner::getFileBadPlugins().getFullPathName()));
    EXPECT_TRUE (log.contains ("Cache path: " + PluginScanner::getFileCachedPlugins().getFullPathName()));
    EXPECT_TRUE (log.contains ("Search type: 0"));
    EXPECT_TRUE (log.contains ("Trying to find probe tool at: " + PluginScanner::getFileProbeTool().getFullPathName()));
    EXPECT_TRUE (PluginScanner::getFileBadPlugins().existsAsFile());
    // The bad list is created empty, while the log beside it already has its header.
    EXPECT_EQ (PluginScanner::getFileBadPlugins().getSize(), 0);
    EXPECT_TRUE (manager->getAvailablePlugins().isEmpty());
}

// Doesn't use the fixture, whose constructor would reset the data folder. A plain file takes the
// folder's place, so no log, cache or bad list can be created below it.
TEST (PluginManagerConstruction, SurvivesADataFolderThatCannotHoldFiles)
{
    const auto folder = PluginScanner::getDataFolder();
    folder.deleteRecursively();
    folder.getParentDirectory().createDirectory();
    folder.replaceWithText ("not a folder");

    // The inner scope ends the manager while the folder is still unusable, so its destructor is
    // covered as well.
    auto host = FakePluginInstance::makeHost (1, 1);
    {
        PluginManager manager (*host);
        manager.buildPluginList (false);
        EXPECT_TRUE (manager.getAvailablePlugins().isEmpty());
    }

    // Leaves the path free, so that later tests can create the folder again.
    folder.deleteFile();
}

TEST_F (PluginManagerTest, BuildPluginListReadsTheCacheAndNotifiesLater)
{
    manager->buildPluginList (false);
    // The list is read at once but announced later, so nothing has reached the listener before
    // messages are pumped.
    EXPECT_TRUE (listener.events.isEmpty());
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.events.size() == 1; }, Tonvia::Test::scanTimeoutMs));
    EXPECT_EQ (listener.events[0], "list 0");

    addFake ("amp", {});
    loadCache();
    EXPECT_EQ (manager->getAvailablePlugins().size(), 1);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.events.size() == 2; }, Tonvia::Test::scanTimeoutMs));
    EXPECT_EQ (listener.events[1], "list 1");
}

TEST_F (PluginManagerTest, FindsDescriptionsAsTheFrameworksIdentifierTestDoes)
{
    addFake ("amp", {});
    const auto synth = addFake ("synth", { "instrument" });
    auto renamed = addFake ("renamed", {});
    renamed.deprecatedUid = 0x5eed;
    // addFake() stored a copy, so the changed description has to be put back. It was the third one
    // added and sits at index 2.
    cached.set (2, renamed);
    loadCache();

    // The framework compares only the end of an identifier, the file hash and an id in
    // hexadecimal, and ignores case. So the upper-case form and the one with another format and
    // name still find synth, the one ending in 5eed finds renamed by its deprecated id, and the
    // last finds nothing.
    const juce::String identifiers[] = {
        synth.createIdentifierString(),
        synth.createIdentifierString().toUpperCase(),
        "VST3-other name" + synth.createIdentifierString().fromFirstOccurrenceOf ("-synth", false, false),
        renamed.createIdentifierString(),
        "Fake-renamed-" + juce::String::toHexString (renamed.fileOrIdentifier.hashCode()) + "-5eed",
        "Fake-none-0-0",
    };

    for (const auto& identifier : identifiers)
    {
        // The expected result comes from the framework's own test, applied in list order with the
        // first match winning.
        const juce::PluginDescription* expected = nullptr;
        for (const auto& d : cached)
            if (expected == nullptr && d.matchesIdentifierString (identifier))
                expected = &d;

        const auto found = manager->findDescriptionFromUniqueString (identifier);
        ASSERT_EQ (found.has_value(), expected != nullptr) << identifier;
        if (expected != nullptr)
        {
            EXPECT_EQ (found->fileOrIdentifier, expected->fileOrIdentifier) << identifier;
        }
    }

    // A fixed expectation beside the computed ones: the loop alone would also pass if neither side
    // found anything.
    EXPECT_EQ (manager->findDescriptionFromUniqueString (synth.createIdentifierString())->name, "synth");
}

TEST_F (PluginManagerTest, CreatesNothingUnpreparedUnknownOrRefused)
{
    const auto amp = addFake ("amp", {});
    const auto refusing = addFake ("refusing", { "fail to create" });
    loadCache();
    auto unknown = amp;
    // The file exists and only the id differs, so being refused here depends on the list and not
    // on a missing file.
    unknown.uniqueId = amp.uniqueId + 12345;

    EXPECT_EQ (manager->createPluginInstance (amp), nullptr) << "before prepareToPlay";
    // A block size of 0 counts as not being prepared, even with a usable sample rate.
    manager->prepareToPlay (48000.0, 0);
    EXPECT_EQ (manager->createPluginInstance (amp), nullptr) << "with a block size of 0";

    manager->prepareToPlay (48000.0, 512);
    EXPECT_EQ (manager->createPluginInstance (unknown), nullptr);
    EXPECT_EQ (manager->createPluginInstance (refusing), nullptr);
    // The same description that was refused twice above now works, so the earlier nulls came from
    // the missing preparation.
    EXPECT_NE (manager->createPluginInstance (amp), nullptr);
}

TEST_F (PluginManagerTest, PreparesInstancesWithTheHostsBusesAndBypass)
{
    // The plug-in starts with two buses each way and must end up with one each way, like the host
    // made by makeHost (1, 1).
    const auto wide = addFake ("wide", { "inputs 2", "outputs 2", "bypass" });
    const auto synth = addFake ("synth", { "instrument", "inputs 0" });
    loadCache();
    manager->prepareToPlay (44100.0, 256);

    auto instance = manager->createPluginInstance (wide);
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->plugin->getBusCount (true), 1);
    EXPECT_EQ (instance->plugin->getBusCount (false), 1);
    EXPECT_TRUE (instance->hasBypass);
    EXPECT_FALSE (instance->bypassRequest);
    EXPECT_EQ (hosted (*instance).prepareCount, 1);
    EXPECT_EQ (hosted (*instance).preparedSampleRate, 44100.0);
    EXPECT_EQ (hosted (*instance).preparedBlockSize, 256);
    // The play head has a position to give even though no host transport is running, but it leaves
    // the tempo unset instead of making one up.
    EXPECT_TRUE (instance->playhead->getPosition().hasValue());
    EXPECT_FALSE (instance->playhead->getPosition()->getBpm().hasValue());

    // Without an input bus to copy, the framework refuses to add one: the instance is
    // still returned, with the layout it accepted.
    auto instrument = manager->createPluginInstance (synth);
    ASSERT_NE (instrument, nullptr);
    EXPECT_EQ (instrument->plugin->getBusCount (true), 0);
    EXPECT_EQ (instrument->plugin->getBusCount (false), 1);
    EXPECT_FALSE (instrument->hasBypass);
}

TEST_F (PluginManagerTest, GivesAStereoPairWhenTheHostInputIsDisabled)
{
    // The last argument disables the host's input bus. The manager is made anew for this host, so
    // the fake format has to be added again.
    host = FakePluginInstance::makeHost (1, 1, false);
    manager = std::make_unique<PluginManager> (*host);
    manager->getFormatManager().addFormat (new FakePluginFormat());
    const auto amp = addFake ("amp", {});
    loadCache();
    manager->prepareToPlay (48000.0, 512);

    auto instance = manager->createPluginInstance (amp);
    ASSERT_NE (instance, nullptr);
    const auto layout = instance->plugin->getBusesLayout();
    ASSERT_EQ (layout.inputBuses.size(), 1);
    ASSERT_EQ (layout.outputBuses.size(), 1);
    // The disabled host input isn't copied as it stands: the plug-in gets a stereo pair in both
    // directions.
    EXPECT_EQ (layout.inputBuses[0], juce::AudioChannelSet::stereo());
    EXPECT_EQ (layout.outputBuses[0], juce::AudioChannelSet::stereo());
}

TEST_F (PluginManagerTest, PrefersTheDescriptionItselfWhenUniqueIdsCollide)
{
    const auto first = addFake ("first", {});
    auto second = addFake ("second", {});
    // Both entries now share one id and differ only in their file. The changed copy replaces the
    // entry at index 1.
    second.uniqueId = first.uniqueId;
    cached.set (1, second);
    loadCache();
    manager->prepareToPlay (48000.0, 512);

    auto other = second;
    other.fileOrIdentifier = "/elsewhere/other.fakeplugin";

    const struct
    {
        const juce::PluginDescription& argument;
        // Asking for second must give second, although first comes earlier in the list with the
        // same id. The description with an unknown path matches no entry exactly, so the first one
        // with its id is taken.
        const char* expected;
    } cases[] = { { second, "second" }, { first, "first" }, { other, "first" } };

    for (const auto& c : cases)
    {
        auto instance = manager->createPluginInstance (c.argument);
        ASSERT_NE (instance, nullptr) << c.expected;
        EXPECT_EQ (instance->plugin->getName(), c.expected);
    }
}

TEST_F (PluginManagerTest, ACompletedResultIsCachedAndAnEmptyOneKeepsTheCache)
{
    addFake ("amp", {});
    loadCache();
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.events.size() == 1; }, Tonvia::Test::scanTimeoutMs));
    listener.events.clear();

    // A scan that completes without finding anything must not wipe the list. The listener hears of
    // the empty result as "list 0" and then, once messages are pumped, of the kept cache as "list
    // 1".
    manager->scanFinished ({}, true);
    EXPECT_EQ (manager->getAvailablePlugins().size(), 1);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.events.size() == 3; }, Tonvia::Test::scanTimeoutMs));
    EXPECT_EQ (listener.events, juce::StringArray ({ "stopped", "list 0", "list 1" }));

    const auto synth = FakePluginFormat::describe (FakePluginFormat::write (folder, "synth", { "instrument", "two types" }));
    listener.events.clear();
    manager->scanFinished (synth, true);
    // Checked without pumping: a result with plug-ins in it is announced before scanFinished
    // returns.
    EXPECT_EQ (listener.events, juce::StringArray ({ "stopped", "list 2" }));

    juce::Array<juce::PluginDescription> cache;
    ASSERT_TRUE (PluginScanner::loadFromCache (cache));
    // The new result replaces the old cache and isn't merged with it: the two types of synth
    // remain and amp is gone, otherwise there would be 3.
    EXPECT_EQ (cache.size(), 2);
}

TEST_F (PluginManagerTest, ReportsACacheThatCannotBeWritten)
{
    juce::File reported;
    manager->onCacheWriteFailed = [&] (const juce::File& cache) { reported = cache; };
    // This makes a folder of the cache path, so writing the cache is bound to fail.
    PluginScanner::getFileCachedPlugins().getChildFile ("blocker").create();

    manager->scanFinished ({ addFake ("amp", {}) }, true);
    EXPECT_EQ (reported, PluginScanner::getFileCachedPlugins());
    // The result still counts for this session, even though it couldn't be stored.
    EXPECT_EQ (manager->getAvailablePlugins().size(), 1);
}

TEST_F (PluginManagerTest, KeepsSearchPathsPerSlot)
{
    // A search path is one string split at semicolons, so this one holds two folders. The VST3
    // slot was never set and stays empty.
    manager->setSearchPath (PluginScanner::LV2, juce::FileSearchPath ("/a;/b"));
    EXPECT_EQ (manager->getSearchPath (PluginScanner::LV2).getNumPaths(), 2);
    EXPECT_EQ (manager->getSearchPath (PluginScanner::VST3).getNumPaths(), 0);
}

TEST (PluginManagerStatic, DescribesAPluginAsElevenValues)
{
    juce::PluginDescription d;
    d.name = "n";
    d.descriptiveName = "dn";
    d.pluginFormatName = "LV2";
    d.category = "c";
    d.manufacturerName = "m";
    d.version = "v";
    d.fileOrIdentifier = "urn:x";
    d.uniqueId = 42;

    const auto value = PluginManager::pluginDescToVar (d, true, 7, "s");
    ASSERT_TRUE (value.isArray());
    // The values are found by position, so their order is part of the contract: eight fields of
    // the description first, then the three extra arguments as they were passed.
    const juce::Array<juce::var> expected { "n", "dn", "LV2", "c", "m", "v", "urn:x", 42, true, 7, "s" };
    EXPECT_EQ (*value.getArray(), expected);
}
} // namespace
