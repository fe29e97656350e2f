#include "pluginmanager/Lv2Bundles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using pluginmanager::Lv2Bundles;

constexpr auto ampUri = "http://lv2plug.in/plugins/eg-amp";

// Folders of LV2 bundles beside the machine's own, which hold the examples package's plug-ins.
// (The framework's LV2 format leaks in its host library on every search, so the directory
// scanner that filters its list is shown end to end, with the console scanner.)
class Lv2BundlesTest : public ::testing::Test
{
protected:
    Lv2BundlesTest()
    {
        empty.createDirectory();
        std::filesystem::create_directories (withAmp.getFullPathName().toStdString());
        std::filesystem::copy ("/usr/lib/lv2/eg-amp.lv2", withAmp.getChildFile ("eg-amp.lv2").getFullPathName().toStdString(),
                               std::filesystem::copy_options::recursive);
    }

    ~Lv2BundlesTest() override { root.deleteRecursively(); }

    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lv2 folders", "");
    const juce::File empty = root.getChildFile ("empty");
    const juce::File withAmp = root.getChildFile ("with amp");
};

TEST_F (Lv2BundlesTest, OnlyPlugInsInTheFoldersGivenAreFound)
{
    ASSERT_TRUE (juce::File ("/usr/lib/lv2/eg-amp.lv2").isDirectory());

    const struct
    {
        juce::FileSearchPath folders;
        juce::StringArray expected;
    } cases[] = {
        { {}, {} },
        { juce::FileSearchPath (empty.getFullPathName()), {} },
        { juce::FileSearchPath (root.getChildFile ("missing").getFullPathName()), {} },
        { juce::FileSearchPath (withAmp.getFullPathName()), { ampUri } },
        { juce::FileSearchPath (empty.getFullPathName() + ";" + withAmp.getFullPathName()), { ampUri } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Lv2Bundles::findPluginsUnder (c.folders), c.expected) << c.folders.toString();
}
} // namespace
