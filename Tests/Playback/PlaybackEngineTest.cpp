/*
 * Drives single engines by hand and checks the notes they forward, the changes they report and the
 * audio they let through. A test makes a prepared engine, with or without a track, and feeds it
 * one position and block at a time through runBlock(). Engines remember their running notes from
 * block to block, so the order of the calls is part of each test: a jump, stop, wrap or edit is
 * judged by what sounded before it. Notes reach an engine from its track's sequence through
 * updateMidiSequence(), from injectExtraMidi(), or from the buffer handed to processTrack().
 */
#include "Support/EngineTestSupport.h"

#include "Sampler/SoundManager.h"
#include "Utilities/Constants.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>

using Tonvia::Playback::PlaybackEngine;
using namespace Tonvia::Test;

namespace
{
// Turns each notification into a line of text, so a test can compare content and order in one go.
// Tests declare it after the engine, which means it is destroyed first and has to be removed from
// the engine before that.
class RecordingObserver : public PlaybackEngine::Observer
{
public:
    void onInstrumentChanged (PlaybackEngine&, const juce::String& id, const juce::String& name) override
    {
        events.add ("instrument " + id + " " + name);
    }

    void onInsertChanged (PlaybackEngine&, const juce::String& id, int slot, const juce::String& name) override
    {
        events.add ("insert " + juce::String (slot) + " " + id + " " + name);
    }

    juce::StringArray events;
};

class PlaybackEngineTest : public ::testing::Test
{
protected:
    PlaybackEngineTest()
    {
        // Collects the window titles in the fixture and returns a null window. As the function
        // points to the fixture, the destructor replaces it with an empty one.
        pluginmanager::PluginInstance::setWindowFactory ([this] (juce::AudioProcessor*, const juce::String& title)
                                                         {
                                                             windowsOpened.add (title);
                                                             return std::unique_ptr<juce::DocumentWindow>();
                                                         });
    }

    ~PlaybackEngineTest() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    std::unique_ptr<PlaybackEngine> makeEngine (std::shared_ptr<Tonvia::Sequencer::Track> track = nullptr,
                                                PlaybackEngine::EngineTypes type = PlaybackEngine::TrackEngine)
    {
        // The function reads othersSoloed whenever it is called, so a test can change the answer
        // after the engine has been made.
        auto engine = std::make_unique<PlaybackEngine> (1, type, std::move (track), host, [this] (unsigned int) { return othersSoloed; },
                                                        host.project.undoManager);
        engine->prepareToPlay (44100.0, 512, 2);
        return engine;
    }

    /** Runs one block at the position and returns what the engine forwarded. */
    std::vector<Event> runBlock (PlaybackEngine& engine, const juce::AudioPlayHead::PositionInfo& position, int numSamples = 512)
    {
        // The audio is silent and the handed-in MIDI empty, so a forwarded note comes from the
        // sequence, from injected events or from a note that was still running.
        juce::AudioBuffer<float> output (2, numSamples);
        output.clear();
        juce::MidiBuffer midi;
        engine.setCurrentPosition (position);
        engine.processTrack (output, midi);
        return notesOf (engine.getForwardingMidi());
    }

    FakeEngineHost host;
    // The answer to the engine's question whether another engine is soloed.
    bool othersSoloed = false;
    juce::StringArray windowsOpened;
};

juce::String builtIn41()
{
    return Tonvia::Sampler::SoundManager::getIdStrForInternalUid (41);
}
} // namespace

TEST_F (PlaybackEngineTest, ANewTrackEngineHoldsBuiltInSound41AndTheBusNone)
{
    auto engine = makeEngine();
    EXPECT_EQ (engine->getInstrumentId(), builtIn41());
    EXPECT_EQ (engine->getInstrumentName(), "");

    auto bus = makeEngine (nullptr, PlaybackEngine::MasterBus);
    // A bus holds no instrument, so this call leaves its id empty.
    bus->setInstrumentId (builtIn41());
    EXPECT_EQ (bus->getInstrumentId(), "");
    EXPECT_EQ (bus->getName(), "Master");
}

TEST_F (PlaybackEngineTest, ParameterIdentifiersAndTexts)
{
    EXPECT_EQ (PlaybackEngine::getIdForParam (PlaybackEngine::Volume), "inst_vol_id");
    EXPECT_EQ (PlaybackEngine::getIdForParam (PlaybackEngine::InstrumentName), "inst_name");
    // A value that stands for no parameter gives an empty string, here and for the inserts below.
    // For inserts the slot becomes part of the id, so slot 3 gives "insert_3_id".
    EXPECT_EQ (PlaybackEngine::getIdForParam (static_cast<PlaybackEngine::InstrumentParams> (14)), "");
    EXPECT_EQ (PlaybackEngine::getIdForParam (PlaybackEngine::InsertId, 3), "insert_3_id");
    EXPECT_EQ (PlaybackEngine::getIdForParam (static_cast<PlaybackEngine::InsertParams> (3), 2), "");

    auto engine = makeEngine();
    const auto text = [&engine] (const char* id, float value)
    {
        const auto& data = engine->getAttachmentForParameter (id)->getParamData();
        return data.stringFromValue (value, 100, data);
    };
    EXPECT_EQ (text ("inst_attack_id", 250.0f), "250ms");
    EXPECT_EQ (text ("inst_cutoff_id", 20000.0f), "20000.0hz");
    EXPECT_EQ (engine->getAttachmentForParameter ("nothing"), nullptr);

    const auto& volume = engine->getAttachmentForParameter ("inst_vol_id")->getParamData();
    EXPECT_NEAR (volume.range.convertFrom0to1 (0.5f), 0.0f, 0.05f) << "0 dB sits at the slider centre";

    for (int slot = 0; slot < PlaybackEngine::numInserts; ++slot)
        EXPECT_NE (engine->getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::InsertPowered, slot)), nullptr);
}

// Takes one engine through the held id, an unknown one, a plug-in that loads, none at all and a
// plug-in that refuses. Each step starts from what the previous one left, so their order matters.
TEST_F (PlaybackEngineTest, InstrumentChanges)
{
    const auto synth = host.addFake ("Synth", { "instrument" });
    const auto refusing = host.addFake ("Refusing", { "instrument", "fail to create" });
    host.loadPlugins();

    auto engine = makeEngine();
    RecordingObserver observer;
    engine->addObserver (&observer);

    engine->setInstrumentId (builtIn41());
    EXPECT_TRUE (observer.events.isEmpty()) << "the held id changes nothing";

    engine->setInstrumentId ("no such plug-in");
    // No name is known for this id, so the recorded line ends in the space that precedes the empty
    // name.
    EXPECT_EQ (observer.events, juce::StringArray ({ "instrument no such plug-in " }));
    EXPECT_EQ (engine->getInstrumentId(), "no such plug-in") << "the sampler keeps sounding";

    engine->setInstrumentId (synth);
    EXPECT_TRUE (engine->hasHostedInstrument());
    EXPECT_EQ (engine->getInstrumentName(), "Synth");
    EXPECT_EQ (windowsOpened, juce::StringArray ({ "Synth" }));

    // An empty id unloads the hosted plug-in and leaves the engine without an instrument; it does
    // not bring back sound 41.
    engine->setInstrumentId ({});
    EXPECT_EQ (engine->getInstrumentId(), "");
    EXPECT_FALSE (engine->hasHostedInstrument());

    observer.events.clear();
    engine->setInstrumentId (refusing);
    // The change is reported twice: first with the requested id, then, after the creation has
    // failed, with "garbage" in its place. The name stays the same in both.
    EXPECT_EQ (observer.events.joinIntoString ("|"), "instrument " + refusing + " Refusing|instrument garbage Refusing");
    EXPECT_EQ (engine->getInstrumentId(), "garbage");
    engine->removeObserver (&observer);
}

TEST_F (PlaybackEngineTest, InsertSlots)
{
    const auto a = host.addFake ("A", {});
    const auto b = host.addFake ("B", { "bypass" });
    host.loadPlugins();

    auto engine = makeEngine();
    engine->setInsertId (a, 1);
    engine->setInsertId (b, 3);
    // There is no slot 7, so the call has no effect and the count stays at two.
    engine->setInsertId (a, 7);
    EXPECT_EQ (engine->getNumInsertsLoaded(), 2);
    EXPECT_EQ (engine->getInsertId (7), "");

    // Switched off before the swap to show that the power state travels with the plug-in: A takes
    // it along to slot 3, and B arrives in slot 1 switched on.
    engine->getAttachmentForParameter ("insert_1_powered_id")->setValueAsCompleteGesture (0.0f);

    RecordingObserver observer;
    engine->addObserver (&observer);
    engine->swapInsertIndices (1, 3);
    EXPECT_EQ (observer.events.joinIntoString ("|"), "insert 1 " + b + " B|insert 3 " + a + " A");
    EXPECT_EQ (engine->getInsertName (3), "A");
    EXPECT_FALSE (engine->getLiveState().inserts[3].powered);
    EXPECT_TRUE (engine->getLiveState().inserts[1].powered);

    observer.events.clear();
    // One index of each pair is out of range, -1 here and 5 below, so nothing moves and no
    // observer is told.
    engine->swapInsertIndices (-1, 2);
    engine->swapInsertIndices (2, 5);
    EXPECT_TRUE (observer.events.isEmpty());
    engine->removeObserver (&observer);

    // Slot 1 now holds B, the fake with a bypass parameter. Power and bypass are opposites, so a
    // power of 0 has to arrive at the plug-in as 1.
    engine->getAttachmentForParameter ("insert_1_powered_id")->setValueAsCompleteGesture (0.0f);
    EXPECT_EQ (engine->getHostedProcessor (1)->getBypassParameter()->getValue(), 1.0f) << "bypassed through its own parameter";

    // An empty id clears the slot; A in slot 3 is the one that remains.
    engine->setInsertId ({}, 1);
    EXPECT_EQ (engine->getNumInsertsLoaded(), 1);
}

TEST_F (PlaybackEngineTest, ANoteFromTick0To960At120Bpm)
{
    auto track = makeTrackWithChord (host, false, { 60 }, 0.0, 960.0);
    juce::MidiMessageSequence exported;
    track->exportMidiMessages (exported);
    ASSERT_EQ (exported.getNumEvents(), 2);
    // The end is taken from the export instead of being assumed at tick 960, because the engine is
    // compared with what the track really hands out.
    const auto offTick = exported.getEventTime (1);

    auto engine = makeEngine (track);
    engine->updateMidiSequence();

    // Ticks per sample: 2 quarters a second * 960 / 44100 = 0.0435, so a quarter of 960 ticks
    // takes 22050 samples.
    const auto tps = 120.0 / 60.0 / 44100.0 * 960.0;
    std::vector<Event> all;
    double ppq = 0.0;

    // Fifty blocks make 25600 samples and so reach past the end of the note. The position moves on
    // by 512 / 22050 = 0.0232 quarters per block.
    for (int block = 0; block < 50; ++block, ppq += 512.0 * tps / 960.0)
        for (auto event : runBlock (*engine, playingAt (ppq)))
        {
            // Event samples count from the block's start; adding the blocks before gives the
            // sample since position 0.
            event.sample += block * 512;
            all.push_back (event);
        }

    ASSERT_EQ (all.size(), 2u);
    EXPECT_EQ (all[0], (Event { 0, true, 60, 1 }));
    // Finds the block that holds the end and then rounds down the rest within that block, because
    // events are placed relative to their block. An end at tick 960 would fall into block 43,
    // which starts at sample 22016, about 34 samples in.
    const auto offBlock = static_cast<int> (offTick / tps) / 512;
    const auto blockStartTicks = offBlock * 512 * tps;
    EXPECT_EQ (all[1], (Event { offBlock * 512 + static_cast<int> (std::floor ((offTick - blockStartTicks) / tps)), false, 60, 1 }));
}

TEST_F (PlaybackEngineTest, SixEightCountsQuarterNotesLikeTheTransport)
{
    // The note starts one quarter in. Taking the eighth of 6/8 as the beat would put it near
    // sample 11025 instead of 22050.
    auto track = makeTrackWithChord (host, false, { 64 }, 960.0, 960.0);
    auto engine = makeEngine (track);
    engine->updateMidiSequence();

    // One quarter at 120 bpm is 22050 samples, whatever the time signature.
    const auto tps = 120.0 / 60.0 / 44100.0 * 960.0;
    std::vector<Event> all;

    for (int block = 0; block < 50; ++block)
        for (auto event : runBlock (*engine, playingAt (block * 512.0 * tps / 960.0, 120.0, 6, 8)))
        {
            event.sample += block * 512;
            all.push_back (event);
        }

    ASSERT_FALSE (all.empty());
    EXPECT_TRUE (all[0].isOn);
    EXPECT_NEAR (all[0].sample, 22050, 1) << "one sample early by rounding at most";
}

TEST_F (PlaybackEngineTest, LoopWrapStopAndJump)
{
    // The note lasts 7680 ticks, eight quarters, so it covers every position used below. Its ends
    // are therefore caused by the wrap and the stop and not by its own length.
    auto track = makeTrackWithChord (host, false, { 60 }, 0.0, 3840.0 * 2);
    auto engine = makeEngine (track);
    engine->updateMidiSequence();

    // A loop over the first quarter: the block holding its end ends the note at the wrap
    // sample and starts it again from the loop start.
    auto position = playingAt (0.0);
    // Loop points count in quarters, so this loop ends at sample 22050.
    position.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 1.0 });
    position.setIsLooping (true);
    EXPECT_EQ (runBlock (*engine, position), (std::vector<Event> { { 0, true, 60, 1 } }));

    const auto samplesPerQuarter = 22050;
    // Rounds down to a whole block: 22050 / 512 gives 43, so the block starts at 22016 and the
    // loop's end lies 34 samples inside it.
    const auto blockStart = (samplesPerQuarter / 512) * 512;
    position.setPpqPosition (blockStart / static_cast<double> (samplesPerQuarter));
    engine->setCurrentPosition (position);
    (void) runBlock (*engine, playingAt (blockStart / static_cast<double> (samplesPerQuarter) - 512.0 / samplesPerQuarter));
    // The block just before this one has been run, so the position follows on without a jump and
    // the events come from the wrap alone.
    const auto wrapped = runBlock (*engine, position);
    ASSERT_EQ (wrapped.size(), 2u);
    // Both events fall on the same sample, so their order counts: with the note-off second, the
    // restarted note would be cut at once.
    EXPECT_EQ (wrapped[0], (Event { samplesPerQuarter - blockStart, false, 60, 1 }));
    EXPECT_EQ (wrapped[1], (Event { samplesPerQuarter - blockStart, true, 60, 1 }));

    // Stopping ends the note in the first stopped block.
    auto stopped = playingAt (0.5);
    stopped.setIsPlaying (false);
    // The stopped position still lies inside the note, so it is the stop that ends it, at the
    // first sample.
    EXPECT_EQ (runBlock (*engine, stopped), (std::vector<Event> { { 0, false, 60, 1 } }));
}

TEST_F (PlaybackEngineTest, AJumpEndsTheNotesThatNoLongerCoverThePosition)
{
    auto track = makeTrackWithChord (host, false, { 60 }, 960.0, 960.0);
    auto engine = makeEngine (track);
    engine->updateMidiSequence();

    (void) runBlock (*engine, playingAt (0.99));
    // The block at 0.99 began at sample 21829.5 and so already passed the note's start at 22050.
    // This one follows on directly, and a note that merely sounds on produces no event.
    ASSERT_EQ (runBlock (*engine, playingAt (0.99 + 512.0 / 22050.0)).size(), 0u);
    // Stepping back to 1.0 brings the start into the block again. The running note still covers
    // this position, so no note-off is added and a single event remains.
    auto events = runBlock (*engine, playingAt (1.0));
    ASSERT_EQ (events.size(), 1u) << "the note starts at the quarter";
    // Position 0.2 lies before the note, which runs from 1 to 2 quarters, so the jump ends it at
    // the first sample.
    EXPECT_EQ (runBlock (*engine, playingAt (0.2)), (std::vector<Event> { { 0, false, 60, 1 } }));
}

TEST_F (PlaybackEngineTest, OutputChannels)
{
    struct Case
    {
        int channel;
        std::vector<Event> expected;
    };

    // Forwarding works for channels 1 to 16. The values 0 and 17 lie just outside and forward
    // nothing, while 10 also shows that the event's own channel 1 is replaced.
    for (const auto& c : { Case { 0, {} }, Case { 10, { { 0, true, 60, 10 } } }, Case { 17, {} } })
    {
        auto engine = makeEngine();
        engine->setMidiChannelOut (c.channel);
        juce::MidiBuffer injected;
        injected.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
        engine->injectExtraMidi (injected);
        // The default position is not playing, so injected notes have to pass without a running
        // transport.
        EXPECT_EQ (runBlock (*engine, {}), c.expected) << "channel " << c.channel;
    }
}

TEST_F (PlaybackEngineTest, OutputChannelIsUndoable)
{
    auto engine = makeEngine();
    engine->setMidiChannelOut (5);
    EXPECT_EQ (engine->getMidiChannelOut(), 5);
    // A new engine sends on channel 1, so one undo step has to lead back there.
    host.project.undoManager.undo();
    EXPECT_EQ (engine->getMidiChannelOut(), 1);
}

TEST_F (PlaybackEngineTest, InjectedEventsBeyondTheBlockArriveLater)
{
    auto engine = makeEngine();
    juce::MidiBuffer injected;
    // Sample 1000 lies beyond the 512 samples of the first block. The event waits and comes out in
    // the second at 1000 - 512 = 488.
    injected.addEvent (juce::MidiMessage::noteOn (1, 62, 0.5f), 1000);
    engine->injectExtraMidi (injected);

    EXPECT_TRUE (runBlock (*engine, {}).empty());
    EXPECT_EQ (runBlock (*engine, {}), (std::vector<Event> { { 488, true, 62, 1 } }));
}

// Sends the same all-notes-off message along two paths. From the buffer given to processTrack() it
// must leave the running note alone; injected, it has to end it.
TEST_F (PlaybackEngineTest, AllNotesOffInTheBlockEndsRunningNotesButHandedInMidiDoesNot)
{
    auto engine = makeEngine();
    juce::MidiBuffer injected;
    injected.addEvent (juce::MidiMessage::noteOn (1, 62, 0.5f), 0);
    engine->injectExtraMidi (injected);
    (void) runBlock (*engine, {});

    juce::AudioBuffer<float> output (2, 512);
    juce::MidiBuffer handedIn;
    handedIn.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    // Called directly because runBlock() always hands in an empty MIDI buffer.
    engine->processTrack (output, handedIn);
    EXPECT_TRUE (notesOf (engine->getForwardingMidi()).empty()) << "the handed-in message leaves the running notes";

    // Emptied before reuse, since otherwise the old note-on would be injected a second time.
    injected.clear();
    injected.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    engine->injectExtraMidi (injected);
    EXPECT_EQ (runBlock (*engine, {}), (std::vector<Event> { { 0, false, 62, 1 } }));
}

TEST_F (PlaybackEngineTest, ChordMuteStopsTheSequenceButNotTheLiveMidi)
{
    auto track = makeTrackWithChord (host, true, { 60 }, 0.0, 3840.0);
    auto engine = makeEngine (track);
    engine->updateMidiSequence();
    ASSERT_EQ (runBlock (*engine, playingAt (0.0)).size(), 1u);

    // Muting silences the sequence from the next block on and also ends the note it had started,
    // so nothing is left hanging.
    engine->setChordMute (true);
    EXPECT_EQ (runBlock (*engine, playingAt (512.0 / 22050.0)), (std::vector<Event> { { 0, false, 60, 1 } }));

    juce::AudioBuffer<float> output (2, 512);
    juce::MidiBuffer live;
    live.addEvent (juce::MidiMessage::noteOn (1, 70, 0.5f), 3);
    engine->setCurrentPosition (playingAt (1024.0 / 22050.0));
    // The live note comes in the handed-in buffer, which the mute does not touch, and keeps its
    // place at sample 3.
    engine->processTrack (output, live);
    EXPECT_EQ (notesOf (engine->getForwardingMidi()), (std::vector<Event> { { 3, true, 70, 1 } }));
}

TEST_F (PlaybackEngineTest, AClipEditWhilePlayingKeepsTheNotesStillHeld)
{
    auto track = makeTrackWithChord (host, false, { 60, 64 }, 0.0, 3840.0);
    auto engine = makeEngine (track);
    engine->updateMidiSequence();
    ASSERT_EQ (runBlock (*engine, playingAt (0.0)).size(), 2u);

    const auto clip = track->getClips().front();
    host.arrangement->getClip (clip)->getNoteSequence()->setChord ({ 60, 67 }, ProjectFixture::userEdit);
    // The engine learns of the edit through this call. It then has to compare its running notes
    // with the new sequence: 60 is in both chords and goes on, 64 is gone and gets its note-off.
    engine->updateMidiSequence();

    const auto events = runBlock (*engine, playingAt (512.0 / 22050.0));
    EXPECT_EQ (events, (std::vector<Event> { { 0, false, 64, 1 } })) << "60 keeps sounding; 67 started before the position";
}

TEST_F (PlaybackEngineTest, MuteFadesAndSoloSilencesOthersButNeverTheMasterBus)
{
    // A bus processes what is already in the buffer, so it is given a constant 1 whose level shows
    // the gain directly. A track engine gets silence, as its test asks isAudible() alone.
    const auto fill = [] (PlaybackEngine& engine, bool bus)
    {
        juce::AudioBuffer<float> output (2, 2048);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (output.getWritePointer (c), bus ? 1.0f : 0.0f, 2048);
        juce::MidiBuffer midi;
        if (bus)
            engine.processBus (output, midi);
        else
            engine.processTrack (output, midi);
        return output;
    };

    auto bus = makeEngine (nullptr, PlaybackEngine::MasterBus);
    bus->getAttachmentForParameter ("inst_mute_id")->setValueAsCompleteGesture (1.0f);
    // The fade takes 0.02 * 44100 = 882 samples, so sample 400 lies inside it and sample 1000
    // behind it.
    const auto faded = fill (*bus, true);
    EXPECT_GT (faded.getSample (0, 0), 0.9f);
    EXPECT_GT (faded.getSample (0, 400), 0.0f) << "fading over 0.02 s";
    EXPECT_EQ (faded.getSample (0, 1000), 0.0f);
    EXPECT_FALSE (bus->isAudible());

    bus->getAttachmentForParameter ("inst_mute_id")->setValueAsCompleteGesture (0.0f);
    // From here on another engine counts as soloed. The bus has to stay audible all the same,
    // while the track below falls silent until it is soloed itself.
    othersSoloed = true;
    (void) fill (*bus, true);
    EXPECT_TRUE (bus->isAudible());

    auto track = makeEngine();
    (void) fill (*track, false);
    EXPECT_FALSE (track->isAudible());
    track->getAttachmentForParameter ("inst_solo_id")->setValueAsCompleteGesture (1.0f);
    (void) fill (*track, false);
    EXPECT_TRUE (track->isAudible());
}

// If the note ended by the jump stayed on the list of running notes, the second note of the same
// pitch could be confused with it at the wrap. The test therefore looks at both the forwarded
// events and the list.
TEST_F (PlaybackEngineTest, ANoteEndedByAJumpIsForgottenSoTheNextOneOfItsPitchEnds)
{
    // Two notes of one pitch, over quarters 1 to 2 and 4 to 5.
    auto track = host.project.makeTrack (*host.arrangement, false);
    for (const auto start : { 960.0, 3840.0 })
        track->attachClip (host.project.makeChordClip (*host.arrangement, { 60 }), start, 960.0, ProjectFixture::userEdit);
    auto engine = makeEngine (track);
    engine->updateMidiSequence();
    const auto runningNotes = [&engine]
    {
        std::vector<int> notes;
        engine->forEachRunningNote ([&notes] (int note) { notes.push_back (note); });
        return notes;
    };

    ASSERT_EQ (runBlock (*engine, playingAt (1.0)), (std::vector<Event> { { 0, true, 60, 1 } }));
    EXPECT_EQ (runBlock (*engine, playingAt (2.5)), (std::vector<Event> { { 0, false, 60, 1 } })) << "located past its end";
    EXPECT_TRUE (runningNotes().empty()) << "its key no longer shows as playing";

    // A loop from 2.5 to 4.5 quarters: the second note must end at the wrap.
    auto position = playingAt (4.0);
    // The loop starts at 2.5, between the two notes, so nothing begins again after the wrap and
    // the note-off is the one event expected.
    position.setLoopPoints (juce::AudioPlayHead::LoopPoints { 2.5, 4.5 });
    position.setIsLooping (true);
    EXPECT_EQ (runBlock (*engine, position), (std::vector<Event> { { 0, true, 60, 1 } }));
    // Starts the block 100 samples before the loop's end, so the wrap falls at sample 100, give or
    // take one by rounding. The note runs from 4 to 5 quarters and covers this position, so the
    // jump does not end it.
    position.setPpqPosition (4.5 - 100.0 / 22050.0);
    const auto wrapped = runBlock (*engine, position);
    ASSERT_EQ (wrapped.size(), 1u);
    EXPECT_FALSE (wrapped[0].isOn);
    EXPECT_NEAR (wrapped[0].sample, 100, 1);
    EXPECT_TRUE (runningNotes().empty());
}

// The key 72 was injected and is not part of the track's sequence. Replacing the sequence must
// therefore end 60, which the new chord lacks, and leave 72 running.
TEST_F (PlaybackEngineTest, AClipEditLeavesAHeldKeySounding)
{
    auto track = makeTrackWithChord (host, false, { 60 }, 0.0, 3840.0);
    auto engine = makeEngine (track);
    engine->updateMidiSequence();
    juce::MidiBuffer held;
    held.addEvent (juce::MidiMessage::noteOn (1, 72, 0.5f), 0);
    engine->injectExtraMidi (held);
    ASSERT_EQ (runBlock (*engine, playingAt (0.0)).size(), 2u);

    const auto clip = track->getClips().front();
    host.arrangement->getClip (clip)->getNoteSequence()->setChord ({ 64 }, ProjectFixture::userEdit);
    engine->updateMidiSequence();

    // The new note 64 starts at tick 0, before this block, so it does not begin in the middle and
    // a single note-off is left.
    EXPECT_EQ (runBlock (*engine, playingAt (512.0 / 22050.0)), (std::vector<Event> { { 0, false, 60, 1 } }));
    std::vector<int> running;
    engine->forEachRunningNote ([&running] (int note) { running.push_back (note); });
    EXPECT_EQ (running, std::vector<int> { 72 });
}

TEST_F (PlaybackEngineTest, ALongDragWhileNoBlockRunsEndsAtItsLastValue)
{
    auto bus = makeEngine (nullptr, PlaybackEngine::MasterBus);
    auto pan = bus->getAttachmentForParameter ("inst_pan_id");
    pan->beginGesture();
    // The 2001 steps lead from 100 down to 100 - 2000 / 10 = -100. No block runs in between, so
    // the changes pile up unread, and the last one has to win however many came before it.
    for (int step = 0; step <= 2000; ++step)
        pan->setValue (100.0f - static_cast<float> (step) / 10.0f, true, true);
    pan->endGesture();

    // The panner glides for 50 ms; the block is longer.
    juce::AudioBuffer<float> output (2, 4096);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (output.getWritePointer (channel), 1.0f, output.getNumSamples());
    juce::MidiBuffer midi;
    bus->processBus (output, midi);
    EXPECT_GT (output.getSample (0, 4095), 0.5f);
    // At -100 the right channel has to be exactly silent; a lost final step would leave a small
    // remainder in it.
    EXPECT_EQ (output.getSample (1, 4095), 0.0f) << "hard left";
}
