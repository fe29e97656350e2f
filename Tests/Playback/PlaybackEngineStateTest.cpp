/*
 * Checks how an engine's settings survive saving, restoring and undo, and what becomes of stored
 * data that is damaged, out of range or names a plug-in that is not installed. Most tests change
 * an engine from makeEngine(), then pass its serialize() result through restore() and compare.
 * Parameter values travel as the bytes of a "live_state" tree, the hosted plug-ins' own data as a
 * separate "plugin_tree". Some tests skip the engine and hand such bytes directly to
 * LiveState::deserialize().
 */
#include "Support/EngineTestSupport.h"
#include "Playback/PlaybackEngineManager.h"

#include "Sampler/SoundManager.h"
#include "Support/ScopedLogCapture.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Tonvia::Playback::PlaybackEngine;
using namespace Tonvia::Test;

namespace
{
class PlaybackEngineStateTest : public ::testing::Test
{
protected:
    PlaybackEngineStateTest()
    {
        // Notes the title of every window asked for and returns none. The function holds a pointer
        // to the fixture, so the destructor has to replace it before the fixture is gone.
        pluginmanager::PluginInstance::setWindowFactory ([this] (juce::AudioProcessor*, const juce::String& title)
                                                         {
                                                             windowsOpened.add (title);
                                                             return std::unique_ptr<juce::DocumentWindow>();
                                                         });
    }

    ~PlaybackEngineStateTest() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    // The engine has uid 1, no attached track and no function to ask about other soloed engines.
    std::unique_ptr<PlaybackEngine> makeEngine()
    {
        return std::make_unique<PlaybackEngine> (1, PlaybackEngine::TrackEngine, nullptr, host, nullptr, host.project.undoManager);
    }

    // Sends the data through JSON text and back, so a value that does not survive as text fails
    // the test. The engine is built without a uid or type; the uid has to come from the data.
    std::unique_ptr<PlaybackEngine> restore (const Tonvia::Sequencer::SerializedData& data)
    {
        auto engine = std::make_unique<PlaybackEngine> (host, nullptr, host.project.undoManager);
        engine->deserialize (Tonvia::Sequencer::SerializedData::fromJSONString (data.toJSONString()));
        return engine;
    }

    // The bytes are copied into the vector while the stream that owns them is still alive.
    static std::vector<unsigned char> bytesOf (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream stream;
        tree.writeToStream (stream);
        const auto* data = static_cast<const unsigned char*> (stream.getData());
        return { data, data + stream.getDataSize() };
    }

    FakeEngineHost host;
    juce::StringArray windowsOpened;
};

juce::String builtIn41()
{
    return Tonvia::Sampler::SoundManager::getIdStrForInternalUid (41);
}
} // namespace

TEST_F (PlaybackEngineStateTest, AValueChangeIsOneUndoableStepOfTheLiveState)
{
    auto engine = makeEngine();
    // With the history emptied, the single undo() below can take back nothing but the gesture.
    host.project.undoManager.clearUndoHistory();
    engine->getAttachmentForParameter ("inst_vol_id")->setValueAsCompleteGesture (-12.0f);
    EXPECT_FLOAT_EQ (engine->getLiveState().volume.load(), -12.0f);

    // Undo has to reach both places that hold the value, the live state and the attachment's own
    // parameter.
    host.project.undoManager.undo();
    EXPECT_FLOAT_EQ (engine->getLiveState().volume.load(), 0.0f);
    EXPECT_FLOAT_EQ (engine->getAttachmentForParameter ("inst_vol_id")->getParamData().value, 0.0f);

    host.project.undoManager.redo();
    EXPECT_FLOAT_EQ (engine->getLiveState().volume.load(), -12.0f);
}

// A child's name has to match a slot number as a whole text. Plain number parsing would not do:
// JUCE's getIntValue() reads "x" and "-0" as 0, and "01" and "1a" as 1, so such names would end up
// in real slots.
TEST_F (PlaybackEngineStateTest, OnlyChildrenNamedZeroToFourAreSlots)
{
    struct Case
    {
        const char* type;
        int slot; // -1: no slot
    };

    const Case cases[] { { "0", 0 }, { "4", 4 }, { "7", -1 }, { "x", -1 }, { "notes", -1 }, { "01", -1 }, { "1a", -1 }, { "-0", -1 }, { "10", -1 } };

    for (const auto& c : cases)
    {
        PlaybackEngine::LiveState state;
        // The marker tells a slot that was left alone from one that was overwritten with an empty
        // name.
        for (auto& insert : state.inserts)
            insert.name = "kept";

        juce::ValueTree child { juce::Identifier (c.type) };
        // The child carries the name property of every slot, so whichever slot the code picks
        // would find something to read. A wrong choice then shows up as "read" in the wrong place.
        for (int slot = 0; slot < PlaybackEngine::numInserts; ++slot)
            child.setProperty (PlaybackEngine::getIdForParam (PlaybackEngine::InsertName, slot).toRawUTF8(), "read", nullptr);
        juce::ValueTree tree ("live_state");
        tree.appendChild (child, nullptr);
        const auto bytes = bytesOf (tree);
        state.deserialize (bytes.data(), bytes.size());

        for (int slot = 0; slot < PlaybackEngine::numInserts; ++slot)
            EXPECT_EQ (state.inserts[static_cast<size_t> (slot)].name, slot == c.slot ? "read" : "kept") << "child " << c.type << ", slot " << slot;
    }
}

// Feeds two kinds of damage to two readers: the live state of a restored engine and the large
// state of a running one. Both have to refuse the bytes as a whole, log a line that names the
// state, and keep the values they had.
TEST_F (PlaybackEngineStateTest, ADamagedStateIsRefusedLoggedAndLeavesTheDefaults)
{
    const auto synth = host.addFake ("Synth", { "instrument", "state" });
    host.loadPlugins();

    // The type, then a count of 2^31 - 1 properties in 16 bytes; and a whole tree cut short.
    const auto claimingHugeCount = [] (const std::string& type)
    {
        std::vector<unsigned char> bytes (type.begin(), type.end());
        // The zero ends the type's text. Then follows a JUCE compressed integer: the number of its
        // bytes, 4, and the bytes themselves with the lowest first. "live_state" takes 10 bytes,
        // so the whole comes to 16.
        bytes.insert (bytes.end(), { 0, 4, 0xff, 0xff, 0xff, 0x7f });
        return bytes;
    };
    const auto cutShort = [] (std::vector<unsigned char> bytes)
    {
        // Keeps the first two thirds, so the beginning is still well formed and the data ends in
        // the middle: 90 bytes would become 60.
        bytes.resize (bytes.size() * 2 / 3);
        return bytes;
    };

    auto source = makeEngine();
    source->setInstrumentId (synth);
    source->getAttachmentForParameter ("inst_vol_id")->setValueAsCompleteGesture (-12.0f);
    // Copied after the changes above, so a cut tree that was applied in part could show as a
    // volume other than 0.
    const auto liveState = *source->getProperties().get<std::vector<unsigned char>> ("live_state");
    juce::ValueTree otherPatch ("plugin_tree");
    // The 64 bytes differ from the "patch" set below, so accepting the cut tree would change the
    // hosted state and be noticed. MemoryBlock copies them before the temporary string ends.
    otherPatch.setProperty ("ext_inst_state", juce::MemoryBlock (std::string (64, 'x').data(), 64), nullptr);

    ASSERT_EQ (claimingHugeCount ("live_state").size(), 16u);

    for (const auto& live : { claimingHugeCount ("live_state"), cutShort (liveState) })
    {
        Tonvia::Test::ScopedLogCapture log;
        auto damaged = makeEngine();
        // The running engine meets the damaged bytes here and has to keep its sound 41. The
        // restored one starts without an instrument and therefore stays at "".
        damaged->getProperties().set ("live_state", live, Tonvia::Sequencer::InvisibleAction);
        const auto restored = restore (damaged->serialize());
        EXPECT_EQ (restored->getInstrumentId(), "") << "the empty engine's defaults";
        EXPECT_EQ (restored->getLiveState().volume.load(), 0.0f);
        EXPECT_EQ (damaged->getInstrumentId(), builtIn41()) << "a running engine keeps what it has";
        ASSERT_FALSE (log.lines.isEmpty());
        EXPECT_TRUE (log.lines[0].contains ("live_state")) << log.lines[0];
    }

    for (const auto& large : { claimingHugeCount ("plugin_tree"), cutShort (bytesOf (otherPatch)) })
    {
        Tonvia::Test::ScopedLogCapture log;
        // Slot -1 stands for the instrument, and 0 upwards for the inserts. The state is set anew
        // in each round, so both kinds of damage start from the same five bytes.
        source->setHostedState (-1, juce::MemoryBlock ("patch", 5));
        source->loadLargeState (large.data(), large.size());
        EXPECT_EQ (source->getHostedState (-1), juce::MemoryBlock ("patch", 5));
        ASSERT_EQ (log.lines.size(), 1);
        EXPECT_TRUE (log.lines[0].contains ("large_state")) << log.lines[0];
    }
}

// NaN and infinity cannot be clamped sensibly, so volume and cutoff go to their defaults, 0 and
// 20000. Finite values go to the nearest limit: pan 1000 becomes 100 and release -5 becomes 1.
TEST_F (PlaybackEngineStateTest, StoredValuesAreClampedAndNonFiniteOnesTakeTheirDefaults)
{
    juce::ValueTree tree ("live_state");
    tree.setProperty ("inst_vol_id", std::numeric_limits<double>::quiet_NaN(), nullptr);
    tree.setProperty ("inst_pan_id", 1000.0, nullptr);
    tree.setProperty ("inst_cutoff_id", std::numeric_limits<double>::infinity(), nullptr);
    tree.setProperty ("inst_release_id", -5.0, nullptr);
    const auto bytes = bytesOf (tree);

    PlaybackEngine::LiveState state;
    state.deserialize (bytes.data(), bytes.size());
    EXPECT_EQ (state.volume.load(), 0.0f);
    EXPECT_EQ (state.pan, 100.0f);
    EXPECT_EQ (state.cutoff, 20000.0f);
    EXPECT_EQ (state.release, 1.0f);
}

TEST_F (PlaybackEngineStateTest, ARestoredHostedInstrumentGetsItsStateAndOpensNoWindow)
{
    const auto synth = host.addFake ("Synth", { "instrument", "state" });
    const auto insert = host.addFake ("Amp", { "state" });
    host.loadPlugins();

    auto engine = makeEngine();
    engine->setInstrumentId (synth);
    // Slot 2 is used with 0 and 1 left empty, so a restore that closed the gaps would be caught.
    engine->setInsertId (insert, 2);
    engine->setMidiChannelOut (3);
    engine->setHostedState (-1, juce::MemoryBlock ("patch", 5));
    engine->setHostedState (2, juce::MemoryBlock ("amp", 3));
    // Choosing the plug-ins by hand may have asked for windows already. The list is emptied so
    // that it shows the restore alone.
    windowsOpened.clear();

    const auto restored = restore (engine->serialize());
    EXPECT_TRUE (windowsOpened.isEmpty());
    EXPECT_EQ (restored->getUid(), 1u);
    EXPECT_EQ (restored->getInstrumentId(), synth);
    EXPECT_EQ (restored->getHostedState (-1), juce::MemoryBlock ("patch", 5));
    EXPECT_EQ (restored->getHostedState (2), juce::MemoryBlock ("amp", 3));
    EXPECT_EQ (restored->getMidiChannelOut(), 3);
}

// Saves with the plug-ins present, restores and saves again without them, then restores with them
// back. The states have to pass through the middle engine although it has nothing to load them
// into.
TEST_F (PlaybackEngineStateTest, AMissingPlugInKeepsTheStateItWasRestoredWith)
{
    const auto synth = host.addFake ("Synth", { "instrument", "state" });
    const auto insert = host.addFake ("Amp", { "state" });
    host.loadPlugins();

    auto engine = makeEngine();
    engine->setInstrumentId (synth);
    engine->setInsertId (insert, 0);
    engine->setHostedState (-1, juce::MemoryBlock ("patch", 5));
    engine->setHostedState (0, juce::MemoryBlock ("amp", 3));
    const auto saved = engine->serialize();
    // The engine goes before the plug-in list is emptied, so it no longer hosts instances of what
    // is being removed.
    engine.reset();

    // The plug-ins are gone on this machine: the next save still carries their settings.
    host.cached.clear();
    host.loadPlugins();
    const auto without = restore (saved);
    // The id of a plug-in that cannot be loaded reads "garbage", yet the next serialize() still
    // has to contain the states.
    EXPECT_EQ (without->getInstrumentId(), "garbage");

    // Clearing the list left the fake files in their folder, so their descriptions can be read
    // from there again.
    host.cached.add (Tonvia::Test::FakePluginFormat::describe (host.folder.getChildFile ("Synth.fakeplugin"))[0]);
    host.cached.add (Tonvia::Test::FakePluginFormat::describe (host.folder.getChildFile ("Amp.fakeplugin"))[0]);
    host.loadPlugins();
    const auto back = restore (without->serialize());
    EXPECT_EQ (back->getHostedState (-1), juce::MemoryBlock ("patch", 5));
    EXPECT_EQ (back->getHostedState (0), juce::MemoryBlock ("amp", 3));
}

TEST_F (PlaybackEngineStateTest, WithoutHostedPlugInsTheLargeStateIsAnEmptyTree)
{
    const auto engine = makeEngine();
    const auto bytes = engine->getLargeState();
    const auto tree = juce::ValueTree::readFromData (bytes.data(), bytes.size());
    // readFromData() returns a tree without a type when it cannot read the bytes, so the type
    // proves that a real, though empty, tree was written.
    EXPECT_EQ (tree.getType().toString(), "plugin_tree");
    EXPECT_EQ (tree.getNumProperties(), 0);
    EXPECT_EQ (tree.getNumChildren(), 0);
}

// With just a uid stored, everything else stays as the restoring constructor left it. That means
// no instrument, whereas an engine from makeEngine() begins with built-in sound 41.
TEST_F (PlaybackEngineStateTest, AnEngineWithoutPropertiesKeepsItsDefaults)
{
    Tonvia::Sequencer::SerializedData data;
    data.set ("uid", 7u);
    const auto restored = restore (data);
    EXPECT_EQ (restored->getUid(), 7u);
    EXPECT_EQ (restored->getType(), PlaybackEngine::TrackEngine);
    EXPECT_EQ (restored->getInstrumentId(), "");
    EXPECT_EQ (restored->getAttachedTrackUid(), 0u);
}
