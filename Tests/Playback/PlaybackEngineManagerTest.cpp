/*
 * Checks a manager that keeps a playback engine for each track plus one for the master bus, using
 * a fake host with fake plug-ins. The fixture owns host and project, while the tests build their
 * managers with makeManager(), before or after adding tracks, as engines must appear either way.
 * The bus is engine 1 and the first track gets engine 2, which is why engines are addressed by
 * fixed numbers. To hear the result, a test sets the playhead, calls processBlock() and reads
 * getForwardingMidi().
 */
#include "Support/EngineTestSupport.h"
#include "Playback/PlaybackEngineManager.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

#include <algorithm>

using Tonvia::Playback::PlaybackEngine;
using Tonvia::Playback::PlaybackEngineManager;
using namespace Tonvia::Test;

namespace
{
class PlaybackEngineManagerTest : public ::testing::Test
{
protected:
    PlaybackEngineManagerTest()
    {
        // Returning no window keeps plug-in editors from opening. The factory is static and
        // outlives the fixture, hence the reset in the destructor.
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&)
                                                         { return std::unique_ptr<juce::DocumentWindow>(); });
        // Keeps the id that addFake() returns under a readable name, as the engines are given ids
        // and not names.
        for (const auto name : { "A", "B", "C", "D", "E", "New" })
            ids[name] = host.addFake (name, { "state" });
        ids["Synth"] = host.addFake ("Synth", { "instrument", "state" });
        ids["Refusing"] = host.addFake ("Refusing", { "instrument", "fail to create" });
        host.loadPlugins();
    }

    ~PlaybackEngineManagerTest() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    // The manager works on the fixture's host, undo manager and arrangement; as a local of a test
    // it is gone before they are.
    std::unique_ptr<PlaybackEngineManager> makeManager()
    {
        auto manager = std::make_unique<PlaybackEngineManager> (host, host.project.undoManager, host.arrangement);
        manager->prepareToPlay (48000.0, 512, 2);
        return manager;
    }

    /** The inserts of an engine by fake name, "-" for an empty slot. */
    juce::String slotsOf (const PlaybackEngine& engine)
    {
        juce::StringArray names;
        for (int slot = 0; slot < PlaybackEngine::numInserts; ++slot)
            names.add (engine.hasInsertLoaded (slot) ? engine.getInsertName (slot) : "-");
        return names.joinIntoString (",");
    }

    // The reverse of slotsOf(): it takes the same comma list, where "-" empties its slot. Slots
    // beyond the end of the list keep what they hold.
    void fill (PlaybackEngine& engine, const juce::String& slots)
    {
        const auto names = juce::StringArray::fromTokens (slots, ",", "");
        for (int slot = 0; slot < names.size(); ++slot)
            engine.setInsertId (names[slot] == "-" ? juce::String() : ids[names[slot]], slot);
    }

    FakeEngineHost host;
    std::map<juce::String, juce::String> ids;
};
} // namespace

TEST_F (PlaybackEngineManagerTest, OneEngineForEveryTrackAfterTheMasterBus)
{
    const auto master = makeTrackWithChord (host, true, { 60 }, 0.0, 960.0);
    const auto second = makeTrackWithChord (host, false, { 64 }, 0.0, 960.0);
    const auto third = makeTrackWithChord (host, false, { 67 }, 0.0, 960.0);
    // Created after the tracks, so it has to build engines for those already there: the bus as 1,
    // then 2, 3 and 4 in track order.
    auto manager = makeManager();

    ASSERT_NE (manager->getEngine (1), nullptr);
    EXPECT_EQ (manager->getEngine (1)->getType(), PlaybackEngine::MasterBus);
    EXPECT_EQ (manager->getEngineForTrack (master->getUid())->getUid(), 2u);
    EXPECT_EQ (manager->getEngineForTrack (second->getUid())->getUid(), 3u);
    EXPECT_EQ (manager->getEngineForTrack (third->getUid())->getUid(), 4u);
    // The default of 0 makes an absent property fail here instead of passing unnoticed.
    EXPECT_EQ (manager->getEngine (3)->getProperties().getOrDefault<unsigned int> ("outputBus", 0), 1u);
    EXPECT_EQ (manager->getBusEngines().size(), 1u);

    // Only the master track's engine plays the host MIDI.
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.5f), 10);
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 20);
    // No playhead is set yet, so the sequences stay silent and the one note-on counted is the
    // handed-in 72. The all-notes-off goes in once and comes out three times, matching the three
    // track engines.
    manager->processBlock (buffer, midi);

    int noteOns = 0, allNotesOff = 0;
    for (const auto metadata : manager->getForwardingMidi())
    {
        noteOns += metadata.getMessage().isNoteOn() ? 1 : 0;
        allNotesOff += metadata.getMessage().isAllNotesOff() ? 1 : 0;
    }
    EXPECT_EQ (noteOns, 1);
    EXPECT_EQ (allNotesOff, 3);

    // The keys of the notes the sequences hold light up; handed-in notes are not tracked.
    manager->setCurrentPlayhead (playingAt (0.0));
    midi.clear();
    manager->processBlock (buffer, midi);
    for (const auto key : { 60, 64, 67 })
        EXPECT_TRUE (host.keyboard.getStateForKey (key).test (Tonvia::KeyStateBitSet::ArrangementPlaying)) << key;
    EXPECT_FALSE (host.keyboard.getStateForKey (72).test (Tonvia::KeyStateBitSet::ArrangementPlaying));
}

TEST_F (PlaybackEngineManagerTest, EnginesFollowTheTracksAndIdsAreNeverReused)
{
    // Created before the tracks this time, so the engines have to appear as tracks are added.
    auto manager = makeManager();
    const auto first = host.project.makeTrack (*host.arrangement, true);
    const auto second = host.project.makeTrack (*host.arrangement, false);
    EXPECT_EQ (manager->getEngineForTrack (second->getUid())->getUid(), 3u);

    host.arrangement->deleteTrack (second->getUid(), ProjectFixture::userEdit);
    EXPECT_EQ (manager->getEngine (3), nullptr);
    EXPECT_NE (manager->getEngine (2), nullptr);

    const auto third = host.project.makeTrack (*host.arrangement, false);
    // Number 3 is free by now, yet the new track gets 4.
    EXPECT_EQ (manager->getEngineForTrack (third->getUid())->getUid(), 4u);

    // Past the reserved 24 engines the map grows without losing any.
    std::vector<std::shared_ptr<Tonvia::Sequencer::Track>> more;
    for (int i = 0; i < 30; ++i)
        more.push_back (host.project.makeTrack (*host.arrangement, false));
    // Looked up once all 30 tracks exist, 33 engines with the bus and the two earlier tracks, so
    // an engine lost while the map grew would show.
    for (const auto& track : more)
        EXPECT_NE (manager->getEngineForTrack (track->getUid()), nullptr);
    EXPECT_NE (manager->getEngineForTrack (first->getUid()), nullptr);
}

TEST_F (PlaybackEngineManagerTest, MoveInsertWithinOneEngine)
{
    struct Case
    {
        int from, to;
        bool replace;
        const char* expected;
    };

    // Without replace the insert is taken out and put in again, and those between move up: A going
    // from 0 to 3 shifts B, C and D one slot to the left. With replace, B overwrites D in slot 3
    // and leaves slot 1 empty. Moving a slot onto itself changes nothing.
    const Case cases[] { { 0, 3, false, "B,C,D,A,E" }, { 3, 0, false, "D,A,B,C,E" }, { 1, 3, true, "A,-,C,B,E" },
                         { 1, 2, false, "A,C,B,D,E" }, { 2, 2, false, "A,B,C,D,E" } };

    for (const auto& c : cases)
    {
        auto manager = makeManager();
        host.project.makeTrack (*host.arrangement, true);
        auto& engine = *manager->getEngine (2);
        fill (engine, "A,B,C,D,E");
        manager->moveInsert (c.from, 2, c.to, 2, c.replace);
        EXPECT_EQ (slotsOf (engine), c.expected) << c.from << " to " << c.to << (c.replace ? " replacing" : "");
        // Leaves no track for the next case, where a new manager must again give engine 2 to the
        // single track. The engine goes with its track, so the reference must not be used after
        // this.
        host.arrangement->deleteTrack (engine.getAttachedTrackUid(), ProjectFixture::userEdit);
    }
}

TEST_F (PlaybackEngineManagerTest, MoveInsertBetweenEnginesCopiesItsState)
{
    auto manager = makeManager();
    host.project.makeTrack (*host.arrangement, true);
    host.project.makeTrack (*host.arrangement, false);
    auto& source = *manager->getEngine (2);
    auto& target = *manager->getEngine (3);
    fill (source, "New");
    // Slot 2 is the gap that takes up the shift: A and B move one slot to the right, while D and E
    // stay where they are.
    fill (target, "A,B,-,D,E");

    juce::MemoryBlock state ("settings", 8);
    source.setHostedState (0, state);
    manager->moveInsert (0, 2, 0, 3, false);

    EXPECT_EQ (slotsOf (target), "New,A,B,D,E");
    EXPECT_EQ (slotsOf (source), "New,-,-,-,-") << "the source keeps its insert";
    EXPECT_EQ (target.getHostedState (0), state);
    EXPECT_EQ (manager->getEngine (99), nullptr);
    // Engine 99 does not exist, as checked above, and the call has to return without reaching for
    // it.
    manager->moveInsert (0, 2, 0, 99, false);
}

TEST_F (PlaybackEngineManagerTest, CopyInstrument)
{
    auto manager = makeManager();
    host.project.makeTrack (*host.arrangement, true);
    host.project.makeTrack (*host.arrangement, false);
    host.project.makeTrack (*host.arrangement, false);
    auto& source = *manager->getEngine (2);
    source.setInstrumentId (ids["Synth"]);
    const juce::MemoryBlock state ("patch", 5);
    // Slot -1 addresses the instrument, slots from 0 the inserts.
    source.setHostedState (-1, state);

    manager->copyInstrument (2, 3);
    EXPECT_EQ (manager->getEngine (3)->getInstrumentId(), ids["Synth"]);
    EXPECT_EQ (manager->getEngine (3)->getHostedState (-1), state);

    source.setInstrumentId ({});
    source.setInstrumentId (ids["Refusing"]);
    // A plug-in that cannot be created leaves this text as the id. It is asserted first, because
    // the copy below would prove nothing if the source held another id.
    ASSERT_EQ (source.getInstrumentId(), "garbage");
    manager->copyInstrument (2, 4);
    EXPECT_EQ (manager->getEngine (4)->getInstrumentId(), "garbage");
}

TEST_F (PlaybackEngineManagerTest, RestoringEnginesContinuesAfterTheLargestId)
{
    const auto master = host.project.makeTrack (*host.arrangement, true);
    auto manager = makeManager();
    // A value off the default, so the volume checked after the restore can only come from the
    // stored data.
    manager->getEngine (1)->getAttachmentForParameter ("inst_vol_id")->setValueAsCompleteGesture (-6.0f);

    auto data = manager->serialize();
    auto engines = std::get<std::vector<Tonvia::Sequencer::SerializedData>> (data.getValues().at ("engines"));
    ASSERT_EQ (engines.size(), 2u);

    for (auto& engine : engines)
        engine.set ("uid", engine.getOrDefault<unsigned int> ("uid", 0) == 1 ? 5u : 9u);
    // The first entry is doubled and then renumbered, so three engines come back with gaps between
    // their ids: 1, 5 and 9. The next id has to follow the largest one, wherever it stands in the
    // list, which gives 10 below.
    engines.push_back (engines.front());
    engines.front().set ("uid", 1u);
    data.set ("engines", engines);

    auto restored = makeManager();
    // Goes through JSON text, so the values have to survive that form as well.
    restored->deserialize (Tonvia::Sequencer::SerializedData::fromJSONString (data.toJSONString()));
    EXPECT_NE (restored->getEngine (1), nullptr);
    EXPECT_NE (restored->getEngine (5), nullptr);
    EXPECT_NE (restored->getEngine (9), nullptr);

    const auto bus = restored->getBusEngines();
    ASSERT_FALSE (bus.empty());
    EXPECT_EQ (bus.front()->getName(), "Master");
    EXPECT_EQ (bus.front()->getAttachedTrackUid(), 0u);
    EXPECT_FLOAT_EQ (bus.front()->getLiveState().volume.load(), -6.0f);
    // Master track and master bus are two things: the track has an engine of the track kind, while
    // the bus is attached to no track and reports uid 0.
    EXPECT_EQ (restored->getEngineForTrack (master->getUid())->getType(), PlaybackEngine::TrackEngine);

    const auto added = host.project.makeTrack (*host.arrangement, false);
    EXPECT_EQ (restored->getEngineForTrack (added->getUid())->getUid(), 10u);

    // Empty data replaces the engines with none, and processBlock() has to cope with that and put
    // out nothing.
    restored->deserialize ({});
    EXPECT_EQ (restored->getBusEngines().size(), 0u) << "no engines at all, not even a master bus";
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    restored->processBlock (buffer, midi);
    EXPECT_TRUE (restored->getForwardingMidi().isEmpty());
}

TEST_F (PlaybackEngineManagerTest, ChordMuteEndsTheMasterTrackNotesButKeepsTheLiveInput)
{
    makeTrackWithChord (host, true, { 60 }, 0.0, 3840.0);
    makeTrackWithChord (host, false, { 48 }, 0.0, 3840.0);
    auto manager = makeManager();
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    manager->setCurrentPlayhead (playingAt (0.0));
    manager->processBlock (buffer, midi);
    // Both notes last 3840 ticks, four quarters, so they still sound when the mute comes.
    ASSERT_EQ (notesOf (manager->getForwardingMidi()).size(), 2u);

    manager->setChordMute (true);
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, 0.5f), 5);
    // Moves on by the 512 samples just played; 24000 samples are one quarter at 48 kHz and 120
    // BPM.
    manager->setCurrentPlayhead (playingAt (512.0 / 24000.0));
    manager->processBlock (buffer, midi);
    auto events = notesOf (manager->getForwardingMidi());
    // Sorted by note, so the comparison does not depend on the order in which the engines add
    // their events.
    std::sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.note < b.note; });
    // 60 ends on the first sample of the block and 70 passes through at sample 5, while 48 on the
    // other track sounds on without an event.
    EXPECT_EQ (events, (std::vector<Event> { { 0, false, 60, 1 }, { 5, true, 70, 1 } }));

    manager->endAllRunningNotes();
    // Otherwise the note-on for 70 would be handed in a second time.
    midi.clear();
    manager->setCurrentPlayhead (playingAt (1024.0 / 24000.0));
    manager->processBlock (buffer, midi);
    // The mute has already ended 60, and 70 came from the live input, so 48 alone gets a note-off.
    // It is not started again, though its note has far to go.
    EXPECT_EQ (notesOf (manager->getForwardingMidi()), (std::vector<Event> { { 0, false, 48, 1 } }));
}

TEST_F (PlaybackEngineManagerTest, UndoingATrackDeletionBringsBackItsEngine)
{
    auto manager = makeManager();
    host.project.makeTrack (*host.arrangement, true);
    const auto track = makeTrackWithChord (host, false, { 64 }, 0.0, 3840.0);
    auto& undo = host.project.undoManager;
    auto* engine = manager->getEngineForTrack (track->getUid());
    // Kept as a number, because the engine pointer must not be used once the track is deleted.
    const auto engineId = engine->getUid();

    // Windows kept off the desktop, watched through safe pointers.
    juce::Component::SafePointer<juce::DocumentWindow> editor;
    // Replaces the fixture's factory, which yields no window. The pointer turns null when the
    // window is destroyed, which shows below that the deletion closed it.
    pluginmanager::PluginInstance::setWindowFactory ([&editor] (juce::AudioProcessor*, const juce::String& title)
                                                     {
                                                         auto window = std::make_unique<juce::DocumentWindow> (title, juce::Colours::black, 0, false);
                                                         editor = window.get();
                                                         return window;
                                                     });
    engine->setInstrumentId (ids["Synth"]);
    ASSERT_NE (editor.getComponent(), nullptr);
    const juce::MemoryBlock patch ("patch", 5);
    engine->setHostedState (-1, patch);
    // The last step before the deletion, and so the one that the final undo takes back.
    engine->getAttachmentForParameter ("inst_vol_id")->setValueAsCompleteGesture (-12.0f);

    // Looks the engine up afresh, since the one from before the deletion is gone. A failed ASSERT
    // leaves just this lambda, and the test itself goes on.
    const auto expectTheTrackSound = [&] (const char* when)
    {
        auto* back = manager->getEngineForTrack (track->getUid());
        ASSERT_NE (back, nullptr) << when;
        EXPECT_EQ (back->getUid(), engineId) << when;
        EXPECT_EQ (back->getInstrumentId(), ids["Synth"]) << when;
        EXPECT_EQ (back->getHostedState (-1), patch) << when;
        EXPECT_FLOAT_EQ (back->getLiveState().volume.load(), -12.0f) << when;
    };

    host.arrangement->deleteTrack (track->getUid(), ProjectFixture::userEdit);
    EXPECT_EQ (manager->getEngineForTrack (track->getUid()), nullptr);
    EXPECT_EQ (manager->getEngine (engineId), nullptr);
    EXPECT_EQ (editor.getComponent(), nullptr) << "a deleted track shows no plug-in window";

    ASSERT_TRUE (undo.undo());
    expectTheTrackSound ("after undo");
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (manager->getEngineForTrack (track->getUid()), nullptr);
    // The redo removed the engine a second time, so its instrument, state and volume have to
    // survive that round as well.
    ASSERT_TRUE (undo.undo());
    expectTheTrackSound ("after undo, redo, undo");

    // The sequence plays again, and the engine's own earlier steps still undo.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Starts where the chord starts, so the note-on of 64 has to fall into this one block.
    manager->setCurrentPlayhead (playingAt (0.0));
    manager->processBlock (buffer, midi);
    const auto events = notesOf (manager->getForwardingMidi());
    EXPECT_NE (std::find_if (events.begin(), events.end(), [] (const Event& event) { return event.isOn && event.note == 64; }), events.end());

    ASSERT_TRUE (undo.undo());
    // The volume step was made on the engine before its deletion and now has to act on the
    // restored one, taking it from -12.0 back to 0.0.
    EXPECT_FLOAT_EQ (manager->getEngine (engineId)->getLiveState().volume.load(), 0.0f);
    EXPECT_TRUE (undo.canUndo()) << "the history is kept";
}
