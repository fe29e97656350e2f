/*
 * Plays keys through the whole live path and checks what finally sounds. In each block the bound
 * keys are handled first, then the keys lock, then the live engine, and last the engine manager
 * renders the result, which the tests read as impulses or as forwarded MIDI. Changes to zones,
 * scales and clips belong to the message side, and rig.timers() carries them over before the next
 * block. Played notes that feed an arpeggio are answered by a worker, so those tests wait for it
 * between two blocks. The last two tests run the same path to count allocations and to let two
 * threads work at once.
 */
#include "Support/LivePlayingRig.h"

#include "Bind/Zone.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>

using Tonvia::Parameters::KeysLockType;
using namespace Tonvia::Test;

namespace
{
juce::MidiMessage on (int key, float velocity = 1.0f) { return juce::MidiMessage::noteOn (1, key, velocity); }
juce::MidiMessage off (int key) { return juce::MidiMessage::noteOff (1, key); }

// The expected sum of impulse heights for a chord, each key adding key / 128: { 48, 55 } gives 103
// / 128, about 0.805. Velocity has no share in it. Chords with equal key sums look alike, such as
// { 50, 53 }, so use the forwarded notes where the exact keys matter.
float heightOf (const std::vector<unsigned char>& keys)
{
    return std::accumulate (keys.begin(), keys.end(), 0.0f, [] (float sum, unsigned char key) { return sum + key / 128.0f; });
}

// Adds up the heights whatever their samples; silence gives 0.
float totalOf (const std::vector<std::pair<int, float>>& impulses)
{
    return std::accumulate (impulses.begin(), impulses.end(), 0.0f, [] (float sum, const auto& impulse) { return sum + impulse.second; });
}

class LivePlayingEndToEnd : public ::testing::Test
{
protected:
    void bindMainTrack()
    {
        rig.host.bindModel->setBoundZone (Tonvia::Bind::MainTrack);
        // The timers have to run before the block: they bring the new zone to the point where a
        // block can pick it up. A key pressed before both have run would not meet the new
        // bindings.
        rig.timers();
        rig.block(); // takes the new key table over
    }

    LivePlayingRig rig;
};

TEST_F (LivePlayingEndToEnd, ABoundKeyPlaysItsChordFromTheStartOfTheBlock)
{
    bindMainTrack();
    ASSERT_EQ (rig.host.bindModel->getBoundKeys(), (std::vector<std::uint8_t> { 48, 50, 52, 53, 55 }));

    // The key arrives at sample 300, yet its chord is expected from sample 0. Key 50 is the second
    // bound key, so it plays chords[1].
    rig.block ({ { on (50), 300 } });
    const auto impulses = rig.impulses();
    ASSERT_FALSE (impulses.empty());
    EXPECT_EQ (impulses.front().first, 0);
    EXPECT_NEAR (totalOf (impulses), heightOf (rig.chords[1]), 1.0e-4f);

    // A second press of the key stops it; another key plays its own chord.
    rig.block ({ { on (52), 0 } });
    EXPECT_NEAR (totalOf (rig.impulses()), heightOf (rig.chords[2]), 1.0e-4f);
    // No release of 52 came in between, and the repeated press ends the chord without a new
    // impulse.
    rig.block ({ { on (52), 0 } });
    EXPECT_TRUE (rig.impulses().empty());
}

// Faster than the message thread's timer comes: each press plays, also past the copies the key
// had ready.
TEST_F (LivePlayingEndToEnd, AFastRepeatOfABoundKeyPlaysEveryPress)
{
    bindMainTrack();

    for (int press = 0; press < 5; ++press)
    {
        // Velocities run from 0.5 to 0.9 and the expected height stays the same. rig.timers() is
        // left out of the loop on purpose of the case tested: nothing on the message side runs
        // between presses.
        rig.block ({ { on (50, 0.5f + 0.1f * static_cast<float> (press)), 0 } });
        EXPECT_NEAR (totalOf (rig.impulses()), heightOf (rig.chords[1]), 1.0e-4f) << "press " << press;
        // The release makes the next press a new start; a repeated press without one stops the
        // chord.
        rig.block ({ { off (50), 0 } });
    }
}

TEST_F (LivePlayingEndToEnd, AChordBoundFromTrackTwoSoundsInItsEngine)
{
    rig.host.bindModel->setBoundZone (Tonvia::Bind::ArrangeTrack0);
    rig.timers();
    rig.block();
    ASSERT_EQ (rig.host.bindModel->getBoundKeys(), (std::vector<std::uint8_t> { 48 }));

    rig.block ({ { on (48), 0 } });
    auto forwarded = notesOf (rig.manager->getForwardingMidi());
    // Both notes start at sample 0 and their order there is not fixed, so they are sorted by key
    // before the comparison.
    std::sort (forwarded.begin(), forwarded.end(), [] (const Event& a, const Event& b) { return a.note < b.note; });
    EXPECT_EQ (forwarded, (std::vector<Event> { { 0, true, 48, 2 }, { 0, true, 55, 2 } }));
    EXPECT_NEAR (totalOf (rig.impulses()), heightOf ({ 48, 55 }), 1.0e-4f);
}

TEST_F (LivePlayingEndToEnd, TheKeysLockMovesAPlayedKeyOntoTheScale)
{
    rig.host.selectScale ("C Major scale");
    rig.host.keysLock->setType (KeysLockType::ScaleNotesMapped);
    rig.timers();

    // Key 61 is not in C major and is moved to 60, while its sample, 100, is kept. The impulse
    // height of 60 / 128 shows which key sounded.
    rig.block ({ { on (61), 100 } });
    EXPECT_EQ (rig.impulses(), (std::vector<std::pair<int, float>> { { 100, 60.0f / 128.0f } }));
}

TEST_F (LivePlayingEndToEnd, AQueuedClipOfTrackTwoSoundsAndStopsInItsEngine)
{
    rig.host.live->addClipToQueue (rig.host.engines.arrangement->getUid(), rig.secondClip, false);
    rig.block();
    EXPECT_NEAR (totalOf (rig.impulses()), heightOf ({ 48, 55 }), 1.0e-4f);

    const auto forwarded = notesOf (rig.manager->getForwardingMidi());
    // all_of also holds for an empty list, so the size check that follows is needed.
    EXPECT_TRUE (std::all_of (forwarded.begin(), forwarded.end(), [] (const Event& event) { return event.channel == 2; }));
    EXPECT_EQ (forwarded.size(), 2u);

    rig.host.live->stopClip (rig.host.engines.arrangement->getUid(), rig.secondClip);
    rig.block();
    // The forwarded MIDI is read afresh for this block; both keys of the clip must get a note-off
    // on the channel they started on.
    const auto ended = notesOf (rig.manager->getForwardingMidi());
    EXPECT_EQ (std::count_if (ended.begin(), ended.end(), [] (const Event& event) { return ! event.isOn && event.channel == 2; }), 2);
}

TEST_F (LivePlayingEndToEnd, AnArpeggiatedHeldNoteStartsAtTheNextBlock)
{
    rig.host.engines.project.project.createGlobalTransform<Tonvia::Sequencer::Arpeggio::Transform> (ProjectFixture::userEdit);

    // The pressed key itself stays silent, as the arpeggio takes it over.
    rig.block ({ { on (60), 10 } });
    EXPECT_TRUE (rig.impulses().empty());

    // Without this wait the next block could run before the worker has an answer. The figure then
    // starts at sample 0 and not at the key's own sample, 10.
    rig.host.live->waitForPlayedNotes();
    rig.block();
    const auto impulses = rig.impulses();
    ASSERT_FALSE (impulses.empty());
    EXPECT_EQ (impulses.front(), (std::pair<int, float> { 0, 60.0f / 128.0f }));

    // Releasing the key ends the motion.
    rig.block ({ { off (60), 0 } });
    rig.timers();
    EXPECT_EQ (rig.host.live->getCurrentlyPlayingClip().source, Tonvia::Playback::Source::None);
}

/** Live playing with a global arpeggio that takes the played notes. */
class PlayedNotes : public LivePlayingEndToEnd
{
protected:
    // The base class has already built the rig here, so each test of this fixture starts with the
    // arpeggio in place.
    PlayedNotes() { rig.host.engines.project.project.createGlobalTransform<Tonvia::Sequencer::Arpeggio::Transform> (ProjectFixture::userEdit); }

    /** The block with the input, then the worker's answer, then the note-ons of the next block. */
    std::vector<Event> playThenListen (std::initializer_list<std::pair<juce::MidiMessage, int>> input)
    {
        rig.block (input);
        rig.host.live->waitForPlayedNotes();
        rig.block();
        return noteOns();
    }

    // Looks at the forwarded MIDI of the latest block only and drops the note-offs, so an empty
    // result means that no note started there.
    std::vector<Event> noteOns() const
    {
        auto events = notesOf (rig.manager->getForwardingMidi());
        std::erase_if (events, [] (const Event& event) { return ! event.isOn; });
        return events;
    }
};

TEST_F (PlayedNotes, WithoutLatchReleasingOneKeyEndsTheMotion)
{
    EXPECT_FALSE (playThenListen ({ { on (60), 0 }, { on (64), 1 } }).empty());
    // Key 60 is still held, and releasing 64 alone is enough to end the motion.
    rig.block ({ { off (64), 0 } });
    rig.timers();
    EXPECT_EQ (rig.host.live->getCurrentlyPlayingClip().source, Tonvia::Playback::Source::None);
}

TEST_F (PlayedNotes, WithLatchANewChordStartsOnceEveryKeyWasReleased)
{
    rig.host.live->setLatch (true);
    EXPECT_EQ (playThenListen ({ { on (60), 0 } }).front().note, 60);
    rig.timers();
    EXPECT_EQ (rig.host.live->getCurrentlyPlayingClip().source, Tonvia::Playback::Source::MidiInput);

    // The last held key goes up here, but with latch on the source stays MidiInput: the figure
    // runs on until new keys come.
    rig.block ({ { off (60), 0 } });
    rig.timers();
    EXPECT_EQ (rig.host.live->getCurrentlyPlayingClip().source, Tonvia::Playback::Source::MidiInput);

    // Only the new key: its arpeggio starts on it.
    const auto next = playThenListen ({ { on (67), 0 } });
    ASSERT_FALSE (next.empty());
    // 67 % 12 is 7, and so is any octave of it. A note left from the old key 60 would give 0 and
    // fail the check.
    EXPECT_TRUE (std::all_of (next.begin(), next.end(), [] (const Event& event) { return event.note % 12 == 7; }));
}

TEST_F (PlayedNotes, RetriggerRestartsANewChordWhereFollowCarriesOn)
{
    for (const auto retrigger : { true, false })
    {
        rig.host.live->setRetrigger (retrigger);
        // A forced stop keeps the figure of the first round from running into the second one.
        rig.host.live->stopPlayback (true);
        playThenListen ({ { on (60), 0 } });
        for (int i = 0; i < 4; ++i)
            rig.block();

        // An eighth note is 12000 samples: a figure carried on has no note at this block's start.
        const auto next = playThenListen ({ { on (64), 0 } });
        const auto startsAtZero = std::any_of (next.begin(), next.end(), [] (const Event& event) { return event.sample == 0; });
        EXPECT_EQ (startsAtZero, retrigger) << (retrigger ? "Retrigger" : "Follow");
        rig.block ({ { off (60), 0 }, { off (64), 0 } });
    }
}

TEST_F (LivePlayingEndToEnd, BlocksNeitherAllocateNorFree)
{
    bindMainTrack();
    rig.host.selectScale ("C Major scale");
    rig.host.keysLock->setType (KeysLockType::ScaleNotesMapped);
    const auto arrangementUid = rig.host.engines.arrangement->getUid();
    auto& project = rig.host.engines.project.project;

    // The message thread's part of each round; the counted part is the audio block alone.
    const std::vector<std::function<void()>> changes {
        [&] { rig.host.bindModel->setBoundZone (Tonvia::Bind::MainTrack); },
        [&] { rig.host.live->addClipToQueue (arrangementUid, rig.masterClips[0], false); },
        [&] { rig.host.live->addClipToQueue (arrangementUid, rig.secondClip, false); },
        [&] { rig.host.live->stopClip (arrangementUid, 0); },
        [&] { rig.host.selectScale ("D Major scale"); },
        [&] { rig.host.keysLock->updateLastChordPlayed (std::make_shared<Tonvia::Sequencer::Chord> (std::vector<unsigned char> { 62, 65, 69 })); },
        [&] { rig.host.keysLock->setType (KeysLockType::ChordNotes); },
        [&] { rig.host.bindModel->setBoundZone (Tonvia::Bind::None); },
        [&] { project.createGlobalTransform<Tonvia::Sequencer::Arpeggio::Transform> (ProjectFixture::userEdit); },
        [&] { rig.host.live->addTrackToQueue (arrangementUid, rig.master->getUid()); },
        [&] { rig.host.live->stopPlayback (true); },
    };

    // Eight blocks for each change: bound keys, keys for the lock, releases, two keys at once, an
    // all-notes-off and a block without input.
    const std::vector<std::vector<std::pair<juce::MidiMessage, int>>> inputs {
        { { on (50), 0 } }, { { on (61), 10 }, { on (72), 20 } }, { { off (61), 0 }, { off (72), 5 } }, { { on (52), 3 }, { off (50), 9 } },
        { { on (60), 0 }, { on (64), 1 } }, { { off (60), 0 } }, { { juce::MidiMessage::allNotesOff (1), 0 } }, {},
    };

    // One round: a change on the message thread, the timers, then the blocks; only the live
    // part of each block is counted.
    AllocationCounts counted;
    // The change, the timers and the worker all finish before the first block, so their
    // allocations stay out of the count. What a change sets is not undone, so each round starts
    // from the state the previous one left.
    const auto playRound = [&] (const std::function<void()>& change, bool count)
    {
        change();
        rig.timers();
        rig.host.live->waitForPlayedNotes();

        for (const auto& input : inputs)
        {
            rig.midi.clear();
            for (const auto& [message, sample] : input)
                rig.midi.addEvent (message, sample);

            // Counting starts after the MIDI buffer has been filled, since adding events may
            // allocate.
            const ScopedAllocationCounter counter;
            rig.host.bindModel->update();
            rig.host.live->setCurrentPlayhead (rig.position);
            // Bound keys have to be read before the lock rewrites the buffer, and the live engine
            // has to see the keys the lock has already moved.
            rig.host.live->processBoundKeys (rig.midi, rig.manager.get());
            rig.host.keysLock->process (rig.midi);
            rig.host.live->process (LivePlayingRig::blockSize, rig.midi, rig.manager.get());
            // The counter lives until the end of the loop body, but the totals are taken here, so
            // the rendering below is not part of them.
            const auto counts = counter.getCounts();

            if (count)
            {
                counted.allocations += counts.allocations;
                counted.deallocations += counts.deallocations;
            }

            rig.buffer.clear();
            rig.manager->processBlock (rig.buffer, rig.midi);
        }
    };

    // Every path once first, so that the buffers have grown to their working size.
    for (const auto& change : changes)
        playRound (change, false);

    // Three passes over 11 changes with 8 blocks each give 264 counted blocks.
    for (int repeat = 0; repeat < 3; ++repeat)
        for (const auto& change : changes)
            playRound (change, true);

    EXPECT_EQ (counted.allocations, 0u);
    EXPECT_EQ (counted.deallocations, 0u);
}

TEST_F (LivePlayingEndToEnd, QueueingBindingAndScaleChangesRaceNoBlockThreads)
{
    bindMainTrack();
    rig.host.keysLock->setType (KeysLockType::ScaleNotesMapped);
    // Binding, lock type and uid are set up before the thread starts, so the thread begins with a
    // bound zone and its first block already finds keys.
    const auto arrangementUid = rig.host.engines.arrangement->getUid();
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
                       {
                           // Runs for as long as the main thread makes changes, and for at least
                           // 200 blocks if that finishes early.
                           for (int i = 0; ! done.load() || i < 200; ++i)
                           {
                               rig.midi.clear();
                               rig.midi.addEvent (on (48 + i % 8), 0);
                               // Each key is released four blocks after its press: 48 goes down at
                               // i = 0 and up at i = 4.
                               rig.midi.addEvent (off (48 + (i + 4) % 8), 100);
                               rig.midi.addEvent (on (61), 200);
                               // Changes the zone every 50 blocks from this thread: MainTrack at
                               // 0, None at 50, MainTrack at 100.
                               if (i % 50 == 0)
                                   rig.host.bindModel->setBoundZone (i % 100 == 0 ? Tonvia::Bind::MainTrack : Tonvia::Bind::None);
                               rig.audioBlock();
                               blocks.fetch_add (1);
                           }
                       });

    for (int i = 0; i < 300; ++i)
    {
        // Walks through the master clips in turn, every third request forced, so that starts,
        // toggles and restarts are mixed while blocks run.
        rig.host.live->addClipToQueue (arrangementUid, rig.masterClips[static_cast<size_t> (i) % rig.masterClips.size()], i % 3 == 0);
        rig.host.selectScale (i % 2 == 0 ? "C Major scale" : "E Major scale");
        rig.timers();
    }

    // The flag must be set before join(), or the thread would never leave its loop. The join must
    // come before the function ends, because the thread uses its locals by reference.
    done.store (true);
    audio.join();
    EXPECT_GE (blocks.load(), 200);
}
} // namespace
