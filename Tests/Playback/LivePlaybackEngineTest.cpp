/*
 * Queues, stops and mutes clips on a live playback engine and checks the MIDI it writes, one
 * 512-sample block at a time. A request made between blocks shows in the notes of the next block()
 * call, while the shown clip state and the observer's calls are read after timerCallback(). The
 * fixture holds one host, one master track and the last processed buffer. Expected notes are built
 * with ons() and offs(), and sorted() brings the engine's output into the same order before the
 * two are compared.
 */
#include "Playback/LivePlaybackEngine.h"

#include "Support/EngineTestSupport.h"

#include <gtest/gtest.h>

using Tonvia::Playback::LivePlaybackEngine;
using Tonvia::Playback::Source;
using namespace Tonvia::Test;

namespace
{
constexpr int blockSize = 512;

// Records the clip and source of each reported start and drops the first two arguments.
// observation is declared after calls, so the list exists before the observer is set up and
// outlives it.
struct Heard : public LivePlaybackEngine::Observer
{
    explicit Heard (LivePlaybackEngine& engine) : observation (*this, engine) {}

    void playbackStarted (unsigned int, unsigned int, unsigned int clipUid, Source source) override { calls.emplace_back (clipUid, source); }

    std::vector<std::pair<unsigned int, Source>> calls;
    Tonvia::Sequencer::ScopedObserver<Heard, LivePlaybackEngine> observation;
};

/** A main arrangement with a master track, and the live playback engine of a fake host,
    prepared at 48 kHz; blocks are 512 samples. */
class LivePlaybackEngineTest : public ::testing::Test
{
protected:
    LivePlaybackEngineTest() { live().prepareToPlay (48000.0); }

    LivePlaybackEngine& live() { return *host.live; }
    unsigned int arrangementUid() const { return host.engines.arrangement->getUid(); }

    // Makes the chord clip in the arrangement, then attaches it to the master track. The returned
    // uid, together with arrangementUid(), is what the queue and stop requests take.
    unsigned int addChord (const std::vector<unsigned char>& keys, double start)
    {
        const auto clip = host.engines.project.makeChordClip (*host.engines.arrangement, keys);
        master->attachClip (clip, start, 3840.0, ProjectFixture::userEdit);
        return clip;
    }

    // The buffer is taken by value and the engine edits that copy in place, so the caller's MIDI
    // stays as it was. The result holds notes alone, so the whole buffer is kept in lastBlock for
    // checks on other messages.
    std::vector<Event> block (juce::MidiBuffer midi = {})
    {
        live().process (blockSize, midi, nullptr);
        lastBlock = midi;
        return notesOf (midi);
    }

    // Channel 1 is fixed here, and the keys have to be given in ascending order because the result
    // is compared with sorted() output.
    static std::vector<Event> ons (const std::vector<unsigned char>& keys, int sample = 0)
    {
        std::vector<Event> events;
        for (const auto key : keys)
            events.push_back ({ sample, true, key, 1 });
        return events;
    }

    // Turns expected note-ons into the matching note-offs, keeping sample and channel: offs (ons
    // ({ 60, 64, 67 })) stands for three ends at sample 0 on channel 1.
    static std::vector<Event> offs (std::vector<Event> events)
    {
        for (auto& event : events)
            event.isOn = false;
        std::sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.note < b.note; });
        return events;
    }

    // Puts note-offs before note-ons and orders each group by key, so a test does not depend on
    // the order of events within a block. The sample plays no part in the ordering; it counts only
    // in the comparison that follows.
    static std::vector<Event> sorted (std::vector<Event> events)
    {
        std::sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.isOn == b.isOn ? a.note < b.note : ! a.isOn; });
        return events;
    }

    // host has to stay ahead of master, whose initialiser already uses the host's project and
    // arrangement.
    FakeLiveHost host;
    std::shared_ptr<Tonvia::Sequencer::Track> master = host.engines.project.makeTrack (*host.engines.arrangement, true);
    juce::MidiBuffer lastBlock;
};

TEST_F (LivePlaybackEngineTest, OfTwoRequestsBetweenBlocksOnlyTheSecondPlays)
{
    const auto first = addChord ({ 60, 64, 67 }, 0.0);
    const auto second = addChord ({ 62, 65, 69 }, 3840.0);
    Heard heard (live());

    live().addClipToQueue (arrangementUid(), first, false);
    // No block runs between the two requests, so this one replaces the first: keys 60, 64 and 67
    // stay silent and the observer hears of a single start.
    live().addClipToQueue (arrangementUid(), second, false);
    EXPECT_EQ (sorted (block()), ons ({ 62, 65, 69 }));

    live().timerCallback();
    EXPECT_EQ (live().getCurrentlyPlayingClip().clipUid, second);
    EXPECT_TRUE (live().getCurrentlyPlayingClip().isHeldChord);
    EXPECT_EQ (heard.calls, (std::vector<std::pair<unsigned int, Source>> { { second, Source::Queue } }));
    EXPECT_TRUE (host.engines.keyboard.getStateForKey (65, Tonvia::KeyStateBitSet::LivePlaying));
}

TEST_F (LivePlaybackEngineTest, QueueingWhatPlaysStopsItAndForcedReplayRestartsIt)
{
    const auto clip = addChord ({ 60, 64, 67 }, 0.0);

    live().addClipToQueue (arrangementUid(), clip, false);
    block();
    // Without force, a request for the clip that is already playing acts as a toggle and ends it.
    live().addClipToQueue (arrangementUid(), clip, false);
    EXPECT_EQ (sorted (block()), offs (ons ({ 60, 64, 67 })));
    live().timerCallback();
    EXPECT_EQ (live().getCurrentlyPlayingClip(), LivePlaybackEngine::PlaybackState {});
    EXPECT_FALSE (host.engines.keyboard.getStateForKey (60, Tonvia::KeyStateBitSet::LivePlaying));

    live().addClipToQueue (arrangementUid(), clip, true);
    block();
    block();
    live().addClipToQueue (arrangementUid(), clip, true);
    const auto replayed = sorted (block());
    // The restart may also end the old notes in this block, so only note-ons at sample 0 are
    // counted, one for each of the three keys.
    EXPECT_EQ (std::count_if (replayed.begin(), replayed.end(), [] (const Event& event) { return event.isOn && event.sample == 0; }), 3);
}

TEST_F (LivePlaybackEngineTest, AStopRequestStopsWhateverPlaysUnlessLatched)
{
    const auto clip = addChord ({ 60, 64, 67 }, 0.0);
    live().addClipToQueue (arrangementUid(), clip, false);
    block();

    // These uids are not those of the playing chord, and it stops all the same.
    live().stopClip (9999, 4242);
    EXPECT_EQ (sorted (block()), offs (ons ({ 60, 64, 67 })));

    live().setLatch (true);
    live().addClipToQueue (arrangementUid(), clip, false);
    block();
    live().stopClip (arrangementUid(), clip);
    // With latch on, even the right uids stop nothing. The block is empty because a held chord
    // writes nothing more once it has started.
    EXPECT_TRUE (block().empty());
    live().timerCallback();
    EXPECT_EQ (live().getCurrentlyPlayingClip().clipUid, clip);

    // A forced stop still stops a latched chord.
    live().stopPlayback (true);
    EXPECT_EQ (sorted (block()), offs (ons ({ 60, 64, 67 })));
}

TEST_F (LivePlaybackEngineTest, AHeldChordOutlastsItsSequence)
{
    const auto clip = addChord ({ 60, 64, 67 }, 0.0);
    // The 60 blocks below are 30720 samples, more than the 24000 of a quarter note at 48 kHz and
    // 120 BPM.
    live().addClipToQueue (arrangementUid(), clip, false);

    // Well past the quarter note the held chord's export lasts.
    for (int i = 0; i < 60; ++i)
        block();

    live().timerCallback();
    EXPECT_EQ (live().getCurrentlyPlayingClip().clipUid, clip);
    EXPECT_EQ (live().getCurrentlyPlayingClip().source, Source::Queue);
}

TEST_F (LivePlaybackEngineTest, QuantisedRequestsStartOnTheNextBeat)
{
    const auto clip = addChord ({ 60, 64, 67 }, 0.0);
    live().setPlayQuantize (true);

    // 48 kHz at 120 BPM: a beat is 24000 samples.
    for (const auto& [position, start] : std::vector<std::pair<std::int64_t, int>> { { 23800, 200 }, { 24000, 0 } })
    {
        auto playhead = playingAt (0.0);
        playhead.setTimeInSamples (position);
        live().setCurrentPlayhead (playhead);
        // Clears the chord of the previous round; otherwise the unforced request below would
        // toggle it off. Nothing here moves the playhead on, so the clearing block and the checked
        // block see the same position: from 23800 the beat is 200 samples away.
        live().stopPlayback (true);
        block();

        live().addClipToQueue (arrangementUid(), clip, false);
        EXPECT_EQ (sorted (block()), ons ({ 60, 64, 67 }, start)) << position;
    }

    // Away from the grid the request waits.
    auto playhead = playingAt (0.0);
    // This block covers samples 1000 to 1511, and the next beat is at 24000.
    playhead.setTimeInSamples (1000);
    live().setCurrentPlayhead (playhead);
    live().stopPlayback (true);
    block();
    live().addClipToQueue (arrangementUid(), clip, false);
    EXPECT_TRUE (block().empty());
}

TEST_F (LivePlaybackEngineTest, ChordMuteHidesTheSequenceButItStillPlays)
{
    const auto clip = addChord ({ 60, 64, 67 }, 0.0);
    live().setChordMute (true);
    live().addClipToQueue (arrangementUid(), clip, false);

    // Muting takes the notes out of the output, yet the clip still counts as playing once the
    // timer has run.
    EXPECT_TRUE (block().empty());
    live().timerCallback();
    EXPECT_EQ (live().getCurrentlyPlayingClip().clipUid, clip);
}

TEST_F (LivePlaybackEngineTest, AllNotesOffStopsEverythingAndPassesOn)
{
    const auto clip = addChord ({ 60, 64, 67 }, 0.0);
    live().addClipToQueue (arrangementUid(), clip, false);
    block();

    juce::MidiBuffer panic;
    // The message sits at sample 5, but the notes are expected to end at sample 0.
    panic.addEvent (juce::MidiMessage::allNotesOff (1), 5);
    EXPECT_EQ (sorted (block (panic)), offs (ons ({ 60, 64, 67 })));
    EXPECT_TRUE (std::any_of (lastBlock.begin(), lastBlock.end(), [] (const juce::MidiMessageMetadata& metadata) { return metadata.getMessage().isAllNotesOff(); }));

    live().timerCallback();
    EXPECT_EQ (live().getCurrentlyPlayingClip(), LivePlaybackEngine::PlaybackState {});
}

TEST_F (LivePlaybackEngineTest, AnEmptyTrackShowsAsNothingPlaying)
{
    const auto empty = host.engines.project.makeTrack (*host.engines.arrangement, false);
    Heard heard (live());

    // A track without clips, then two requests with uids that were not taken from the project:
    // none may play a note or reach the observer.
    live().addTrackToQueue (arrangementUid(), empty->getUid());
    live().addTrackToQueue (arrangementUid(), 4242);
    live().addClipToQueue (4242, 1, false);
    EXPECT_TRUE (block().empty());
    live().timerCallback();

    EXPECT_EQ (live().getCurrentlyPlayingClip(), LivePlaybackEngine::PlaybackState {});
    EXPECT_TRUE (heard.calls.empty());
}

TEST_F (LivePlaybackEngineTest, AWholeTrackShowsTheClipUnderItsPosition)
{
    addChord ({ 60, 64, 67 }, 0.0);
    live().addTrackToQueue (arrangementUid(), master->getUid());
    EXPECT_EQ (sorted (block()), ons ({ 60, 64, 67 }));

    live().timerCallback();
    EXPECT_TRUE (live().getCurrentlyPlayingClip().isTrack);
    EXPECT_EQ (live().getCurrentlyPlayingClip().trackUid, master->getUid());
    // The request named a track and no clip; the clip shown is the one at the start of the track.
    EXPECT_EQ (live().getCurrentlyPlayingClip().clipUid, master->getClips().front());
}

TEST_F (LivePlaybackEngineTest, WithoutAPreparedRateTheBlockIsLeftAlone)
{
    FakeLiveHost unprepared;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    // prepareToPlay() was not called on this host, so the message that stops everything in a
    // prepared engine just stays in the buffer.
    unprepared.live->process (blockSize, midi, nullptr);
    EXPECT_EQ (midi.getNumEvents(), 1);

    auto playhead = playingAt (0.0, 0.0);
    live().setCurrentPlayhead (playhead);
    const auto clip = addChord ({ 60 }, 0.0);
    live().addClipToQueue (arrangementUid(), clip, false);
    EXPECT_TRUE (block().empty());
}
} // namespace
