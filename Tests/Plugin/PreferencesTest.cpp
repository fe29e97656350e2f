/*
 * Checks a preferences store that keeps a value tree in step with a settings file, and the
 * favourites lists held as children of that tree. Edits made through the tree or a list are
 * expected on disk at once, while useTimeSlice looks for changes made by others and reloads them.
 * Except in one test the stores get no watcher thread, so the tests decide when a check runs.
 * Later tests let two stores, two threads and finally two processes share one file and expect no
 * entry to be lost. File identity tells a rewritten file from an untouched one.
 */
#include "Plugin/FavoritesManager.h"
#include "Plugin/Preferences.h"
#include "Parameters/PlaybackParamSet.h"
#include "Utilities/FileIdentity.h"
#include "Utilities/ValueTreeReader.h"

#include "Support/MessagePump.h"
#include "Support/ScopedFileSizeLimit.h"
#include "Support/ValueTreeBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
using Tonvia::Preferences;
using Tonvia::Utilities::FileIdentity;

// Reads the file afresh, past any store, so a test sees what is really on disk. The load result is
// not checked: a missing file reaches the reader as zero bytes.
juce::ValueTree readStored (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return Tonvia::Utilities::ValueTreeReader::read (bytes.getData(), bytes.getSize());
}

using Tonvia::Test::toBytes;

// Replaces the file as another writer would: a new file in its place.
void replaceFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // The temporary file sits beside the target, so the target's folder must exist; tests call
    // file.create() first where no store has made it.
    const juce::TemporaryFile temporary (file);
    temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize());

    // Given no bytes, replaceWithData deletes the file instead of writing it, so an empty one is
    // created here for the move below.
    if (bytes.isEmpty())
        temporary.getFile().create();

    ASSERT_TRUE (temporary.overwriteTargetFileWithTemporary());
}

void setProperty (Preferences& preferences, const juce::Identifier& key, const juce::var& value)
{
    // The tree is shared with the thread that reloads it, so edits take the store's write lock.
    // The store listens to its tree, and the change is on disk when this returns.
    const juce::ScopedWriteLock scope (preferences.lock);
    preferences.tree.setProperty (key, value, nullptr);
}

// Keeps the announcements in the order they came, so tests can compare the whole sequence and not
// just the final state.
class RecordingFavoritesListener : public FavoritesManager::FavoritesListener
{
public:
    void favoriteChanged (const juce::String& key, bool isFavorite) override { calls.emplace_back (key, isFavorite); }

    int countOf (bool state) const
    {
        return static_cast<int> (std::count_if (calls.begin(), calls.end(), [state] (const auto& call) { return call.second == state; }));
    }

    std::vector<std::pair<juce::String, bool>> calls;
};

class PreferencesTest : public testing::Test
{
protected:
    // Folders that do not exist yet, as on a first start.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("preferences", "");
    // Built from folder, which must therefore stay declared before it.
    const juce::File file = folder.getChildFile ("Tonvia Music").getChildFile ("Tonvia 3").getChildFile ("settings.pref");

    // Runs after the test body, when the stores declared there are already gone and cannot write
    // the file again.
    ~PreferencesTest() override { folder.deleteRecursively(); }
};
} // namespace

TEST_F (PreferencesTest, FirstStartCreatesTheFileAndTheDefaults)
{
    Preferences preferences (file.getFullPathName(), nullptr);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (readStored (file).hasType ("preferences"));

    const Tonvia::Playback::ParamSet playback;

    // Asking for a missing property also stores the default passed in, which is how a first start
    // fills the file.
    for (const auto& description : playback.getParams())
        preferences.getProperty (description.paramID, description.defaultValue);

    EXPECT_FALSE (static_cast<bool> (preferences.getProperty ("show_tooltips", Preferences::defaultShowTooltips)));
    EXPECT_TRUE (static_cast<bool> (preferences.getProperty ("show_bass_inversion", Preferences::defaultShowBassInversion)));

    const auto stored = readStored (file);
    // One property per playback parameter plus the two show_ keys, so adding a playback parameter
    // changes this total.
    EXPECT_EQ (stored.getNumProperties(), 15);
    EXPECT_EQ (static_cast<float> (stored["globalPlayback_defaultVelocity"]), 110.0f);
    EXPECT_EQ (static_cast<float> (stored["globalPlayback_syncToDaw"]), 1.0f);
    EXPECT_TRUE (static_cast<bool> (stored["show_bass_inversion"]));
    EXPECT_FALSE (static_cast<bool> (stored["show_tooltips"]));
}

TEST_F (PreferencesTest, StoredValuesComeBackWithoutAWrite)
{
    juce::ValueTree stored ("preferences");
    // Both values differ from the defaults passed below, so a default returned by mistake would
    // show.
    stored.setProperty ("globalPlayback_syncToDaw", 0.0, nullptr);
    stored.setProperty ("show_tooltips", 1.0, nullptr);
    ASSERT_TRUE (file.create().wasOk());
    replaceFile (file, toBytes (stored));

    Preferences preferences (file.getFullPathName(), nullptr);
    // Taken after construction: what must not write is reading values that are already stored.
    const auto before = FileIdentity::of (file);

    EXPECT_EQ (static_cast<double> (preferences.getProperty ("globalPlayback_syncToDaw", 1.0f)), 0.0);
    EXPECT_EQ (static_cast<double> (preferences.getProperty ("show_tooltips", false)), 1.0);
    EXPECT_TRUE (FileIdentity::of (file) == before);
}

TEST_F (PreferencesTest, ATreeOfAnotherTypeIsIgnoredThenOverwritten)
{
    juce::ValueTree other ("tonvia3_state");
    other.setProperty ("bpm", 90, nullptr);
    ASSERT_TRUE (file.create().wasOk());
    replaceFile (file, toBytes (other));

    Preferences preferences (file.getFullPathName(), nullptr);
    // The tree type does not match, so nothing is taken over, not even bpm.
    EXPECT_EQ (preferences.tree.getNumProperties(), 0);

    // The first edit saves the store's own tree over the foreign one, which is why bpm is gone
    // afterwards.
    setProperty (preferences, "local_gui_scale", 1.25);
    const auto stored = readStored (file);
    EXPECT_TRUE (stored.hasType ("preferences"));
    EXPECT_FALSE (stored.hasProperty ("bpm"));
}

TEST_F (PreferencesTest, AnOlderCopyPutInPlaceIsPickedUp)
{
    Preferences preferences (file.getFullPathName(), nullptr);
    setProperty (preferences, "local_gui_scale", 1.0);
    juce::MemoryBlock older;
    file.loadFileAsData (older);
    setProperty (preferences, "local_gui_scale", 2.0);
    // A check after the store's own write must not bring back an earlier value.
    preferences.useTimeSlice();
    EXPECT_EQ (static_cast<double> (preferences.tree["local_gui_scale"]), 2.0);

    // The content is older but the file is new, so the check has to go by the file having changed,
    // not by which version is later.
    replaceFile (file, older);
    // The return value is the wait in milliseconds before the next check.
    EXPECT_EQ (preferences.useTimeSlice(), Preferences::checkIntervalMs);
    EXPECT_EQ (static_cast<double> (preferences.tree["local_gui_scale"]), 1.0);
}

TEST_F (PreferencesTest, DamagedFilesLeaveTheTreeAsItWas)
{
    Preferences preferences (file.getFullPathName(), nullptr);
    FavoritesManager motions (preferences, "FavoritesMotions");
    motions.setFavorite ("Arpeggio Up", {}, true);
    setProperty (preferences, "show_tooltips", true);
    preferences.useTimeSlice();

    // A deep copy, since the tree itself is a shared reference and would follow any change made by
    // a bad reload.
    const auto expected = preferences.tree.createCopy();
    juce::MemoryBlock good;
    file.loadFileAsData (good);

    std::vector<juce::MemoryBlock> damaged;

    // Cuts the good file at every length: a file of 100 bytes gives 100 blocks, from empty up to
    // 99 bytes.
    for (std::size_t size = 0; size < good.getSize(); ++size)
        damaged.emplace_back (good.getData(), size);

    const unsigned char hugeCount[] { 'p', 'r', 'e', 'f', 'e', 'r', 'e', 'n', 'c', 'e', 's', 0, 4, 0xff, 0xff, 0xff, 0x7f };
    damaged.emplace_back (hugeCount, sizeof (hugeCount));

    for (const auto& bytes : damaged)
    {
        // Each block arrives as a new file, so every check has a change to look at and must turn
        // it down. The size printed on failure tells which cut got through.
        replaceFile (file, bytes);
        preferences.useTimeSlice();
        EXPECT_TRUE (preferences.tree.isEquivalentTo (expected)) << bytes.getSize() << " bytes";
    }

    EXPECT_TRUE (motions.isFavorite ("Arpeggio Up"));
}

TEST_F (PreferencesTest, WithoutAFolderItWorksInMemory)
{
    const auto blocked = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocked.create().wasOk()); // a file where a folder should be
    // The parent of this path is a plain file, so the folder can never be made and each save has
    // to fail.
    Preferences preferences (blocked.getChildFile ("settings.pref").getFullPathName(), nullptr);

    // The default still comes back although it cannot be stored on disk.
    EXPECT_EQ (static_cast<int> (preferences.getProperty ("x", 3)), 3);
    EXPECT_FALSE (preferences.saveToDisk());
    // Failing to save does not stop the checks: the usual interval is still returned.
    EXPECT_EQ (preferences.useTimeSlice(), Preferences::checkIntervalMs);
}

//==============================================================================
TEST_F (PreferencesTest, AFailedWriteIsReportedAndKeepsTheFileAsItWas)
{
    Preferences preferences (file.getFullPathName(), nullptr);
    setProperty (preferences, "local_gui_scale", 1.5);
    preferences.useTimeSlice();
    const auto identity = FileIdentity::of (file);
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    {
        // Leaves 64 bytes of room while the edit below adds 4096 characters, so the write cannot
        // finish. The limit ends with this block, which lets the later save succeed.
        const Tonvia::Test::ScopedFileSizeLimit limit (static_cast<rlim_t> (before.getSize()) + 64);
        ASSERT_TRUE (limit.isActive());
        const juce::ScopedWriteLock scope (preferences.lock);
        // Leaving the store out of the notification keeps it from saving by itself, so the
        // explicit saveToDisk below is the one attempt under the limit.
        preferences.tree.setPropertyExcludingListener (&preferences, "notes", juce::String::repeatedString ("x", 4096), nullptr);
        EXPECT_FALSE (preferences.saveToDisk());
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // Equal bytes alone would also fit a file rewritten with the same content; the identity rules
    // that out.
    EXPECT_EQ (FileIdentity::of (file), identity);

    // The file is still the version the store knows: the check keeps the unsaved change.
    preferences.useTimeSlice();
    EXPECT_TRUE (preferences.tree.hasProperty ("notes"));

    // The change was kept in memory, so a plain retry is enough to store it.
    EXPECT_TRUE (preferences.saveToDisk());
    EXPECT_TRUE (readStored (file).hasProperty ("notes"));
}

TEST_F (PreferencesTest, StoredFavouritesAreAnnouncedAfterTheFirstCheck)
{
    juce::ValueTree stored ("preferences");
    juce::ValueTree motionsChild ("FavoritesMotions");
    // A favourite is a child whose type is its name, so names with spaces or slashes become tree
    // types.
    motionsChild.appendChild (juce::ValueTree ("Strum Down"), nullptr);
    motionsChild.appendChild (juce::ValueTree ("Arpeggio Up"), nullptr);
    stored.appendChild (motionsChild, nullptr);
    ASSERT_TRUE (file.create().wasOk());
    replaceFile (file, toBytes (stored));

    Preferences preferences (file.getFullPathName(), nullptr);
    FavoritesManager presets (preferences, "FavoritesPresets"), motions (preferences, "FavoritesMotions"),
        plugins (preferences, "FavoritesPlugins"), chordSets (preferences, "FavoritesChordSets");
    RecordingFavoritesListener presetsHeard, motionsHeard, pluginsHeard, chordSetsHeard;
    presets.addListener (&presetsHeard);
    motions.addListener (&motionsHeard);
    plugins.addListener (&pluginsHeard);
    chordSets.addListener (&chordSetsHeard);

    EXPECT_TRUE (motions.isFavorite ("Strum Down")); // known before any check

    preferences.useTimeSlice();

    ASSERT_EQ (motionsHeard.countOf (true), 2);
    // Announcements follow the order in the file, so the entry appended second comes last.
    EXPECT_EQ (motionsHeard.calls.back(), std::make_pair (juce::String ("Arpeggio Up"), true));
    EXPECT_TRUE (motions.isFavorite ("Arpeggio Up"));
    EXPECT_FALSE (presets.isFavorite ("Arpeggio Up"));

    for (const auto* silent : { &presetsHeard, &pluginsHeard, &chordSetsHeard })
        EXPECT_TRUE (silent->calls.empty());

    // Just one list was in the file to begin with; the other three were added by their managers,
    // even though they are empty.
    for (const auto* identifier : { "FavoritesPresets", "FavoritesMotions", "FavoritesPlugins", "FavoritesChordSets" })
        EXPECT_TRUE (readStored (file).getChildWithName (identifier).isValid()) << identifier;
}

TEST_F (PreferencesTest, AddingAndRemovingAFavourite)
{
    Preferences preferences (file.getFullPathName(), nullptr);
    FavoritesManager presets (preferences, "FavoritesPresets"), motions (preferences, "FavoritesMotions");
    RecordingFavoritesListener heard;
    presets.addListener (&heard);
    // Adding the same listener twice must not double its calls, and a null one must be ignored;
    // the exact list compared below depends on both.
    presets.addListener (&heard);
    presets.addListener (nullptr);

    const auto before = preferences.tree.getChildWithName ("FavoritesPresets").createCopy();
    const auto identityBefore = FileIdentity::of (file);

    presets.setFavorite ("User/Warm Pad", {}, true);
    const auto entry = readStored (file).getChildWithName ("FavoritesPresets").getChildWithName ("User/Warm Pad");
    ASSERT_TRUE (entry.isValid());
    // The data key is written even when the data is void, so test for the entry itself and not for
    // a value.
    EXPECT_TRUE (entry.hasProperty (FavoritesManager::k_idData));
    EXPECT_TRUE (entry[FavoritesManager::k_idData].isVoid());
    EXPECT_FALSE (FileIdentity::of (file) == identityBefore);
    EXPECT_TRUE (presets.isFavorite ("User/Warm Pad"));
    EXPECT_FALSE (motions.isFavorite ("User/Warm Pad"));

    presets.setFavorite ("User/Warm Pad", 7, true); // only the data changes: nothing announced
    presets.setFavorite ("User/Warm Pad", {}, false);
    // Removing an unknown name and adding an empty one change nothing.
    presets.setFavorite ("Not stored", {}, false);
    presets.setFavorite ("", {}, true);

    // Five calls give two announcements: the first add and the one real removal.
    EXPECT_EQ (heard.calls, (std::vector<std::pair<juce::String, bool>> { { "User/Warm Pad", true }, { "User/Warm Pad", false } }));
    EXPECT_TRUE (preferences.tree.getChildWithName ("FavoritesPresets").isEquivalentTo (before));
    EXPECT_TRUE (readStored (file).getChildWithName ("FavoritesPresets").isEquivalentTo (before));
    presets.removeListener (&heard);
}

TEST_F (PreferencesTest, TwoStoresInOneProcessLoseNothing)
{
    Preferences first (file.getFullPathName(), nullptr), second (file.getFullPathName(), nullptr);
    FavoritesManager firstMotions (first, "FavoritesMotions"), secondMotions (second, "FavoritesMotions");

    firstMotions.setFavorite ("x", {}, true);
    // The second store has not checked the file since x was written, so its own save has to take
    // in x before writing y. Saving just its own tree would drop x.
    secondMotions.setFavorite ("y", {}, true);

    const auto stored = readStored (file).getChildWithName ("FavoritesMotions");
    EXPECT_TRUE (stored.getChildWithName ("x").isValid());
    EXPECT_TRUE (stored.getChildWithName ("y").isValid());

    first.useTimeSlice();
    second.useTimeSlice();

    for (const auto* list : { &firstMotions, &secondMotions })
    {
        EXPECT_TRUE (list->isFavorite ("x"));
        EXPECT_TRUE (list->isFavorite ("y"));
    }
}

TEST_F (PreferencesTest, AnotherStoresWriteIsAnnouncedAsAReload)
{
    Preferences first (file.getFullPathName(), nullptr), second (file.getFullPathName(), nullptr);
    FavoritesManager firstMotions (first, "FavoritesMotions"), secondMotions (second, "FavoritesMotions");

    secondMotions.setFavorite ("y", {}, true);
    // Brings both stores level on y before anyone listens, so what is heard later comes from the
    // write of x alone.
    first.useTimeSlice();
    second.useTimeSlice();

    RecordingFavoritesListener heard;
    secondMotions.addListener (&heard);
    firstMotions.setFavorite ("x", {}, true);
    second.useTimeSlice();

    // A reload withdraws the old list and then announces the new one in full, so y goes off and on
    // again although it never left the file. Listeners must cope with that.
    EXPECT_EQ (heard.calls, (std::vector<std::pair<juce::String, bool>> { { "y", false }, { "y", true }, { "x", true } }));
    secondMotions.removeListener (&heard);
}

TEST_F (PreferencesTest, ThreadWatcherReloadReachesTheListsOnTheMessageThread)
{
    // Declared before the store that uses it, so it is destroyed after it.
    juce::TimeSliceThread watcher ("File Watcher Thread");
    Preferences other (file.getFullPathName(), nullptr);
    FavoritesManager otherMotions (other, "FavoritesMotions");

    auto preferences = std::make_unique<Preferences> (file.getFullPathName(), &watcher);
    auto motions = std::make_unique<FavoritesManager> (*preferences, "FavoritesMotions");
    RecordingFavoritesListener heard;
    motions->addListener (&heard);
    watcher.startThread();

    otherMotions.setFavorite ("Strum Up", {}, true);
    // The reload is read on the watcher thread but reaches the list through a posted message, so
    // the test has to pump messages while it waits.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return motions->isFavorite ("Strum Up"); }));
    ASSERT_FALSE (heard.calls.empty());
    EXPECT_EQ (heard.calls.back(), std::make_pair (juce::String ("Strum Up"), true));

    // A list gone before its posted reload runs is left alone.
    motions->removeListener (&heard);
    otherMotions.setFavorite ("Strum Down", {}, true);
    // The list goes before the store it refers to.
    motions.reset();
    preferences.reset();
    watcher.stopThread (2000);
    // Gives messages that are still queued a chance to run now that their list no longer exists.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Another store keeps writing, so the watcher keeps reloading: a favourite added meanwhile stays in
// the tree, never replaced by a copy of the file read before it.
TEST_F (PreferencesTest, AnEditDuringAThreadReloadIsNotUndoneByTheCopyRead)
{
    Preferences preferences (file.getFullPathName(), nullptr), other (file.getFullPathName(), nullptr);
    FavoritesManager presets (preferences, "FavoritesPresets"), otherMotions (other, "FavoritesMotions");
    std::atomic<bool> running { true };
    // Polls without a pause so that reloads overlap the edits below as often as possible.
    std::thread watcher ([&] { while (running) preferences.useTimeSlice(); });
    // Goes through eight names, adding them for i from 0 to 7 and removing them for 8 to 15, so
    // the file keeps changing without growing.
    std::thread writer ([&] { for (auto i = 0; running; ++i) otherMotions.setFavorite ("Motion " + juce::String (i % 8), {}, i % 16 < 8); });

    auto lost = 0;
    for (auto i = 0; i < 80; ++i)
    {
        const juce::Identifier key ("Preset " + juce::String (i));
        presets.setFavorite (key.toString(), {}, true);
        // The watcher may be swapping the children at this moment, so even a lookup needs the read
        // lock.
        const juce::ScopedReadLock scope (preferences.lock);
        // Looks straight after each add, so an entry that vanished and came back later could still
        // be caught.
        lost += preferences.tree.getChildWithName ("FavoritesPresets").getChildWithName (key).isValid() ? 0 : 1;
    }

    running = false;
    watcher.join();
    writer.join();
    EXPECT_EQ (lost, 0);
    // Lets messages posted by the reloads run while the stores and lists are still alive.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

//==============================================================================
namespace
{
// Passes the file path to the child process and also marks it as one.
constexpr const char* childFileVariable = "TONVIA_PREFERENCES_CHILD_FILE";

// Both processes run this on the same file with different prefixes, so no name is shared. Each add
// is saved separately, which gives 200 writes per process to collide.
void addFavourites (const juce::String& file, const juce::String& prefix)
{
    Preferences preferences (file, nullptr);
    FavoritesManager presets (preferences, "FavoritesPresets");

    for (auto i = 0; i < 200; ++i)
        presets.setFavorite (prefix + juce::String (i), {}, true);
}
} // namespace

// The other process of the test below; it does nothing when started by hand.
TEST (PreferencesProcessTest, ChildAddsFavourites)
{
    const auto* file = std::getenv (childFileVariable);

    if (file == nullptr)
        GTEST_SKIP() << "runs as the child of TwoProcessesLoseNothing";

    addFavourites (file, "child");
}

TEST (PreferencesProcessTest, TwoProcessesLoseNothing)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("shared", "");
    const auto file = folder.getChildFile ("settings.pref");
    {
        // Creates the file before the reader starts, so a read without a valid tree counts as a
        // real failure. The store is closed again at once.
        Preferences create (file.getFullPathName(), nullptr);
    }

    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 }, unreadable { 0 }, fallen { 0 };
    std::thread reader ([&]
                        {
                            auto highest = 0;

                            while (! done)
                            {
                                const auto stored = readStored (file);
                                ++reads;

                                if (! stored.hasType ("preferences"))
                                {
                                    ++unreadable;
                                    continue;
                                }

                                const auto count = stored.getChildWithName ("FavoritesPresets").getNumChildren();
                                // Favourites are only added here, so the count must not drop.
                                // Reading 12, 15, 14 adds one to fallen, and highest stays at 15.
                                fallen += count < highest ? 1 : 0;
                                highest = std::max (highest, count);
                            }
                        });

    // Set just for the launch, because the child inherits the environment; cleared afterwards so
    // that the child test still skips in this process.
    setenv (childFileVariable, file.getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess child;
    // Starts this same test program again, with the filter picking the one test that does the
    // child's part.
    const auto started = child.start ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                        "--gtest_filter=PreferencesProcessTest.ChildAddsFavourites" });
    unsetenv (childFileVariable);

    if (started)
        addFavourites (file.getFullPathName(), "parent");

    // Waits until the child's output ends, so the reader keeps checking for as long as either
    // process writes.
    const auto output = started ? child.readAllProcessOutput() : juce::String();
    done = true;
    reader.join();

    // Asserted only after the join: returning early with the reader still joinable would end the
    // program.
    ASSERT_TRUE (started);
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // 200 from the parent and 200 from the child; fewer means one process overwrote the other's
    // entries.
    EXPECT_EQ (readStored (file).getChildWithName ("FavoritesPresets").getNumChildren(), 400);
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (unreadable.load(), 0);
    EXPECT_EQ (fallen.load(), 0);
    folder.deleteRecursively();
}
