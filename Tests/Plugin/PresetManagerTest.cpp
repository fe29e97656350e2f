/*
 * Runs PresetManager against real files: tests write, copy and delete presets in a temporary
 * folder, then check the catalogue, the current preset and the blocks handed to a processor. Most
 * tests share a fixture whose small processor records each block instead of applying it, so a load
 * can be judged by its bytes. Files changed directly on disk reach the catalogue through a rescan,
 * and the posted notifications must be drained before listener counts are read. The last tests use
 * the plug-in's own processor and preset folder, so they delete the files they make.
 */
#include "Plugin/PluginProcessor.h"
#include "Plugin/PresetManager.h"
#include "Plugin/Preferences.h"

#include "Support/BareAudioProcessor.h"
#include "Support/MessagePump.h"
#include "Support/ProcessorFixture.h"
#include "Support/ScopedFileSizeLimit.h"
#include "Support/ValueTreeBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using Tonvia::Plugin::PluginAudioProcessor;
using Preset = PresetManager::Preset;

// A processor whose state block is the header and its parameter tree, as the plug-in's is; it
// keeps the blocks it is handed.
class TreeStateProcessor : public Tonvia::Test::BareAudioProcessor
{
public:
    // Appends to the destination instead of replacing its content, so callers pass an empty block.
    // The header must come first because `treeOf` skips exactly that many bytes before it reads
    // the tree.
    void getStateInformation (juce::MemoryBlock& destination) override
    {
        destination.append (PluginAudioProcessor::stateHeader, PluginAudioProcessor::stateHeaderSize);
        const auto tree = Tonvia::Test::toBytes (state.state);
        destination.append (tree.getData(), tree.getSize());
    }

    // Copies the bytes and leaves `state` alone: after a load, the tree shows only what the
    // manager itself wrote there.
    void setStateInformation (const void* data, int size) override { received.emplace_back (data, static_cast<size_t> (size)); }

    juce::AudioProcessorValueTreeState state { *this, nullptr, "tonvia3_state", {} };
    std::vector<juce::MemoryBlock> received;
};

// Keeps copies of the presets it hears, so a test can compare them after the manager has moved on
// to another one.
class RecordingListener : public PresetManager::PresetManagerListener
{
public:
    void presetChanged (const Preset& current) override { changes.push_back (current); }
    void presetListChanged() override { ++listChanges; }

    std::vector<Preset> changes;
    int listChanges = 0;
};

// A state block of the plug-in, as `getStateInformation` gives it.
const juce::MemoryBlock& stateBlock()
{
    // Built on the first call and shared from then on. The processor is gone once the lambda
    // returns; only its bytes stay. No manager ever touched its tree, so the block names no
    // current preset.
    static const auto block = []
    {
        TreeStateProcessor processor;
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        return bytes;
    }();
    return block;
}

// The parameter tree of a state block.
juce::ValueTree treeOf (const juce::MemoryBlock& block)
{
    // The block must be at least as long as the header, since the remaining size is an unsigned
    // subtraction.
    return juce::ValueTree::readFromData (static_cast<const char*> (block.getData()) + PluginAudioProcessor::stateHeaderSize,
                                          block.getSize() - PluginAudioProcessor::stateHeaderSize);
}

// The "Curr_Preset" child of a state block, as "category/file name".
juce::String presetNamedIn (const juce::MemoryBlock& block)
{
    // Without such a child the tree is invalid and both properties read as empty, so the result is
    // "/" and matches no preset. Folders between the category and the file are lost: only the file
    // name is kept from the path.
    const auto named = treeOf (block).getChildWithName (PresetManager::CurrPresetTreeId);
    return named[PresetManager::CurrPresetCatId].toString() + "/" + juce::File (named[PresetManager::CurrPresetFileId].toString()).getFileName();
}

// One preset library over a fresh root, without a watcher thread: tests rescan themselves.
class PresetLibrary : public testing::Test
{
protected:
    // Creates missing folders and replaces an existing file. The manager is not told, so the file
    // is listed only after a rescan.
    juce::File write (const juce::String& relativePath, const juce::MemoryBlock& bytes = stateBlock())
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // The rescan and the notifications it posts.
    void rescan()
    {
        // The list notification arrives as a posted message. Without the drain, `listChanges`
        // would still hold the old count when a test reads it.
        manager->rescanAndUpdate();
        Tonvia::Test::drainPostedMessages();
    }

    juce::StringArray namesIn (const juce::String& category) const
    {
        juce::StringArray names;
        // A null identifier asks for all categories together. It is built separately because JUCE
        // does not allow an Identifier made from an empty string.
        for (const auto& preset : manager->getPresetsInCategory (category.isEmpty() ? juce::Identifier() : juce::Identifier (category)))
            names.add (preset.getPresetName().toString());
        return names;
    }

    void makeCurrent (const juce::String& category, const juce::String& name)
    {
        // Only selects the preset; nothing is loaded and the processor receives no block. The path
        // is put together as category folder plus name, so this works for presets directly inside
        // their category folder, not for those in a subfolder.
        manager->setCurrentPreset (root.getChildFile (category + "/" + name + ".t3p"), category);
    }

    juce::String current() const
    {
        // With nothing selected this gives "No Preset/No Preset", as both the category and the
        // name have that text.
        const auto& preset = manager->getCurrentPreset();
        return preset.getPresetCategory().toString() + "/" + preset.getPresetName().toString();
    }

    // A name not yet taken keeps earlier runs from leaving presets in the library. The member
    // order matters: the manager is built from the root, the processor and the preferences, so
    // they are declared before it and outlive it. The settings file lies beside the root, outside
    // the scanned folder.
    const juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("Presets", "") };
    TreeStateProcessor processor;
    Tonvia::Preferences preferences { root.getSiblingFile ("settings.pref").getFullPathName(), nullptr };
    std::unique_ptr<PresetManager> manager { std::make_unique<PresetManager> (processor, processor.state, preferences, root, ".t3p", nullptr) };
    // Declared after the manager and so destroyed before it; a test that adds the listener removes
    // it again at its end.
    RecordingListener listener;
};

TEST_F (PresetLibrary, AnEmptyLibraryHoldsOnlyTheUserCategoryAndStepsNowhere)
{
    // Nothing has been written yet, so this folder comes from constructing the manager.
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());
    EXPECT_EQ (manager->getCategories(), juce::StringArray { "User" });

    // Having nowhere to step is a success, not an error, and hands the processor nothing.
    EXPECT_TRUE (manager->incrementPreset (true).wasOk());
    EXPECT_EQ (current(), "No Preset/No Preset");
    EXPECT_TRUE (processor.received.empty());
}

TEST_F (PresetLibrary, FilesAreFiledByTheirTopLevelFolder)
{
    struct Case
    {
        const char* path;
        const char* category;
        const char* name;
    };
    // The category is the first part of the path below the root, so "Factory/Keys/Soft.t3p"
    // belongs to Factory and Keys is ignored. A file directly in the root has its own file name,
    // extension included, as that first part.
    const Case cases[] { { "Pads/Warm.t3p", "Pads", "Warm" },
                         { "Factory/Keys/Soft.t3p", "Factory", "Soft" },
                         { "Soft.t3p", "Soft.t3p", "Soft" },
                         { "User/Mine.t3p", "User", "Mine" } };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.path);
        // The file is written but not yet scanned: the category comes from the location alone, not
        // from the catalogue.
        EXPECT_EQ (manager->getCatFromLocation (write (entry.path)).toString(), entry.category);
    }

    // A file outside the root has no folder below it to go by and falls back to the user category.
    EXPECT_EQ (manager->getCatFromLocation (root.getSiblingFile ("Elsewhere.t3p")).toString(), "User");

    rescan();
    EXPECT_EQ (manager->getCategories(), (juce::StringArray { "Factory", "Pads", "Soft.t3p", "User" }));
    for (const auto& entry : cases)
        EXPECT_EQ (namesIn (entry.category), juce::StringArray { entry.name }) << entry.path;
}

TEST_F (PresetLibrary, ARescanListsNewFilesAndDropsDeletedOnesWithTheirCategory)
{
    // Added before the first rescan, so that the count covers every list change of this test.
    manager->addListener (&listener);
    const auto warm = write ("Pads/Warm.t3p");
    write ("Pads/Notes.txt");

    rescan();
    EXPECT_EQ (namesIn ("Pads"), juce::StringArray { "Warm" });
    // One notification for the rescan. Notes.txt lies in the same folder but lacks the preset
    // extension, so it is not listed.
    EXPECT_EQ (listener.listChanges, 1);

    rescan();
    EXPECT_EQ (listener.listChanges, 1) << "nothing changed";

    warm.deleteFile();
    rescan();
    // The Pads folder is still on disk with Notes.txt in it: a category lasts as long as it has
    // presets, not as long as its folder. User is the exception and stays even when empty.
    EXPECT_EQ (manager->getCategories(), juce::StringArray { "User" });
    EXPECT_EQ (listener.listChanges, 2);
    manager->removeListener (&listener);
}

TEST_F (PresetLibrary, OfTwoFilesOfOneNameTheOtherTakesOverWhenTheListedOneGoes)
{
    const auto first = write ("Factory/A/Soft.t3p");
    const auto second = write ("Factory/B/Soft.t3p");
    rescan();

    // Both files have the category Factory and the name Soft, so only one is listed. The test asks
    // which one instead of assuming a scan order.
    const auto listed = manager->getPresetsInCategory ("Factory");
    ASSERT_EQ (listed.size(), 1);
    const auto listedFile = listed.getReference (0).getPresetFile();
    listedFile.deleteFile();

    // Two rescans, so the result does not depend on whether a single one looks for new files
    // before or after it drops the deleted ones. If it looks first, the second file still counts
    // as a duplicate and is taken up only the next time.
    rescan();
    rescan();
    const auto now = manager->getPresetsInCategory ("Factory");
    ASSERT_EQ (now.size(), 1);
    EXPECT_EQ (now.getReference (0).getPresetFile(), listedFile == first ? second : first);
}

TEST_F (PresetLibrary, AllCategoriesTogetherAreSortedByName)
{
    write ("Keys/Warm.t3p");
    write ("Pads/Air.t3p");
    write ("Zeta/Bright.t3p");
    rescan();

    // Sorting by category first would give Warm, Air, Bright, as Keys comes before Pads and Zeta;
    // the preset name alone decides here.
    EXPECT_EQ (namesIn ({}), (juce::StringArray { "Air", "Bright", "Warm" }));
    EXPECT_TRUE (manager->getPresetsInCategory ("Absent").isEmpty());
}

TEST_F (PresetLibrary, SteppingWalksTheCatalogueAndWrapsAround)
{
    // In catalogue order: Keys, Pads, User (empty), Zeta.
    for (const auto* path : { "Keys/Soft.t3p", "Keys/Warm.t3p", "Pads/Air.t3p", "Zeta/Deep.t3p" })
        write (path);
    rescan();

    struct Case
    {
        const char* from;
        bool next;
        const char* to;
    };
    // From Pads/Air the next step passes the empty User category and lands on Zeta/Deep, and the
    // way back skips it too. Zeta/Deep is the last preset, so next goes to Keys/Soft, and previous
    // from Keys/Soft returns to Zeta/Deep.
    const Case cases[] { { "Keys/Soft", true, "Keys/Warm" },  { "Keys/Warm", true, "Pads/Air" },
                         { "Pads/Air", true, "Zeta/Deep" },   { "Zeta/Deep", true, "Keys/Soft" },
                         { "Keys/Warm", false, "Keys/Soft" }, { "Pads/Air", false, "Keys/Warm" },
                         { "Zeta/Deep", false, "Pads/Air" },  { "Keys/Soft", false, "Zeta/Deep" } };

    for (const auto& step : cases)
    {
        SCOPED_TRACE (juce::String (step.from) + (step.next ? " next" : " previous"));
        const auto from = juce::StringArray::fromTokens (step.from, "/", {});
        makeCurrent (from[0], from[1]);
        ASSERT_EQ (current(), step.from);

        EXPECT_TRUE (manager->incrementPreset (step.next).wasOk());
        EXPECT_EQ (current(), step.to);
        // The files all hold the same bytes and name no preset, so the name found here was put
        // into the block during the step.
        EXPECT_EQ (presetNamedIn (processor.received.back()), juce::String (step.to) + ".t3p");
    }

    // With no current preset there is no position to step from, and both directions start at the
    // first preset; previous does not wrap to the last one.
    for (const auto next : { true, false })
    {
        manager->resetToNoPreset();
        EXPECT_TRUE (manager->incrementPreset (next).wasOk());
        EXPECT_EQ (current(), "Keys/Soft") << "from No Preset";
    }
}

TEST_F (PresetLibrary, ResetAndNewListenersHearTheCurrentPreset)
{
    write ("Pads/Warm.t3p");
    rescan();
    makeCurrent ("Pads", "Warm");

    // A new listener is told the current preset during the call itself, so no messages are drained
    // before the check.
    manager->addListener (&listener);
    ASSERT_EQ (listener.changes.size(), 1u);
    EXPECT_EQ (listener.changes[0].getPresetName().toString(), "Warm");

    manager->resetToNoPreset();
    ASSERT_EQ (listener.changes.size(), 2u);
    // "No preset" is itself a preset value, with no file and the category `Invalid`, so listeners
    // compare against it instead of checking for null.
    EXPECT_EQ (listener.changes[1], Preset (juce::File(), PresetManager::Invalid));
    EXPECT_EQ (current(), "No Preset/No Preset");
    manager->removeListener (&listener);
}

TEST_F (PresetLibrary, ARestoredTreeSelectsItsPresetByCategoryAndName)
{
    write ("Keys/Warm.t3p");
    write ("Pads/Warm.t3p");
    write ("Pads/Air.t3p");
    rescan();

    struct Case
    {
        const char* category;
        const char* name;
        const char* selected;
    };
    // The named files no longer exist: only category and name count.
    const Case cases[] { { "Pads", "Warm", "Pads/Warm" }, { "Gone", "Air", "Pads/Air" }, { "Keys", "Dust", "No Preset/No Preset" } };

    // Pads/Warm matches fully, although Keys has a Warm too. Gone is no category, so Air is found
    // by its name alone in Pads. No category has a Dust, so nothing is selected, even though Keys
    // exists.
    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.selected);
        // Starts each case from no preset, so a selection left by the case before cannot pass for
        // a match.
        manager->resetToNoPreset();
        juce::ValueTree restored ("tonvia3_state");
        juce::ValueTree named (PresetManager::CurrPresetTreeId);
        named.setProperty (PresetManager::CurrPresetFileId, root.getChildFile ("Old").getChildFile (juce::String (entry.name) + ".t3p").getFullPathName(), nullptr);
        named.setProperty (PresetManager::CurrPresetCatId, entry.category, nullptr);
        restored.appendChild (named, nullptr);

        // The manager follows the replaced tree at once; the current preset is read without a
        // rescan or a drain.
        processor.state.replaceState (restored);
        EXPECT_EQ (current(), entry.selected);
    }
}

TEST_F (PresetLibrary, ACurrentPresetWhoseFileGoesMovesToItsNamesakeOnTheNextRescan)
{
    const auto pads = write ("Pads/Warm.t3p");
    const auto keys = write ("Keys/Warm.t3p");
    rescan();
    makeCurrent ("Pads", "Warm");

    pads.deleteFile();
    // The current preset is held in memory and not checked against the disk when it is read.
    EXPECT_EQ (current(), "Pads/Warm") << "until a rescan";
    rescan();
    EXPECT_EQ (current(), "Keys/Warm");
    EXPECT_EQ (manager->getCurrentPreset().getPresetFile(), keys);
}

TEST_F (PresetLibrary, ASavedPresetIsListedCurrentAndNamesItself)
{
    manager->addListener (&listener);
    const auto file = root.getChildFile ("Pads/Warm.t3p");

    // The Pads folder does not exist yet, so saving also has to create it.
    ASSERT_TRUE (manager->savePreset (file));
    EXPECT_EQ (current(), "Pads/Warm");
    EXPECT_EQ (manager->getCurrentPreset().getPresetFile(), file);
    // Listed without a rescan: saving enters the preset in the catalogue itself.
    EXPECT_EQ (namesIn ("Pads"), juce::StringArray { "Warm" });

    juce::MemoryBlock saved;
    ASSERT_TRUE (file.loadFileAsData (saved));
    ASSERT_TRUE (PluginAudioProcessor::isValidStateBlock (saved.getData(), saved.getSize()));
    // The record inside the file holds the full path and the category of that same file, so
    // restoring the block can select the preset again.
    const auto named = treeOf (saved).getChildWithName (PresetManager::CurrPresetTreeId);
    EXPECT_EQ (named[PresetManager::CurrPresetFileId].toString(), file.getFullPathName());
    EXPECT_EQ (named[PresetManager::CurrPresetCatId].toString(), "Pads");
    manager->removeListener (&listener);
}

TEST_F (PresetLibrary, AFailedSaveKeepsTheOldFile)
{
    const juce::MemoryBlock old ("old preset", 10);
    const auto file = write ("Pads/Warm.t3p", old);
    rescan();

    // Any state block is longer than the limit.
    const Tonvia::Test::ScopedFileSizeLimit limit (16);
    // If the limit were not in force, the save would succeed and the test would prove nothing.
    ASSERT_TRUE (limit.isActive());
    EXPECT_FALSE (manager->savePreset (file));

    juce::MemoryBlock kept;
    ASSERT_TRUE (file.loadFileAsData (kept));
    // The old bytes must survive a write that fails, so a save may not empty or overwrite the
    // target before the new content is complete.
    EXPECT_EQ (kept, old);
    EXPECT_EQ (current(), "No Preset/No Preset") << "what was current stays current";
}

// Into a full disk: whatever was current before stays current, also in the parameter tree.
TEST_F (PresetLibrary, AFailedSaveKeepsTheCurrentPresetAndSaysWhy)
{
    write ("Pads/Warm.t3p");
    rescan();
    const auto target = root.getChildFile ("Pads/New.t3p");
    // A ValueTree refers to shared data, so without the copy a later change would show in the
    // earlier record too and the comparison could not fail. When there is no record, both sides
    // are invalid trees, which count as equivalent.
    const auto recordOf = [this] { return processor.state.state.getChildWithName (PresetManager::CurrPresetTreeId).createCopy(); };

    // None first: the fresh tree has no record of a current preset yet.
    for (const auto* before : { "No Preset/No Preset", "Pads/Warm" })
    {
        SCOPED_TRACE (before);
        if (juce::String (before) == "Pads/Warm")
            makeCurrent ("Pads", "Warm");
        const auto record = recordOf();

        // Lives for one pass of the loop, so the limit is lifted before the next pass begins.
        const Tonvia::Test::ScopedFileSizeLimit limit (16);
        ASSERT_TRUE (limit.isActive());
        EXPECT_FALSE (manager->savePreset (target));

        EXPECT_EQ (current(), before);
        EXPECT_TRUE (recordOf().isEquivalentTo (record)) << recordOf().toXmlString();
        // No partly written file is left behind under the new name.
        EXPECT_FALSE (target.exists());

        // Starts as ok, whose message is empty, so a callback that is never called fails the
        // comparison below. The result is read right after the call, so it has to arrive before
        // `savePreset` returns.
        juce::Result heard = juce::Result::ok();
        EXPECT_FALSE (manager->savePreset (target, [&heard] (const juce::Result& result) { heard = result; }));
        EXPECT_EQ (heard.getErrorMessage(), "The preset \"New\" could not be written to \"" + target.getFullPathName() + "\"; the current preset is unchanged.");
    }
}

TEST_F (PresetLibrary, AFileThatIsNoWholeStateBlockIsRefusedAndChangesNothing)
{
    const auto block = stateBlock();
    write ("Pads/Warm.t3p", block);
    // The first half of a good block: it begins correctly and ends too early, so looking at the
    // beginning alone would not be enough to refuse it.
    write ("Pads/Broken.t3p", juce::MemoryBlock (block.getData(), block.getSize() / 2));
    write ("Pads/Text.t3p", juce::MemoryBlock ("not a preset", 12));
    write ("Pads/Latin.t3p", Tonvia::Test::stateBlockWithAMalformedName());
    rescan();
    makeCurrent ("Pads", "Warm");

    for (const auto* name : { "Broken", "Text", "Latin" })
    {
        const auto result = manager->loadPreset (Preset (root.getChildFile ("Pads").getChildFile (juce::String (name) + ".t3p"), "Pads"));
        EXPECT_FALSE (result);
        EXPECT_EQ (result.getErrorMessage(), "The preset \"" + juce::String (name) + "\" is damaged or is not a Tonvia 3 preset; nothing was loaded.");
    }

    const auto missing = manager->loadPreset (Preset (root.getChildFile ("Pads/Gone.t3p"), "Pads"));
    EXPECT_FALSE (missing);
    EXPECT_TRUE (missing.getErrorMessage().contains ("\"Gone\""));

    // No refused block got as far as the processor, not even in part. Selecting Warm above sent
    // none either.
    EXPECT_TRUE (processor.received.empty());
    EXPECT_EQ (current(), "Pads/Warm");

    // Stepping onto a refused preset (Text, before Warm) refuses it the same way.
    const auto stepped = manager->incrementPreset (false);
    // Refused files are still listed, since a rescan does not drop them for their content. The
    // step stops at Text with its error and does not go on to the preset before it.
    EXPECT_TRUE (stepped.getErrorMessage().contains ("\"Text\""));
    EXPECT_EQ (current(), "Pads/Warm");
}

TEST_F (PresetLibrary, AWholePresetIsHandedToTheProcessorAndBecomesCurrent)
{
    const auto block = stateBlock();
    const auto file = write ("Pads/Warm.t3p", block);
    rescan();

    EXPECT_TRUE (manager->loadPreset (Preset (file, "Pads")));
    ASSERT_EQ (processor.received.size(), 1u);
    EXPECT_EQ (presetNamedIn (processor.received[0]), "Pads/Warm.t3p");
    EXPECT_EQ (current(), "Pads/Warm");

    // Apart from the preset it names, the block is the file's.
    auto handed = treeOf (processor.received[0]);
    // The file's own tree has no such child, so it must be removed before the two trees can be
    // equal.
    handed.removeChild (handed.getChildWithName (PresetManager::CurrPresetTreeId), nullptr);
    EXPECT_TRUE (handed.isEquivalentTo (treeOf (block)));
}

// Two rescans at once (the watcher thread's and the message thread's) with a reader: the prunes
// must not wait for each other's read lock.
TEST_F (PresetLibrary, ConcurrentRescansOnTwoThreadsFinish)
{
    // Forty different names, ten in each of Cat0 to Cat3, so no two share a catalogue entry.
    for (int i = 0; i < 40; ++i)
        write ("Cat" + juce::String (i % 4) + "/Preset" + juce::String (i) + ".t3p");
    rescan();

    std::atomic<bool> stop { false };
    const auto rescanning = [this, &stop]
    {
        // Calls the two halves directly, as the fixture's `rescan` would also drain messages,
        // which belongs to the test's own thread. A deadlock shows as a test that never ends, not
        // as a failed check.
        while (! stop.load())
        {
            (void) manager->search();
            (void) manager->pruneDeleted();
        }
    };
    std::thread first (rescanning), second (rescanning);
    std::thread reader ([this, &stop]
                        {
                            while (! stop.load())
                                (void) manager->getPresetsInCategory ({});
                        });

    for (int round = 0; round < 20; ++round)
    {
        // Even numbers fall only into Cat0 and Cat2, so each round empties these two categories
        // and fills them again while Cat1 and Cat3 stay whole. The threads thus meet whole
        // categories going and coming back.
        for (int i = 0; i < 40; i += 2)
            root.getChildFile ("Cat" + juce::String (i % 4) + "/Preset" + juce::String (i) + ".t3p").deleteFile();
        for (int i = 0; i < 40; i += 2)
            write ("Cat" + juce::String (i % 4) + "/Preset" + juce::String (i) + ".t3p");
    }

    // Must come before the joins, as each thread loops until it sees the flag.
    stop.store (true);
    first.join();
    second.join();
    reader.join();

    // A thread may have dropped files just before they were written again, so one last rescan with
    // nothing else running settles the list at all forty.
    rescan();
    EXPECT_EQ (namesIn ({}).size(), 40);
}

// The processor's own library: a preset saved and loaded through the real state block.
TEST (PresetManagerOfTheProcessor, ResetLeavesNoPresetCurrent)
{
    Tonvia::Test::ProcessorFixture fixture;
    auto& presets = fixture.processor->getPresetManager();
    const auto file = PluginAudioProcessor::getPresetRootDirectory().getChildFile ("Pads/Warm.t3p");

    ASSERT_TRUE (presets.savePreset (file));
    EXPECT_EQ (presets.getCurrentPreset().getPresetName().toString(), "Warm");
    EXPECT_TRUE (presets.loadPreset (presets.getCurrentPreset()));
    // Part of the load runs later as a posted message; the check after it covers the state once
    // that has run.
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (presets.getCurrentPreset().getPresetFile(), file);

    fixture.processor->resetToDefaultSettings();
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (presets.getCurrentPreset(), Preset (juce::File(), PresetManager::Invalid));
    // The processor's preset folder outlasts the test, so a file left there would show up in later
    // ones.
    file.deleteFile();
}

// A copy's block names the file it was copied from; once its restore has run, the copy is still
// current, and so is the last of several loads restored after one another.
TEST (PresetManagerOfTheProcessor, ALoadedCopyStaysCurrentOnceItsRestoreHasRun)
{
    Tonvia::Test::ProcessorFixture fixture;
    auto& presets = fixture.processor->getPresetManager();
    const auto folder = PluginAudioProcessor::getPresetRootDirectory().getChildFile ("User");
    const auto alpha = folder.getChildFile ("Alpha.t3p"), beta = folder.getChildFile ("Beta.t3p"), gamma = folder.getChildFile ("Gamma.t3p");

    // The saved block names Alpha, and the copies below take it over byte for byte, so Beta and
    // Gamma also claim to be Alpha.
    ASSERT_TRUE (presets.savePreset (alpha));
    ASSERT_TRUE (alpha.copyFileTo (beta));
    ASSERT_TRUE (alpha.copyFileTo (gamma));
    presets.rescanAndUpdate();

    const std::vector<std::vector<juce::File>> cases { { beta }, { beta, gamma }, { gamma, alpha, beta } };

    for (const auto& loads : cases)
    {
        // The loads follow each other without a drain, so their posted restores pile up and run
        // together afterwards. In the last case Gamma, Alpha and Beta are all waiting, and Beta
        // must win.
        for (const auto& file : loads)
            ASSERT_TRUE (presets.loadPreset (Preset (file, PresetManager::UserCat)));

        Tonvia::Test::drainPostedMessages();
        SCOPED_TRACE (loads.back().getFileName());
        EXPECT_EQ (presets.getCurrentPreset().getPresetFile().getFullPathName(), loads.back().getFullPathName());
        // The processor's saved state has to agree with the manager: it names the loaded copy, not
        // Alpha as the copy's file does.
        EXPECT_EQ (presetNamedIn (Tonvia::Test::ProcessorFixture::save (*fixture.processor)), "User/" + loads.back().getFileName());
    }

    for (const auto& file : { alpha, beta, gamma })
        file.deleteFile();
}
} // namespace
