/*
 * Tests how chords from live blocks and audio files become clips in an arrangement, and which
 * files are refused. The fixture binds one AudioAnalyserManager to a target arrangement; the tests
 * hand it chords, audio blocks or files written to a temporary folder, then read the clips back.
 * Audio is rendered from known MIDI notes, so the expected chords follow from the notes played.
 * File analysis outlasts the call that starts it, so the tests pump messages until it ends before
 * they look at its clips.
 */
#include "Analyser/AudioAnalyserManager.h"

#include "MusicTheory/ChordType.h"
#include "Support/AllocationCounter.h"
#include "Support/AnalyseArrangement.h"
#include "Support/AudioFixtures.h"
#include "Support/ChordAudio.h"
#include "Support/LiveRecording.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

using Tonvia::AudioAnalyserManager;
using namespace Tonvia::Test;

namespace
{
using Chords = std::vector<std::vector<int>>;

// I–vi–IV–V in C, each with its root in the bass.
const Chords progression { { 48, 60, 64, 67 }, { 45, 57, 60, 64 }, { 41, 57, 60, 65 }, { 43, 59, 62, 67 } };

// The first channel's length sets the buffer's, so there must be at least one channel and no later
// one may be shorter.
juce::AudioBuffer<float> toBuffer (const std::vector<std::vector<float>>& channels)
{
    juce::AudioBuffer<float> buffer (static_cast<int> (channels.size()), static_cast<int> (channels[0].size()));

    for (size_t c = 0; c < channels.size(); ++c)
        buffer.copyFrom (static_cast<int> (c), 0, channels[c].data(), buffer.getNumSamples());

    return buffer;
}

// A 16-bit PCM WAV at 44.1 kHz whose data chunk claims the given size (the true one when none)
// and holds that many silent frames, optionally followed by another chunk.
bool writeWav (const juce::File& file, int channels, int heldFrames, std::optional<juce::uint32> claimedDataBytes, bool chunkAfterData)
{
    const auto blockAlign = channels * 2;
    const auto heldBytes = static_cast<juce::uint32> (heldFrames * blockAlign);
    const auto dataBytes = claimedDataBytes.value_or (heldBytes);
    juce::MemoryOutputStream wav;

    wav.write ("RIFF", 4);
    // The RIFF size is the data size plus 36 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header. A claim such as 0xfffffff0 would wrap around when 36 is added, so
    // it is held at 0xffffffff.
    wav.writeInt (static_cast<int> (dataBytes > 0xffffffffu - 36 ? 0xffffffffu : dataBytes + 36));
    wav.write ("WAVEfmt ", 8);
    // The fmt chunk's 16-byte body follows: format 1 (PCM), channels, sample rate, bytes per
    // second, bytes per frame and bits per sample, all little-endian as writeInt and writeShort
    // put them out.
    wav.writeInt (16);
    wav.writeShort (1);
    wav.writeShort (static_cast<short> (channels));
    wav.writeInt (44100);
    wav.writeInt (44100 * blockAlign);
    wav.writeShort (static_cast<short> (blockAlign));
    wav.writeShort (16);
    wav.write ("data", 4);
    wav.writeInt (static_cast<int> (dataBytes));
    wav.writeRepeatedByte (0, heldBytes);

    if (chunkAfterData)
    {
        wav.write ("LIST", 4);
        wav.writeInt (4);
        wav.write ("INFO", 4);
    }

    return file.replaceWithData (wav.getData(), wav.getDataSize());
}

class AudioAnalyserTest : public ::testing::Test
{
protected:
    AudioAnalyserTest() { recorder.setTargetArrangement (target.arrangement); }

    // Root and third of every clip against the chords played.
    void expectRootsAndThirds (const Chords& played)
    {
        const auto clips = target.clips();

        for (const auto& clip : clips)
            std::cout << "  clip at " << clip.start << ": " << clip.chordName << "\n";

        // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the
        // loop below from indexing past the clips.
        ASSERT_EQ (clips.size(), played.size());

        for (size_t i = 0; i < played.size(); ++i)
        {
            const auto expected = Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (played[i]);
            SCOPED_TRACE (expected->getName (false));
            // Each chord fills one bar of 3840 units, so four chords start at 0, 3840, 7680 and
            // 11520.
            EXPECT_EQ (clips[i].start, 3840.0 * static_cast<double> (i));
            EXPECT_EQ (clips[i].clipName, clips[i].chordName);
            // Only the root and the third are compared, so a detected chord that differs in its
            // other notes still passes.
            EXPECT_EQ (clips[i].chord->getRoot(), expected->getRoot());
            EXPECT_EQ (clips[i].chord->getChordType()->formula[1], expected->getChordType()->formula[1]);
        }
    }

    // Starts the analysis, pumps messages until it ends, then runs the timer callback once by hand
    // so that the outcome does not hang on when the timer next fires. The comma expression turns
    // that call into true; false therefore means the file was refused or the wait ran out.
    bool analyse (const juce::File& file)
    {
        return recorder.processFile (file).wasOk()
               && pumpMessagesUntil ([this] { return ! recorder.isAnalysingFile(); }, 20000)
               && (recorder.timerCallback(), true);
    }

    // Members are built in this order and destroyed in reverse: the folder needs the temporary's
    // path, and the recorder, declared last, goes before the arrangement it was given.
    const juce::TemporaryFile temporary;
    const juce::File folder = [this] { temporary.getFile().createDirectory(); return temporary.getFile(); }();
    AnalyseArrangement target;
    AudioAnalyserManager recorder;
};

TEST_F (AudioAnalyserTest, DetectedChordsBecomeClipsBarAfterBar)
{
    const auto master = target.arrangement->getMasterTrack();
    const auto first = target.arrangement->createNoteSequenceClip ("x", true, ProjectFixture::userEdit);
    master->attachClip (first, 0.0, 3840.0, ProjectFixture::userEdit);

    AudioAnalyserManager::Chords chords;

    for (const auto& notes : progression)
        chords.push_back (std::make_shared<Tonvia::MusicTheory::Chord> (Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (notes)));

    // The clip already there fills the first bar, so the three chords go to 3840, 7680 and 11520.
    // That makes four clips, and index 3 holds chords[2].
    recorder.recordingUpdated (false, { chords.begin(), chords.begin() + 3 });
    auto clips = target.clips();
    ASSERT_EQ (clips.size(), 4u);
    EXPECT_EQ (clips[3].start, 3.0 * 3840.0);
    EXPECT_EQ (clips[3].length, 3840.0);
    EXPECT_EQ (clips[3].clipName, chords[2]->getName (false).toStdString());

    // A clip the user moved later does not take the next chord.
    master->moveClip (ProjectFixture::userEdit, first, 40000.0);
    recorder.recordingUpdated (false, { chords[3] });
    clips = target.clips();
    // With the user's clip moved away, indices 0 to 2 are the first three chords, index 3 is the
    // new one and the moved clip at 40000 comes last.
    EXPECT_EQ (clips[3].chordName, chords[3]->getName (false).toStdString());
    EXPECT_EQ (clips[4].clipName, "x");

    // Starting a recording empties the arrangement, even when nothing is detected.
    recorder.setRecordingState (true);
    EXPECT_TRUE (target.clips().empty());
}

TEST_F (AudioAnalyserTest, AStartAndAStopBeforeTheNextBlockLeaveRecordingOff)
{
    juce::AudioBuffer<float> block (1, 512);
    juce::MidiBuffer midi;
    block.clear();

    // Both requests come before any block, so the block that follows must act on the later one.
    recorder.setRecordingState (true);
    recorder.setRecordingState (false);
    recorder.processBlock (block, midi);
    EXPECT_FALSE (recorder.isRecordingOn());

    // The counterpart: a start alone must turn recording on, or the check above could pass simply
    // because no block ever starts it.
    recorder.setRecordingState (true);
    recorder.processBlock (block, midi);
    EXPECT_TRUE (recorder.isRecordingOn());
}

TEST_F (AudioAnalyserTest, FilesAreRefusedWithAReasonAndTheArrangementUntouched)
{
    const auto master = target.arrangement->getMasterTrack();
    // A clip placed beforehand shows whether a refused file has cleared or added anything.
    master->attachClip (target.fixture.makeChordClip (*target.arrangement, { 60 }), 0.0, 3840.0, ProjectFixture::userEdit);

    const auto text = folder.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");
    const auto threeChannels = folder.getChildFile ("three.flac");
    ASSERT_TRUE (writeDcFlac (threeChannels, 0.1f, 4410, 3));
    const auto longFile = folder.getChildFile ("long.flac");
    const auto audio = renderChords (Chords (15, progression[0]), 2.0, 44100.0);
    ASSERT_TRUE (writeFlac (longFile, toBuffer ({ audio })));

    EXPECT_EQ (recorder.processFile (folder.getChildFile ("missing.wav")).getErrorMessage(), "Cannot read the audio file");
    EXPECT_EQ (recorder.processFile (text).getErrorMessage(), "Cannot read the audio file");
    EXPECT_EQ (recorder.processFile (threeChannels).getErrorMessage(), "Only mono or stereo audio");
    EXPECT_EQ (target.clips().size(), 1u);

    // Fifteen chords make the analysis long enough to be still running when the second call
    // follows at once.
    ASSERT_TRUE (recorder.processFile (longFile).wasOk());
    EXPECT_EQ (recorder.processFile (longFile).getErrorMessage(), "Another file is being analysed");
}

TEST_F (AudioAnalyserTest, AFileIsReadOnlyAsFarAsItsSamplesReach)
{
    // The first two rows claim more data than the file holds, so the length must come from the
    // frames present. The last two claim the true size, which must come through unchanged.
    const struct
    {
        const char* description;
        int channels, heldFrames;
        std::optional<juce::uint32> claimedDataBytes;
        bool chunkAfterData;
    } rows[] {
        { "a 44-byte header claiming 4 GiB", 1, 0, 0xfffffff0u, false },
        { "a data size of 0xFFFFFFFF before 3000 stereo frames", 2, 3000, 0xffffffffu, false },
        { "a true data size", 1, 3000, std::nullopt, false },
        { "a true data size and a chunk after the data", 2, 3000, std::nullopt, true },
    };

    const auto file = folder.getChildFile ("crafted.wav");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.description);
        ASSERT_TRUE (writeWav (file, row.channels, row.heldFrames, row.claimedDataBytes, row.chunkAfterData));

        // The reader is released at the end of each pass, before the next row replaces the same
        // file.
        const auto reader = recorder.createFileReader (file);
        ASSERT_NE (reader, nullptr);
        // In the last row the 12 bytes of the trailing chunk would count as three more stereo
        // frames of 4 bytes, giving 3003, if they were taken for samples.
        EXPECT_EQ (reader->lengthInSamples, row.heldFrames);
        EXPECT_EQ (reader->numChannels, static_cast<unsigned int> (row.channels));

        // The analysis reads no more than that, and the next file is taken once it ends.
        EXPECT_TRUE (analyse (file));
    }
}

TEST_F (AudioAnalyserTest, MonoStereoAndMp3FilesGiveTheirChords)
{
    const auto mono = renderChords (progression, 2.0, 44100.0);
    const auto left = renderChords ({ progression[0], progression[1] }, 2.0, 48000.0);
    const auto right = renderChords ({ progression[0], progression[1] }, 2.0, 48000.0);

    ASSERT_TRUE (writeFlac (folder.getChildFile ("mono.flac"), toBuffer ({ mono })));
    ASSERT_TRUE (writeFlac (folder.getChildFile ("stereo.flac"), toBuffer ({ left, right }), 48000.0));
    ASSERT_TRUE (writeMp3 (folder.getChildFile ("stereo.mp3"), toBuffer ({ mono, mono })));

    ASSERT_TRUE (analyse (folder.getChildFile ("mono.flac")));
    expectRootsAndThirds (progression);

    // This file holds two chords rather than four, so clips left over from the mono file would
    // break the count.
    ASSERT_TRUE (analyse (folder.getChildFile ("stereo.flac")));
    expectRootsAndThirds ({ progression[0], progression[1] });

    ASSERT_TRUE (analyse (folder.getChildFile ("stereo.mp3")));
    expectRootsAndThirds (progression);
}

TEST_F (AudioAnalyserTest, RecordingTheLiveInputWritesTheChordsPlayed)
{
    auto audio = renderChords (progression, 2.0, 48000.0);
    // One second of silence at 48 kHz follows the last chord.
    audio.resize (audio.size() + 48000, 0.0f);

    recorder.setSampleRate (48000.0, 512);
    recorder.setRecordingState (true);

    // The first blocks start the recording; the rest must neither allocate nor free.
    juce::AudioBuffer<float> block (1, 512);
    juce::MidiBuffer midi;
    block.copyFrom (0, 0, audio.data(), 512);
    recorder.processBlock (block, midi);
    std::size_t allocations = 0;

    for (size_t start = 512; start + 512 <= audio.size() / 2; start += 512)
    {
        block.copyFrom (0, 0, audio.data() + start, 512);
        const ScopedAllocationCounter counter;
        recorder.processBlock (block, midi);
        // Read before the dispatch loop below runs, so whatever the message handlers allocate is
        // not charged to processBlock.
        allocations += counter.getCounts().total();

        // The timer drains while blocks keep coming.
        if (start % (512 * 16) == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    EXPECT_EQ (allocations, 0u);
    // Resumes at the sample where the loop stopped, the last whole block within the first half, so
    // no audio is skipped or repeated. With a half of 216000 samples, 421 blocks of 512 have been
    // played and the rest starts at 215552.
    ASSERT_TRUE (recordLive (recorder, { audio.begin() + static_cast<std::ptrdiff_t> (audio.size() / 2 / 512 * 512), audio.end() }));
    expectRootsAndThirds (progression);
}
} // namespace
