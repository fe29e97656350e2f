/*
 * Steps FileWatcher by hand: each test changes a file, calls timerCallback() directly and counts
 * the callbacks. The long interval of 60000 keeps the watcher's own timer out of the way. The
 * fixture sets modification times explicitly, so its tests don't depend on the clock or on how
 * finely the file system stores times.
 */
#include "pluginmanager/FileWatcher.h"

#include <gtest/gtest.h>

namespace
{
using pluginmanager::FileWatcher;

class FileWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file.replaceWithText ("first");
        file.setLastModificationTime (juce::Time (1000000));
        watcher = std::make_unique<FileWatcher> (file, 60000);
        watcher->callback = [this] { ++calls; };
    }

    void TearDown() override { file.deleteFile(); }

    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("watched.cache");
    std::unique_ptr<FileWatcher> watcher;
    int calls = 0;
};

TEST_F (FileWatcherTest, CallsBackOnlyWhenTheModificationTimeChanges)
{
    watcher->timerCallback();
    EXPECT_EQ (calls, 0);

    file.setLastModificationTime (juce::Time (2000000));
    watcher->timerCallback();
    // The second tick sees the same time again and must stay silent, which shows that the first
    // one remembered it.
    watcher->timerCallback();
    EXPECT_EQ (calls, 1);
}

TEST_F (FileWatcherTest, DeletionKeepsQuietAndReappearanceCallsBack)
{
    file.deleteFile();
    watcher->timerCallback();
    EXPECT_EQ (calls, 0);

    file.replaceWithText ("again");
    file.setLastModificationTime (juce::Time (3000000));
    watcher->timerCallback();
    EXPECT_EQ (calls, 1);
}

TEST (FileWatcher, AMissingFileThatAppearsCallsBack)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("later.cache");
    // The watcher is created while the file is missing, so its first appearance counts as a
    // change.
    FileWatcher watcher (file, 60000);
    auto calls = 0;
    watcher.callback = [&] { ++calls; };

    watcher.timerCallback();
    file.replaceWithText ("now");
    watcher.timerCallback();
    EXPECT_EQ (calls, 1);
    file.deleteFile();
}
} // namespace
