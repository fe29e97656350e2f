/*
 * Starts the probe program directly, without a scanner, and checks the XML answer it leaves. Each
 * test hands its arguments to the fixture's helper, which runs the process, checks how it ended
 * and parses the default answer file. The answer's child elements are the plug-in types found, so
 * an answer with no children differs from no answer at all. The fixture's constructor resets the
 * data folder and installs the probe before each test.
 */
#include "Support/FakePluginFormat.h"
#include "Support/PluginScanSupport.h"
#include "pluginmanager/PluginScanner.h"
#include "pluginmanager/SpawnedProcess.h"

#include <gtest/gtest.h>

namespace
{
using pluginmanager::PluginScanner;
using pluginmanager::SpawnedProcess;
using Tonvia::Test::FakePluginFormat;

class VintorTest : public ::testing::Test
{
protected:
    VintorTest()
    {
        Tonvia::Test::resetPluginDataFolder();
        Tonvia::Test::installProbe (Tonvia::Test::fileFromEnvironment ("TONVIA_FAKE_VINTOR"));
    }

    // Runs the probe and returns its answer, or null when it wrote none.
    std::unique_ptr<juce::XmlElement> probe (const juce::StringArray& arguments, SpawnedProcess::Ending expected = SpawnedProcess::Ending::exited)
    {
        SpawnedProcess process;
        EXPECT_TRUE (process.start (PluginScanner::getFileProbeTool(), arguments));
        // A probe that should exit gets a generous 30 seconds. One that should hang is watched for
        // only one second, since that whole wait is spent.
        EXPECT_EQ (process.waitForExit (expected == SpawnedProcess::Ending::exited ? 30000 : 1000), expected);
        return juce::parseXML (PluginScanner::getProbeConnectionFile());
    }

    // The tab and the quotes in the name check that arguments reach the probe unchanged and that
    // it strips only an outer pair of quotes.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("probe\tfolder \"x\"");
};

TEST_F (VintorTest, TakesExactlyTwoArgumentsEachInAtMostOnePairOfQuotes)
{
    const auto file = FakePluginFormat::write (folder, "amp with blanks", {}).getFullPathName();

    // The second number is the count of types expected. Bad arguments still produce an answer,
    // just an empty one. With two pairs of quotes, removing one leaves a path that still has
    // quotes and matches no file.
    const struct
    {
        juce::StringArray arguments;
        int types;
    } cases[] = {
        { { "Fake", file }, 1 },
        { { "Fake", file.quoted() }, 1 },
        { { "\"Fake\"", file }, 1 },
        { { "Fake", "\"\"" + file + "\"\"" }, 0 },
        { { "Fake" }, 0 },
        { { "Fake", file, "extra" }, 0 },
        { { "Fake", file, PluginScanner::probeAnswerOption, "relative answer" }, 0 },
        { { "NoSuchFormat", file }, 0 },
        { { "Fake", file + ".missing" }, 0 },
    };

    for (const auto& c : cases)
    {
        auto answer = probe (c.arguments);
        ASSERT_NE (answer, nullptr) << c.arguments.joinIntoString (" | ");
        EXPECT_TRUE (answer->hasTagName ("probe"));
        EXPECT_EQ (answer->getNumChildElements(), c.types) << c.arguments.joinIntoString (" | ");
    }
}

TEST_F (VintorTest, ListsEveryTypeInOrderAndReplacesAnOldAnswer)
{
    // If this old answer survived, the test would find one child named "old" instead of the two
    // new ones.
    PluginScanner::getProbeConnectionFile().replaceWithText ("<probe><PLUGIN name=\"old\"/></probe>");
    const auto file = FakePluginFormat::write (folder, "pair", { "two types", "instrument" });

    auto answer = probe ({ "Fake", file.getFullPathName() });
    ASSERT_NE (answer, nullptr);
    ASSERT_EQ (answer->getNumChildElements(), 2);
    EXPECT_EQ (answer->getChildElement (0)->getStringAttribute ("name"), "pair");
    EXPECT_EQ (answer->getChildElement (1)->getStringAttribute ("name"), "pair 2");
    EXPECT_EQ (answer->getChildElement (0)->getStringAttribute ("file"), file.getFullPathName());
    EXPECT_EQ (answer->getChildElement (0)->getStringAttribute ("format"), "Fake");
}

TEST_F (VintorTest, WritesTheAnswerFileItIsGivenNamingTheFileListed)
{
    const auto file = FakePluginFormat::write (folder, "amp", {}).getFullPathName();
    const auto answerFile = folder.getChildFile ("an answer of its own.con");

    // The path goes in with quotes, but the answer must name it without them. Nothing may appear
    // in the default answer file when another is given.
    auto defaultAnswer = probe ({ "Fake", file.quoted(), PluginScanner::probeAnswerOption, answerFile.getFullPathName() });
    EXPECT_EQ (defaultAnswer, nullptr);

    const auto answer = juce::parseXML (answerFile);
    ASSERT_NE (answer, nullptr);
    EXPECT_EQ (answer->getNumChildElements(), 1);
    EXPECT_EQ (answer->getStringAttribute ("format"), "Fake");
    EXPECT_EQ (answer->getStringAttribute ("file"), file);
}

TEST_F (VintorTest, NeverAnswersForTheWithheldMakersChains)
{
    const auto file = FakePluginFormat::write (folder, "chain", { "maker BREVAN AUDIO", "name Big chain" });
    // The probe is expected to be still running after the one-second wait and to have written
    // nothing.
    EXPECT_EQ (probe ({ "Fake", file.getFullPathName() }, SpawnedProcess::Ending::timedOut), nullptr);
}

TEST_F (VintorTest, ListsAnLv2PluginByItsUri)
{
    // An LV2 plug-in is identified by its URI instead of a path. The example amplifier must be
    // installed on the machine that runs the test.
    auto answer = probe ({ "LV2", "http://lv2plug.in/plugins/eg-amp" });
    ASSERT_NE (answer, nullptr);
    ASSERT_EQ (answer->getNumChildElements(), 1);

    juce::PluginDescription amp;
    ASSERT_TRUE (amp.loadFromXml (*answer->getChildElement (0)));
    EXPECT_EQ (amp.pluginFormatName, "LV2");
    EXPECT_EQ (amp.numInputChannels, 1);
    EXPECT_EQ (amp.numOutputChannels, 1);
    EXPECT_FALSE (amp.isInstrument);
}
} // namespace
