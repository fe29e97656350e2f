/*
 * Renders a small arrangement through a manager's track and bus engines and compares the result
 * with the notes the tracks export. The fixture gives the engines an instrument, an insert and a
 * channel per track. render() then drives the manager block by block from position 0, so a note
 * shows up twice: as a spike in the audio and as a forwarded event on its track's channel. One
 * test checks both against the exported ticks. The other swaps in the built-in sampler and counts
 * heap allocations inside processBlock() while parameters, sequences and block sizes change
 * between the blocks.
 */
#include "Support/EngineTestSupport.h"
#include "Playback/PlaybackEngineManager.h"

#include "Sampler/SoundManager.h"
#include "Support/AllocationCounter.h"
#include "Support/AudioFixtures.h"
#include "Utilities/FileLocations.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using Tonvia::Playback::PlaybackEngine;
using Tonvia::Playback::PlaybackEngineManager;
using namespace Tonvia::Test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// At 120 bpm a quarter lasts half a second, which is 48000 * 60 / 120 = 24000 samples.
constexpr double samplesPerQuarter = sampleRate * 60.0 / 120.0;

/** A main arrangement with a master chord track of four chords and two tracks following it, all
    played by a fake instrument that marks every note-on with an impulse of note ÷ 128; each
    engine forwards its MIDI on its own channel (the track's index + 1). */
class PlaybackEngineRenderTest : public ::testing::Test
{
protected:
    /** A note-on at its sample. */
    using Onset = std::pair<int, int>;

    PlaybackEngineRenderTest()
    {
        // The factory belongs to the class, not to an instance, so it has to be in place before an
        // engine loads a plug-in. It returns a null window, which keeps the test off the screen.
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&)
                                                         { return std::unique_ptr<juce::DocumentWindow>(); });
        const auto impulses = host.addFake ("Impulses", { "instrument", "impulses" });
        const auto effect = host.addFake ("Effect", {});
        host.loadPlugins();

        auto master = host.project.makeTrack (*host.arrangement, true);
        const std::vector<std::vector<unsigned char>> chords { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 }, { 57, 60, 64 } };

        // Chord i covers the ticks from 3840 * i to 3840 * (i + 1), one 4/4 bar of 960-tick
        // quarters, so the chords start at 0, 3840, 7680 and 11520.
        for (size_t i = 0; i < chords.size(); ++i)
            master->attachClip (host.project.makeChordClip (*host.arrangement, chords[i]), 3840.0 * static_cast<double> (i), 3840.0,
                                ProjectFixture::userEdit);

        // Across the first two chords, and from within the second to within the last.
        tracks = { master, makeFollowerTrack (host, 1920.0, 5760.0), makeFollowerTrack (host, 6720.0, 7680.0) };

        // The tracks are already in the arrangement at this point, and the loop below relies on
        // the manager having an engine for each of them.
        manager = std::make_unique<PlaybackEngineManager> (host, host.project.undoManager, host.arrangement);
        manager->prepareToPlay (sampleRate, blockSize, 2);

        for (size_t i = 0; i < tracks.size(); ++i)
        {
            auto* engine = manager->getEngineForTrack (tracks[i]->getUid());
            engine->setInstrumentId (impulses);
            engine->setInsertId (effect, 0);
            engine->setMidiChannelOut (static_cast<int> (i) + 1);
        }

        // With the effect on a bus as well, the impulses pass through inserts at both stages
        // before they are measured.
        manager->getBusEngines().front()->setInsertId (effect, 0);
    }

    // The empty function replaces the fixture's factory, so that it does not carry over into other
    // tests of the same process.
    ~PlaybackEngineRenderTest() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    /** Renders the blocks from position 0 into one channel and keeps the forwarded note-ons by channel. */
    std::vector<float> render (int numBlocks, int numerator, int denominator, std::map<int, std::vector<Onset>>& forwarded)
    {
        std::vector<float> rendered;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            // The buffer is reused, so the last block's output has to be wiped before it goes in
            // again.
            buffer.clear();
            // The position is worked out from the block index instead of being summed up, so
            // rounding errors do not grow over hundreds of blocks. Block 10 starts at 5120 / 24000
            // = 0.2133 quarters.
            manager->setCurrentPlayhead (playingAt (block * blockSize / samplesPerQuarter, 120.0, numerator, denominator));
            manager->processBlock (buffer, midi);
            rendered.insert (rendered.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);

            // The forwarded events are fetched before the next block runs. Their samples count
            // from the block's start, so sample 10 of block 3 is stored as 3 * 512 + 10 = 1546.
            for (const auto& event : notesOf (manager->getForwardingMidi()))
                if (event.isOn)
                    forwarded[event.channel].emplace_back (block * blockSize + event.sample, event.note);
        }

        return rendered;
    }

    /** The note-ons of a track's exported MIDI, at their ticks. */
    static std::vector<std::pair<double, int>> exportedOnsets (const Tonvia::Sequencer::Track& track)
    {
        juce::MidiMessageSequence exported;
        track.exportMidiMessages (exported);
        std::vector<std::pair<double, int>> onsets;

        for (const auto* event : exported)
            if (event->message.isNoteOn())
                onsets.emplace_back (event->message.getTimeStamp(), event->message.getNoteNumber());

        // Sorted by tick and then by note. The upper_bound search and the note-by-note comparison
        // in the test depend on this order.
        std::sort (onsets.begin(), onsets.end());
        return onsets;
    }

    // Members are destroyed in reverse order, so the manager goes first and the host, which it was
    // built with, goes last.
    FakeEngineHost host;
    std::vector<std::shared_ptr<Tonvia::Sequencer::Track>> tracks;
    std::unique_ptr<PlaybackEngineManager> manager;
};

/** The pitch classes of the notes starting at the tick. */
std::set<int> pitchClassesAt (const std::vector<std::pair<double, int>>& onsets, double tick)
{
    std::set<int> classes;

    // Ticks are compared exactly, so the tick has to be one that the onsets hold themselves. The
    // remainder folds octaves together: 60 and 72 both give 0.
    for (const auto& [time, note] : onsets)
        if (time == tick)
            classes.insert (note % 12);

    return classes;
}

/** The ticks at which notes start. */
std::vector<double> startsOf (const std::vector<std::pair<double, int>>& onsets)
{
    // The set sorts the ticks and drops duplicates, so a chord of three notes counts as one start.
    std::set<double> starts;

    for (const auto& onset : onsets)
        starts.insert (onset.first);

    return { starts.begin(), starts.end() };
}
} // namespace

// Checks the exported ticks first and then renders the same arrangement in both meters. The
// expected samples are shared by the two passes, because positions count in quarters whatever the
// time signature.
TEST_F (PlaybackEngineRenderTest, EveryOnsetLiesAtItsTickInFourFourAndSixEight)
{
    const auto samplesPerTick = samplesPerQuarter / 960.0;
    // 24000 / 960 gives exactly 25 samples per tick, so a whole tick falls on a whole sample and
    // needs no rounding.
    ASSERT_EQ (samplesPerTick, 25.0);
    // Four bars are 4 * 3840 * 25 = 384000 samples or 750 blocks; two more are rendered as a
    // margin.
    const int numBlocks = static_cast<int> (4 * 3840 * samplesPerTick / blockSize) + 2;

    // The followers start with their clips and at every chord change within, on the chord's pitch classes.
    const auto master = exportedOnsets (*tracks[0]);
    ASSERT_EQ (startsOf (master), (std::vector { 0.0, 3840.0, 7680.0, 11520.0 }));

    // The first follower's clip runs from 1920 to 7680, so the chord at 7680 is no longer its own.
    // The second runs from 6720 to 14400 and meets the changes at 7680 and 11520.
    for (const auto& [index, starts] : { std::pair { 1, std::vector { 1920.0, 3840.0 } }, std::pair { 2, std::vector { 6720.0, 7680.0, 11520.0 } } })
    {
        const auto follower = exportedOnsets (*tracks[static_cast<size_t> (index)]);
        ASSERT_EQ (startsOf (follower), starts) << "track " << index;

        for (const auto tick : starts)
        {
            // Finds the last master onset at or before the tick. As 128 lies above every MIDI
            // note, the search also passes the onsets on the tick itself. For 1920 it stops at
            // 3840 and the step back lands on the chord at 0; for 3840 it yields the chord at
            // 3840. The master's start at 0 ensures that there is something to step back to.
            const auto chord = *std::prev (std::upper_bound (master.begin(), master.end(), std::pair { tick, 128 }));
            EXPECT_EQ (pitchClassesAt (follower, tick), pitchClassesAt (master, chord.first)) << "track " << index << " at " << tick;
        }
    }

    // Notes that start on the same sample add up in the audio, so their heights are summed: 60, 64
    // and 67 alone would give 191 / 128.
    std::map<int, float> expected;

    for (const auto& track : tracks)
        for (const auto& [tick, note] : exportedOnsets (*track))
            expected[static_cast<int> (tick * samplesPerTick)] += static_cast<float> (note) / 128.0f;

    ASSERT_EQ (expected.size(), 6u) << "the four chords and the followers' clip starts at 1920 and 6720";

    for (const auto& [numerator, denominator] : { std::pair { 4, 4 }, std::pair { 6, 8 } })
    {
        SCOPED_TRACE (std::to_string (numerator) + "/" + std::to_string (denominator));
        // The second pass jumps back to position 0, so notes left running by the first have to be
        // ended before it.
        manager->endAllRunningNotes();
        std::map<int, std::vector<Onset>> forwarded;
        const auto rendered = render (numBlocks, numerator, denominator, forwarded);

        for (const auto& [sample, height] : expected)
        {
            // Rounding of the block position may put an impulse one sample early, so both samples
            // are added up. Sample 0 has no predecessor to read.
            const auto oneEarly = sample > 0 ? rendered[static_cast<size_t> (sample - 1)] : 0.0f;
            EXPECT_NEAR (rendered[static_cast<size_t> (sample)] + oneEarly, height, 1.0e-5f) << "at sample " << sample;
        }

        // The heights are positive, so a stray or doubled impulse would raise the sum and could
        // not cancel out.
        float total = 0.0f, expectedTotal = 0.0f;
        for (const auto value : rendered)
            total += value;
        for (const auto& [sample, height] : expected)
            expectedTotal += height;
        EXPECT_NEAR (total, expectedTotal, 1.0e-4f) << "no impulse anywhere else";

        // Each track's own notes, told apart by their channel.
        for (size_t t = 0; t < tracks.size(); ++t)
        {
            const auto exported = exportedOnsets (*tracks[t]);
            auto played = forwarded[static_cast<int> (t) + 1];
            // Once sorted like the export, by time and then by note, equal indices stand for the
            // same note. The size check below has to pass before the lists are read in step.
            std::sort (played.begin(), played.end());
            ASSERT_EQ (played.size(), exported.size()) << "track " << t;

            for (size_t i = 0; i < played.size(); ++i)
            {
                const auto sample = static_cast<int> (exported[i].first * samplesPerTick);
                EXPECT_TRUE (played[i].first == sample || played[i].first == sample - 1)
                    << "track " << t << ": note " << exported[i].second << " at " << played[i].first << " for tick " << exported[i].first;
                EXPECT_EQ (played[i].second, exported[i].second) << "track " << t << " at tick " << exported[i].first;
            }
        }
    }
}

TEST_F (PlaybackEngineRenderTest, SteadyStateBlocksAllocateNothing)
{
    // The master track plays the built-in sampler, whose samples the test home now holds.
    const ScopedFixtureSound samples (builtInSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory());
    ASSERT_TRUE (samples.wasWritten());
    auto* sampler = manager->getEngineForTrack (tracks[0]->getUid());
    sampler->setInstrumentId (Tonvia::Sampler::SoundManager::getIdStrForInternalUid (41));

    auto* follower = manager->getEngineForTrack (tracks[1]->getUid());
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Room for the events is reserved before any counting starts.
    midi.ensureSize (4096);
    AllocationCounts counts;
    int steadyBlocks = 0, soundingBlocks = 0;
    double ppq = 0.0;

    for (int block = 0; block < 400; ++block)
    {
        // Blocks 0, 3, 6 and so on have 256 samples and the others 512, so the size keeps changing
        // without exceeding the prepared one.
        const auto numSamples = block % 3 == 0 ? blockSize / 2 : blockSize;

        // Message-thread work between blocks: queued parameter changes and a new sequence.
        follower->getAttachmentForParameter ("inst_pan_id")->setValueAsCompleteGesture (static_cast<float> (block % 50));
        // The values differ from one block to the next, so processBlock() has fresh changes to
        // take in every time.
        for (const auto* control : { "inst_attack_id", "inst_release_id", "inst_reverb_id", "inst_delay_id" })
            sampler->getAttachmentForParameter (control)->setValueAsCompleteGesture (static_cast<float> (1 + block % 50));
        sampler->getAttachmentForParameter ("inst_cutoff_id")->setValueAsCompleteGesture (static_cast<float> (5000 + block));
        // A new sequence arrives at blocks 0, 40, 80 up to 360. The counts below also cover
        // deallocations, so freeing the replaced one inside the block would fail the test.
        if (block % 40 == 0)
            follower->updateMidiSequence();

        midi.clear();
        if (block % 10 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.5f), 0);

        // The last argument tells JUCE not to reallocate, so the size changes within the memory
        // for 512 samples taken above.
        buffer.setSize (2, numSamples, false, false, true);
        manager->setCurrentPlayhead (playingAt (ppq, 120.0));
        // Advancing by the samples really rendered makes short and long blocks follow on without a
        // jump.
        ppq += numSamples / samplesPerQuarter;

        // Counting starts here because the parameter, sequence and buffer work above may allocate.
        const ScopedAllocationCounter counter;
        manager->processBlock (buffer, midi);

        // The first two blocks may still settle and are left out, so 398 of the 400 count.
        if (block >= 2)
        {
            const auto blockCounts = counter.getCounts();
            counts.allocations += blockCounts.allocations;
            counts.deallocations += blockCounts.deallocations;
            ++steadyBlocks;
            soundingBlocks += sampler->getLastOutputLevel (0) > 1.0e-3f ? 1 : 0;
        }
    }

    EXPECT_EQ (counts.allocations, 0u);
    EXPECT_EQ (counts.deallocations, 0u);
    EXPECT_EQ (soundingBlocks, steadyBlocks) << "the sampler's voices sound in every block";
}
