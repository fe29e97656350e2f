/*
 * Checks how PluginScanner stores the plug-in list as XML and what it accepts when reading it
 * back. Tests either write a document straight into the cache file and load it, or save a list and
 * load it again, so both directions are covered separately and together. Each cache test resets
 * the shared data folder first, because the cache path is fixed and a file from another test would
 * change the result. The final test pins the names of the files that the separate programs share.
 */
#include "Support/DamagedXml.h"
#include "Support/PluginScanSupport.h"
#include "Utilities/FileLocations.h"
#include "pluginmanager/PluginScanner.h"

#include <gtest/gtest.h>

namespace
{
using pluginmanager::PluginScanner;

// Fills in enough fields to tell two entries apart. The path follows from the name, so "zeta"
// becomes /plugins/zeta.vst3.
juce::PluginDescription makeDescription (const juce::String& name, int uid)
{
    juce::PluginDescription description;
    description.name = name;
    description.descriptiveName = name + " descriptive";
    description.pluginFormatName = "VST3";
    description.fileOrIdentifier = "/plugins/" + name + ".vst3";
    description.manufacturerName = "Maker";
    description.uniqueId = uid;
    description.isInstrument = true;
    return description;
}

struct CacheCase
{
    // Becomes the end of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* label;
    const char* content; // nullptr: no file
    bool loaded;
    int entries;
};

class PluginCacheTest : public ::testing::TestWithParam<CacheCase>
{
protected:
    void SetUp() override { Tonvia::Test::resetPluginDataFolder(); }
};

TEST_P (PluginCacheTest, LoadsOnlyACachedPluginsRootWithChildren)
{
    const auto& c = GetParam();
    if (c.content != nullptr)
        PluginScanner::getFileCachedPlugins().replaceWithText (c.content);

    // The list starts with an entry so that a failed load is seen to empty it: with the file
    // missing, the result is false and 0 entries, not 1.
    juce::Array<juce::PluginDescription> list { makeDescription ("stale", 1) };
    EXPECT_EQ (PluginScanner::loadFromCache (list), c.loaded);
    EXPECT_EQ (list.size(), c.entries);
}

// The wrongRoot document holds a usable PLUGIN element, so only its root's name can make it fail.
// In the valid one the third child is no plug-in and is skipped without failing the load, which
// leaves 2 entries of 3 children.
INSTANTIATE_TEST_SUITE_P (
    Variants,
    PluginCacheTest,
    ::testing::Values (
        CacheCase { "missing", nullptr, false, 0 },
        CacheCase { "malformed", "<cachedPlugins><PLUGIN name=", false, 0 },
        CacheCase { "wrongRoot", "<probe><PLUGIN name=\"a\" format=\"VST3\" file=\"/a\" uniqueId=\"1\"/></probe>", false, 0 },
        CacheCase { "rootWithoutChildren", "<cachedPlugins/>", false, 0 },
        CacheCase { "valid", "<cachedPlugins><PLUGIN name=\"a\" format=\"VST3\" file=\"/a\" uniqueId=\"1\"/>"
                             "<PLUGIN name=\"b\" format=\"LV2\" file=\"urn:b\" uniqueId=\"2\"/><NOTAPLUGIN/></cachedPlugins>",
                    true, 2 }),
    [] (const auto& test) { return std::string (test.param.label); });

TEST (PluginCache, RefusesACacheTheParserWouldLoopOnOverrunOrRecurseTooDeepIn)
{
    using Tonvia::Test::DamagedXml;
    // The last row has a complete plug-in entry before its processing instruction. It must still
    // be refused as a whole, not loaded up to that point.
    const struct
    {
        const char* description;
        std::string document;
    } rows[] {
        { "a processing instruction inside the root", DamagedXml::looping ("cachedPlugins") },
        { "a cut UTF-8 sequence at the end", DamagedXml::cut ("cachedPlugins") },
        { "30,000 nested elements", DamagedXml::deep ("cachedPlugins") },
        { "a plug-in list with a processing instruction", "<cachedPlugins><PLUGIN name=\"a\" format=\"VST3\" file=\"/a\"/><?x?></cachedPlugins>" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.description);
        Tonvia::Test::resetPluginDataFolder();
        ASSERT_TRUE (DamagedXml::write (PluginScanner::getFileCachedPlugins(), row.document));

        juce::Array<juce::PluginDescription> list { makeDescription ("stale", 1) };
        EXPECT_FALSE (PluginScanner::loadFromCache (list));
        EXPECT_TRUE (list.isEmpty());
    }
}

TEST (PluginCache, SavesInListOrderAndReadsBackEveryField)
{
    Tonvia::Test::resetPluginDataFolder();
    // The names are in reverse alphabetical order, so a cache that sorted its entries would be
    // noticed. The negative id checks that the sign survives, as ids are written in hexadecimal:
    // -5 becomes fffffffb.
    const juce::Array<juce::PluginDescription> saved { makeDescription ("zeta", -5), makeDescription ("alpha", 0x7abc) };

    ASSERT_TRUE (PluginScanner::saveToCache (saved));

    juce::Array<juce::PluginDescription> loaded;
    ASSERT_TRUE (PluginScanner::loadFromCache (loaded));
    ASSERT_EQ (loaded.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // isDuplicateOf compares only the file or identifier and the two ids, so other fields need
        // checks of their own.
        EXPECT_TRUE (loaded[i].isDuplicateOf (saved[i]));
        EXPECT_EQ (loaded[i].descriptiveName, saved[i].descriptiveName);
        EXPECT_EQ (loaded[i].isInstrument, saved[i].isInstrument);
    }

    const auto xml = juce::parseXML (PluginScanner::getFileCachedPlugins());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("cachedPlugins"));
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "zeta");
}

TEST (PluginCache, KeepsAPluginWhoseNameWasCutInsideACharacter)
{
    Tonvia::Test::resetPluginDataFolder();
    // A VST3 name cut at 128 UTF-16 units inside an emoji keeps the pair's first half alone.
    const juce::Array<juce::PluginDescription> saved { makeDescription (juce::String ("Synth ") + juce::juce_wchar (0xd83c), 1),
                                                       makeDescription ("whole", 2) };
    ASSERT_TRUE (PluginScanner::saveToCache (saved));

    juce::Array<juce::PluginDescription> loaded;
    ASSERT_TRUE (PluginScanner::loadFromCache (loaded));
    ASSERT_EQ (loaded.size(), 2);
    // Only the lone surrogate is exchanged, for the replacement character U+FFFD. Written as it
    // was, it would make the document unreadable and cost the second entry too.
    EXPECT_EQ (loaded[0].name, juce::String ("Synth ") + juce::juce_wchar (0xfffd));
    EXPECT_EQ (loaded[1].name, "whole");
}

TEST (PluginCache, ReplacesAReadOnlyCacheWithoutLeavingFilesBehind)
{
    Tonvia::Test::resetPluginDataFolder();
    const auto cache = PluginScanner::getFileCachedPlugins();
    cache.replaceWithText ("old");
    cache.setReadOnly (true);

    ASSERT_TRUE (PluginScanner::saveToCache ({ makeDescription ("one", 1) }));

    juce::Array<juce::PluginDescription> loaded;
    EXPECT_TRUE (PluginScanner::loadFromCache (loaded));
    EXPECT_EQ (loaded.size(), 1);
    // The one file is the cache itself. A temporary file left over from the replacement would
    // raise the count to 2.
    EXPECT_EQ (PluginScanner::getDataFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (PluginCache, FailsToWriteWhereNoFileCanBe)
{
    Tonvia::Test::resetPluginDataFolder();
    // Creating a child turns the cache path itself into a folder, so no file can be written or
    // moved there.
    PluginScanner::getFileCachedPlugins().getChildFile ("blocker").create();
    EXPECT_FALSE (PluginScanner::saveToCache ({ makeDescription ("one", 1) }));
}

TEST (PluginScanner, BadStringsAndSharedFilesLiveInTheDataFolder)
{
    // The path goes in unchanged after the format and a dot, without quotes or escapes for the
    // space.
    EXPECT_EQ (PluginScanner::getBadPluginString ("VST3", "/a b/c.vst3"), "VST3./a b/c.vst3");

    // The library may not use the project's folder unit, so it must agree with it.
    const auto folder = Tonvia::Utilities::FileLocations::getDataDirectory();
    EXPECT_EQ (PluginScanner::getDataFolder(), folder);
    EXPECT_EQ (PluginScanner::getFileCachedPlugins(), folder.getChildFile ("plugins.cache"));
    EXPECT_EQ (PluginScanner::getFileBadPlugins(), folder.getChildFile ("plugins.ignore"));
    EXPECT_EQ (PluginScanner::getFileLog(), folder.getChildFile ("plugins.log"));
    EXPECT_EQ (PluginScanner::getFileProbeTool(), folder.getChildFile ("Vintor"));
    EXPECT_EQ (PluginScanner::getProbeConnectionFile(), folder.getChildFile ("probecon.con"));
}
} // namespace
