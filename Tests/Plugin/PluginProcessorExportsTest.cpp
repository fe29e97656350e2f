/*
 * Drives a plugin processor through its audio, MIDI, preset and chord set exports and its chord
 * set import, then compares what was written with lengths, pitches and ticks worked out by hand.
 * An audio export runs on while the test goes on: its callbacks fill a shared AudioExport as
 * messages are pumped, and the WAV is read back once a result has arrived. MIDI and chord set
 * calls return their result directly, so their files can be read at once. Targets lie in a folder
 * made for each test, except for chord sets that go to the user and import directories. The
 * failure tests put an old file or an empty place at the target first and check that it is still
 * so afterwards.
 */
#include "Data/ChordSets.h"
#include "Support/AudioFixtures.h"
#include "Support/DamagedXml.h"
#include "Support/ProcessorFixture.h"
#include "Support/ScopedFileSizeLimit.h"
#include "Support/Spectrum.h"
#include "Utilities/FileLocations.h"

#include <gtest/gtest.h>

#include <filesystem>

using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::ProcessorFixture;
using Tonvia::Test::pumpMessagesUntil;

namespace
{
// Ticks in a bar of 4/4: 4 quarter notes of 960 ticks. Clip and note positions are given in these
// ticks, while loop points are given in quarter notes, so two bars are 7680 in one and 8 in the
// other.
constexpr double bar = 3840.0;

// A base class rather than a member of the fixture, because bases are built in the order they are
// listed: the sound is set up before ProcessorFixture is constructed and is released only after it
// has been destroyed.
struct SineSound
{
    Tonvia::Test::ScopedFixtureSound files { Tonvia::Test::builtInSineSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory() };
};

// What an audio export reported and wrote.
struct AudioExport
{
    // The value exportAudio returned at once; it says whether the export was taken on, not how it
    // ended.
    bool accepted = false;
    float lastProgress = 0.0f;
    int reports = 0;
    // Stays empty until the completion callback has run, which is how the waiting loops tell that
    // an export has ended, well or badly.
    std::optional<juce::Result> result;
};

// Keeps its zero defaults when no reader could be opened. A sample rate of 0 therefore tells an
// unreadable file from a valid one that holds no samples.
struct WavFile
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    juce::AudioBuffer<float> samples;
};

class PluginProcessorExportsTest : public ::testing::Test, public SineSound, public ProcessorFixture
{
protected:
    // At 120 BPM a 4/4 bar lasts 2 seconds, and the expected sample counts below rest on that:
    // four bars are 8 seconds, or 384000 samples at 48000 Hz.
    PluginProcessorExportsTest()
    {
        // The transport learns the host's 120 BPM from a block.
        runBlock();
    }

    // Only forms a path inside the test's folder; nothing is created, so a test can also name
    // files that must not exist.
    juce::File file (const juce::String& name) const { return folder.getFile().getChildFile (name); }

    // Returns without waiting for the export. Both callbacks hold their own share of the report,
    // so it stays valid even if the last one arrives after the processor is gone or the caller has
    // dropped its copy.
    std::shared_ptr<AudioExport> startAudioExport (PluginAudioProcessor::AudioExportOptions options)
    {
        auto report = std::make_shared<AudioExport>();
        report->accepted = processor->exportAudio (
            std::move (options),
            [report] (float fraction)
            {
                report->lastProgress = fraction;
                ++report->reports;
            },
            [report] (const juce::Result& result) { report->result = result; });
        return report;
    }

    // Starts an export and pumps messages until its result arrives, for tests that need the
    // finished file. Running out of time is a non-fatal failure here and leaves the result empty.
    std::shared_ptr<AudioExport> exportAudio (PluginAudioProcessor::AudioExportOptions options)
    {
        auto report = startAudioExport (std::move (options));
        EXPECT_TRUE (pumpMessagesUntil ([report] { return report->result.has_value(); }, 60000));
        return report;
    }

    static WavFile readWav (const juce::File& wav)
    {
        WavFile read;
        // The stream's ownership is given up to the format: the reader owns it when opening
        // succeeds, and the final true has it deleted when opening fails.
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (wav.createInputStream().release(), true));
        if (reader == nullptr)
            return read;
        read.sampleRate = reader->sampleRate;
        read.bitsPerSample = static_cast<int> (reader->bitsPerSample);
        read.floatingPoint = reader->usesFloatingPointData;
        // The reader fills a buffer but does not size it, so channels and length are set first.
        // Integer formats arrive as floats, which lets one set of checks serve 16, 24 and 32 bits.
        read.samples.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&read.samples, 0, static_cast<int> (reader->lengthInSamples), 0, true, true);
        return read;
    }

    // Four bars of 4/4 on the main track: a C major chord held across them.
    void fourBars() { addChord ({ 60, 64, 67 }, 0.0, 4 * bar); }

    // Timestamps stay in ticks, since they are never converted to seconds, and readFrom pairs each
    // note-on with its note-off by default, which notesOf depends on.
    juce::MidiFile readMidi (const juce::File& midiFile) const
    {
        juce::MidiFile read;
        juce::FileInputStream stream (midiFile);
        EXPECT_TRUE (read.readFrom (stream));
        return read;
    }

    // Times are in ticks from the start of the file. Velocity is not held, so comparing notes says
    // nothing about it.
    struct Note
    {
        int key;
        double on, off;
        bool operator== (const Note&) const = default;
    };

    // Notes come out in the track's event order, and notes that start together in whatever order
    // they were written, so most callers sort before comparing. A note-on without a partner gets
    // an end of -1, which no expected note has, so a hanging note fails the comparison.
    static std::vector<Note> notesOf (const juce::MidiMessageSequence& track)
    {
        std::vector<Note> notes;
        for (const auto* event : track)
            if (event->message.isNoteOn())
                notes.push_back ({ event->message.getNoteNumber(), event->message.getTimeStamp(),
                                   event->noteOffObject != nullptr ? event->noteOffObject->message.getTimeStamp() : -1.0 });
        return notes;
    }

    juce::TemporaryFile folder;
    // TemporaryFile only picks a free name, so the directory has to be made here. This member must
    // stay below folder, because members are initialised in the order they are declared.
    const bool folderMade = folder.getFile().createDirectory().wasOk();
};

TEST_F (PluginProcessorExportsTest, RendersTheWholeArrangementPaddedToTheHostBlockSize)
{
    fourBars();

    struct Row
    {
        double sampleRate;
        int bitDepth;
        int samples, silentTail;
        bool floatingPoint;
    };
    // Four bars last 8 seconds, giving 384000 samples at 48000 Hz and 352800 at 44100 Hz. The
    // first is 6000 blocks of 64, but the second is 5512.5, so half a block of 32 silent samples
    // is added to reach 5513. Only the 32-bit row is floating point.
    const Row rows[] { { 48000.0, 24, 384000, 0, false }, { 44100.0, 16, 352800 + 32, 32, false }, { 48000.0, 32, 384000, 0, true } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.sampleRate);
        const auto wav = file ("Four bars.wav");
        // The options are the file, the bit depth, the sample rate, whether to scale down a render
        // that would clip, and the range: 0 for the whole arrangement, 1 for the loop.
        const auto report = exportAudio ({ wav, row.bitDepth, row.sampleRate, false, 0 });
        ASSERT_TRUE (report->accepted);
        ASSERT_TRUE (report->result->wasOk()) << report->result->getErrorMessage();
        EXPECT_EQ (report->lastProgress, 1.0f);

        const auto read = readWav (wav);
        EXPECT_EQ (read.sampleRate, row.sampleRate);
        EXPECT_EQ (read.bitsPerSample, row.bitDepth);
        EXPECT_EQ (read.floatingPoint, row.floatingPoint);
        EXPECT_EQ (read.samples.getNumChannels(), 2);
        ASSERT_EQ (read.samples.getNumSamples(), row.samples);
        EXPECT_GT (read.samples.getMagnitude (0, 0, 512), 1.0e-3f) << "the chord sounds from the first block";
        if (row.silentTail > 0)
        {
            // Asked for without a channel, so the padding must be exactly zero in all of them;
            // even a faint release tail would fail.
            EXPECT_EQ (read.samples.getMagnitude (row.samples - row.silentTail, row.silentTail), 0.0f);
        }

        // The row's own rate turns the spectrum into pitches, so audio rendered for another rate
        // than the file claims would show up as the wrong notes.
        const auto peaks = Tonvia::Test::findStrongestPeaks (read.samples.getReadPointer (0), row.samples, row.samples / 4, row.sampleRate, 3);
        EXPECT_TRUE (Tonvia::Test::peaksMatchNotes (peaks, { 60, 64, 67 }, 15.0));
    }
}

TEST_F (PluginProcessorExportsTest, AnExportWhileTheHostPlaysRendersItsRangeFromItsStart)
{
    // Two bars of C major, then two of A minor; the loop holds the A minor bars.
    addChord ({ 60, 64, 67 }, 0.0, 2 * bar);
    addChord ({ 57, 60, 64 }, 2 * bar, 2 * bar);
    // Quarter notes 8 to 16 are ticks 7680 to 15360, just where the A minor clip lies.
    processor->getTransport().setLoopPoint (8.0f, 16.0f);

    struct Row
    {
        const char* name;
        int range;
        int samples;
        std::vector<int> notes;
    };
    // The loop's two bars last 4 seconds, so 192000 samples at 48000 Hz. Each row expects the
    // chord its range begins with, so a render that started from the host's current position could
    // give the wrong notes or length.
    const Row rows[] { { "loop", 1, 192000, { 57, 60, 64 } }, { "whole arrangement", 0, 384000, { 60, 64, 67 } } };

    playHead.position.setIsPlaying (true);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The host plays on between the exports, and the transport follows it.
        render (8);
        // Makes sure the export really meets a running transport; with a stopped one the test
        // would pass without trying the case it is about.
        ASSERT_TRUE (processor->getTransport().isRunning());

        const auto wav = file ("playing.wav");
        const auto report = exportAudio ({ wav, 24, 48000.0, false, row.range });
        ASSERT_TRUE (report->result->wasOk()) << report->result->getErrorMessage();

        const auto read = readWav (wav);
        ASSERT_EQ (read.samples.getNumSamples(), row.samples);
        EXPECT_GT (read.samples.getMagnitude (0, 0, 512), 1.0e-3f) << "the range sounds from the first block";
        const auto peaks = Tonvia::Test::findStrongestPeaks (read.samples.getReadPointer (0), row.samples, row.samples / 4, sampleRate, 3);
        EXPECT_TRUE (Tonvia::Test::peaksMatchNotes (peaks, row.notes, 15.0));
    }
}

TEST_F (PluginProcessorExportsTest, AnArrangementWithoutClipsGivesAFileWithoutSamples)
{
    const auto wav = file ("empty.wav");
    // Scaling is switched on, so a render that has no samples, and hence no peak, must get through
    // that step as well.
    const auto report = exportAudio ({ wav, 24, 48000.0, true, 0 });
    ASSERT_TRUE (report->result->wasOk()) << report->result->getErrorMessage();
    EXPECT_EQ (report->lastProgress, 1.0f);
    const auto read = readWav (wav);
    // Checked besides the length, because readWav also returns zero samples for a file it cannot
    // open, but then with a rate of 0.
    EXPECT_EQ (read.sampleRate, 48000.0);
    EXPECT_EQ (read.samples.getNumSamples(), 0);
}

TEST_F (PluginProcessorExportsTest, AntiClipScalesOnlyARenderPeakingAboveOne)
{
    // Quiet: one note. Loud: a cluster of twelve notes across the keyboard.
    for (const auto loud : { false, true })
    {
        SCOPED_TRACE (loud);
        // The second round has to drop the quiet note first, or it would sound along with the
        // cluster.
        for (const auto uid : processor->getArrangement()->getMasterTrack()->getClips())
            processor->getArrangement()->deleteClip (uid, userEdit);
        if (loud)
            addChord ({ 36, 40, 43, 48, 52, 55, 60, 64, 67, 72, 76, 79 }, 0.0, bar);
        else
            addChord ({ 60 }, 0.0, bar);

        // Between the renders the host's blocks let the notes of the last one die away.
        const auto raw = file ("raw.wav"), scaled = file ("scaled.wav");
        // Written as 32-bit float, since an integer format cannot hold samples beyond full scale
        // and would hide the peak that the gain is worked out from.
        ASSERT_TRUE (exportAudio ({ raw, 32, 48000.0, false, 0 })->result->wasOk());
        render (100);
        ASSERT_TRUE (exportAudio ({ scaled, 32, 48000.0, true, 0 })->result->wasOk());
        render (100);

        const auto before = readWav (raw).samples, after = readWav (scaled).samples;
        const auto peak = before.getMagnitude (0, before.getNumSamples());
        // A render that is too loud is brought down to a peak of exactly 1: with a peak of 1.6 the
        // gain would be 0.625, and a sample of 0.8 would become 0.5. A quiet one keeps its level
        // and is not raised to 1.
        const auto gain = loud ? 1.0f / peak : 1.0f;
        // Confirms that the notes chosen really fall on either side of full scale; otherwise the
        // comparison below would test the wrong case.
        ASSERT_EQ (peak > 1.0f, loud) << peak;
        ASSERT_EQ (after.getNumSamples(), before.getNumSamples());
        for (int i = 0; i < before.getNumSamples(); i += 97)
            ASSERT_NEAR (after.getSample (0, i), before.getSample (0, i) * gain, 1.0e-3f) << i;
    }
}

TEST_F (PluginProcessorExportsTest, ASecondExportWaitsForTheFirst)
{
    // 64 bars are 128 seconds of audio, enough for the first export to be still at work when the
    // second is asked for.
    addChord ({ 60, 64, 67 }, 0.0, 64 * bar);
    const auto first = startAudioExport ({ file ("long.wav"), 24, 48000.0, true, 0 });
    const auto second = startAudioExport ({ file ("second.wav"), 24, 48000.0, true, 0 });
    EXPECT_TRUE (first->accepted);
    EXPECT_FALSE (second->accepted);

    ASSERT_TRUE (pumpMessagesUntil ([first] { return first->result.has_value(); }, 120000));
    EXPECT_TRUE (first->result->wasOk());
    EXPECT_FALSE (file ("second.wav").exists());
    EXPECT_TRUE (exportAudio ({ file ("third.wav"), 16, 44100.0, true, 0 })->accepted) << "the finished thread is replaced";
}

TEST_F (PluginProcessorExportsTest, EveryFailedExportReportsItsEndAndKeepsTheOldFile)
{
    fourBars();
    const auto wav = file ("kept.wav");
    ASSERT_TRUE (wav.replaceWithText ("the previous render"));

    // Start and end are equal, so the loop has no length. The refusal still has to deliver a
    // result and a final progress of 1, or someone waiting for either would wait on.
    processor->getTransport().setLoopPoint (8.0f, 8.0f);
    const auto emptyLoop = exportAudio ({ file ("loop.wav"), 24, 48000.0, true, 1 });
    EXPECT_TRUE (emptyLoop->result->failed());
    EXPECT_EQ (emptyLoop->lastProgress, 1.0f);
    EXPECT_FALSE (file ("loop.wav").exists());

    {
        // Past the first few blocks every write fails, as on a full disk.
        const Tonvia::Test::ScopedFileSizeLimit limit (64 * 1024);
        ASSERT_TRUE (limit.isActive());
        const auto full = exportAudio ({ wav, 24, 48000.0, false, 0 });
        EXPECT_TRUE (full->result->failed());
        EXPECT_EQ (full->lastProgress, 1.0f);
    }
    EXPECT_EQ (wav.loadFileAsString(), "the previous render");
    // The one file is kept.wav itself.
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    // A depth of 12 bits cannot be written, and this too must be found out before the old file is
    // given up.
    const auto unknownDepth = exportAudio ({ wav, 12, 48000.0, false, 0 });
    EXPECT_TRUE (unknownDepth->result->failed());
    EXPECT_EQ (wav.loadFileAsString(), "the previous render");
}

TEST_F (PluginProcessorExportsTest, ARestoreDuringTheExportCostsNoBlock)
{
    addChord ({ 60, 64, 67 }, 0.0, 16 * bar);
    // The state holds the same 16 bars that are being exported, so restoring it leaves the
    // arrangement's length, and with it the expected end position, unchanged.
    const auto saved = save (*processor);
    const Tonvia::Test::RestoreCounter restores (*processor);

    const auto report = startAudioExport ({ file ("restored.wav"), 24, 48000.0, true, 0 });
    // Called while the export is under way, as nothing has waited for it yet.
    processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_TRUE (pumpMessagesUntil ([report] { return report->result.has_value(); }, 60000));
    ASSERT_TRUE (report->result->wasOk());
    EXPECT_EQ (restores.restores, 1);

    // Every block moved the transport on: the last one started a block before the arrangement's end.
    constexpr auto quarterNotesPerBlock = blockSize / sampleRate * 2.0;
    // 16 bars are 64 quarter notes, and a block covers its length in seconds times the 2 quarter
    // notes that pass each second. The tolerance is a quarter of a block, so a single skipped
    // block already fails.
    EXPECT_NEAR (processor->getTransport().getPpqForCurrentTime(), 64.0 - quarterNotesPerBlock, 0.25 * quarterNotesPerBlock);
}

TEST_F (PluginProcessorExportsTest, DestroyingTheProcessorStopsTheExportWithoutAFile)
{
    // 256 bars are 512 seconds, over 49 million samples per channel at 96000 Hz, so the export
    // cannot have finished by the time the processor is destroyed.
    addChord ({ 60, 64, 67 }, 0.0, 256 * bar);
    const auto report = startAudioExport ({ file ("never.wav"), 24, 96000.0, true, 0 });
    ASSERT_TRUE (report->accepted);
    processor.reset();

    // The completion arrives through the message loop after the processor is gone, so it may touch
    // only the report, which the callbacks keep alive.
    ASSERT_TRUE (pumpMessagesUntil ([report] { return report->result.has_value(); }));
    EXPECT_TRUE (report->result->failed());
    EXPECT_EQ (report->lastProgress, 1.0f);
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (PluginProcessorExportsTest, MidiExportWritesTheNotesInRangeFromTickZero)
{
    auto& arrangement = *processor->getArrangement();
    const auto second = arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, userEdit));
    addChord ({ 60, 64, 67 }, 0.0, 4 * bar);
    addChord ({ 62, 65, 69 }, 4 * bar, 2 * bar);
    addChord ({ 64, 67, 71 }, 6 * bar, 4 * bar);
    const auto noteClip = arrangement.createNoteSequenceClip ("notes", false, userEdit);
    arrangement.getClip (noteClip)->getNoteSequence()->setChord ({ 48 }, userEdit);
    second->attachClip (noteClip, 8 * bar, bar, userEdit);

    struct Row
    {
        const char* name;
        int range;
        float loopStart, loopEnd;
        bool singleTrack;
        std::vector<std::vector<Note>> tracks;
    };
    const auto chord = [] (std::vector<int> keys, double on, double off)
    {
        std::vector<Note> notes;
        for (const auto key : keys)
            notes.push_back ({ key, on, off });
        return notes;
    };
    const auto join = [] (std::vector<Note> a, const std::vector<Note>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    };

    // Each note ends one tick before its clip does: the first chord runs from 0 to 15359 and the
    // next begins at 15360. A pitch repeated across the border thus has its note-off before the
    // new note-on.
    const auto wholeMaster = join (join (chord ({ 60, 64, 67 }, 0, 4 * bar - 1), chord ({ 62, 65, 69 }, 4 * bar, 6 * bar - 1)),
                                   chord ({ 64, 67, 71 }, 6 * bar, 10 * bar - 1));
    const auto wholeSecond = chord ({ 48 }, 8 * bar, 9 * bar - 1);
    // Bars 5 to 9 (quarter notes 16 to 32): the third chord sounds across the loop end.
    const auto loopMaster = join (chord ({ 62, 65, 69 }, 0, 2 * bar - 1), chord ({ 64, 67, 71 }, 2 * bar, 4 * bar - 1));
    // The loop starts at tick 15360, which becomes 0 in the file. The second track's clip begins
    // at 30720, exactly the loop's end, so it is left out, yet its track is still written, without
    // notes.
    const Row rows[] { { "whole, multi-track", 0, 0.0f, 0.0f, false, { wholeMaster, wholeSecond } },
                       { "whole, single track", 0, 0.0f, 0.0f, true, { join (wholeMaster, wholeSecond) } },
                       { "loop of bars 5 to 9", 1, 16.0f, 32.0f, false, { loopMaster, {} } } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        processor->getTransport().setLoopPoint (row.loopStart, row.loopEnd);
        const auto exported = file ("export.mid");
        ASSERT_TRUE (processor->exportMidi ({ exported, row.range, row.singleTrack }));

        const auto read = readMidi (exported);
        EXPECT_EQ (read.getTimeFormat(), 960);
        ASSERT_EQ (read.getNumTracks(), static_cast<int> (row.tracks.size()));
        for (int t = 0; t < read.getNumTracks(); ++t)
        {
            auto notes = notesOf (*read.getTrack (t));
            auto expected = row.tracks[static_cast<size_t> (t)];
            // The order in which notes of one chord are written does not matter here, so both
            // sides are sorted by start and then by key.
            const auto order = [] (const Note& a, const Note& b) { return std::tie (a.on, a.key) < std::tie (b.on, b.key); };
            std::sort (notes.begin(), notes.end(), order);
            std::sort (expected.begin(), expected.end(), order);
            EXPECT_EQ (notes, expected) << "track " << t;
            // Rules out tempo, name and controller events: apart from notes a track holds only its
            // end marker.
            for (const auto* event : *read.getTrack (t))
                EXPECT_TRUE (event->message.isNoteOnOrOff() || event->message.isEndOfTrackMetaEvent()) << event->message.getDescription();
        }
    }
}

TEST_F (PluginProcessorExportsTest, ASingleTrackExportSoundsEachPitchUntilItsLastNoteEnds)
{
    // A bar of C major, and on a second track notes of its pitches: one starting with the chord,
    // one inside it and one that outlasts it.
    auto& arrangement = *processor->getArrangement();
    const auto second = arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, userEdit));
    addChord ({ 60, 64, 67 }, 0.0, bar);
    const auto noteClip = arrangement.createNoteSequenceClip ("notes", false, userEdit);
    auto& sequence = *arrangement.getClip (noteClip)->getNoteSequence();
    // The fields are key, velocity, start and length in ticks. This note would end at 479 by
    // itself, but the chord holds key 60 until 3839, so the merged track has one note of that key
    // from 0 to 3839.
    sequence.createNote ({ 60, 90, 0.0, 480.0 }, userEdit);
    // Key 67 is struck again at 960 while the chord holds it: the first note is cut at 959, and
    // the second lasts until 3839, where the chord ends, not until its own end at 1919.
    sequence.createNote ({ 67, 90, 960.0, 960.0 }, userEdit);
    // Key 64 is cut at 2999 and struck again at 3000. This note outlasts the chord's, so it keeps
    // its own end at 4999.
    sequence.createNote ({ 64, 90, 3000.0, 2000.0 }, userEdit);
    second->attachClip (noteClip, 0.0, 2 * bar, userEdit);

    const auto exported = file ("single.mid");
    ASSERT_TRUE (processor->exportMidi ({ exported, 0, true }));
    const auto read = readMidi (exported);
    ASSERT_EQ (read.getNumTracks(), 1);

    auto notes = notesOf (*read.getTrack (0));
    std::sort (notes.begin(), notes.end(), [] (const Note& a, const Note& b) { return std::tie (a.key, a.on) < std::tie (b.key, b.on); });
    const std::vector<Note> expected { { 60, 0, bar - 1 }, { 64, 0, 2999 }, { 64, 3000, 4999 }, { 67, 0, 959 }, { 67, 960, bar - 1 } };
    EXPECT_EQ (notes, expected);
    EXPECT_EQ (read.getTrack (0)->getNumEvents(), 2 * static_cast<int> (expected.size()) + 1) << "a note-off for every note-on and the track's end";

    // Each track of a multi-track export keeps its own notes as they were.
    ASSERT_TRUE (processor->exportMidi ({ exported, 0, false }));
    // Compared unsorted, since the three notes start at different times. The temporary MidiFile
    // lives until the end of the whole expression, so the track it owns is still there while
    // notesOf reads it.
    EXPECT_EQ (notesOf (*readMidi (exported).getTrack (1)), (std::vector<Note> { { 60, 0, 479 }, { 67, 960, 1919 }, { 64, 3000, 4999 } }));
}

TEST_F (PluginProcessorExportsTest, ANoteEndingInsideItsClipEndsOneTickEarlyAndNoneStartsAtTheRangeEnd)
{
    auto& arrangement = *processor->getArrangement();
    const auto notesTrack = arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, userEdit));
    const auto uid = arrangement.createNoteSequenceClip ("notes", false, userEdit);
    // The note ends at 1920, far from the clip's end at 7680, which shows that the missing tick
    // comes off every note and not just off those cut by their clip.
    arrangement.getClip (uid)->getNoteSequence()->createNote ({ 60, 100, 0.0, 1920.0 }, userEdit);
    notesTrack->attachClip (uid, 0.0, 2 * bar, userEdit);

    // A loop ending where a second clip begins leaves that clip out.
    addChord ({ 72 }, 2 * bar, bar);
    // Eight quarter notes are 7680 ticks, the very tick where the clip with key 72 starts: the
    // range includes its start but not its end.
    processor->getTransport().setLoopPoint (0.0f, 8.0f);
    const auto edge = file ("edge.mid");
    ASSERT_TRUE (processor->exportMidi ({ edge, 1, false }));
    const auto read = readMidi (edge);
    ASSERT_EQ (read.getNumTracks(), 2);
    EXPECT_TRUE (notesOf (*read.getTrack (0)).empty());
    const auto notes = notesOf (*read.getTrack (1));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].key, 60);
    EXPECT_EQ (notes[0].on, 0.0);
    EXPECT_EQ (notes[0].off, 1919.0);
}

TEST_F (PluginProcessorExportsTest, ALoopThatHoldsNothingIsRefusedAlikeByTheMidiAndTheAudioExport)
{
    // There are clips on the track, so a refusal can only come from the loop.
    fourBars();

    struct Row
    {
        const char* name;
        float start, end;
    };
    const Row rows[] { { "empty", 8.0f, 8.0f }, { "reversed", 12.0f, 4.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        processor->getTransport().setLoopPoint (row.start, row.end);
        const auto mid = file ("loop.mid"), wav = file ("loop.wav");

        const auto midiExport = processor->exportMidi ({ mid, 1, false });
        const auto audio = exportAudio ({ wav, 24, 48000.0, true, 1 });
        ASSERT_TRUE (audio->result->failed());
        EXPECT_TRUE (midiExport.failed());
        // Both exports must explain the refusal in the same words, though one returns its result
        // and the other hands it to a callback.
        EXPECT_EQ (midiExport.getErrorMessage(), audio->result->getErrorMessage());
        EXPECT_FALSE (mid.exists());
        EXPECT_FALSE (wav.exists());
    }
}

TEST_F (PluginProcessorExportsTest, AFailedMidiWriteKeepsTheOldFile)
{
    fourBars();
    const auto kept = file ("kept.mid");
    ASSERT_TRUE (kept.replaceWithText ("old"));
    EXPECT_FALSE (processor->exportMidi ({ file ("missing folder").getChildFile ("x.mid"), 0, false }));
    {
        // A MIDI file needs 14 bytes for its header chunk and 8 more for the first track's header,
        // so 16 bytes cut the write off before any note.
        const Tonvia::Test::ScopedFileSizeLimit limit (16);
        EXPECT_FALSE (processor->exportMidi ({ kept, 0, false }));
    }
    EXPECT_EQ (kept.loadFileAsString(), "old");
}

// A file that no one may write, in a writable folder: every kind of export refuses it, for the
// super-user too, and the file stays as it was.
TEST_F (PluginProcessorExportsTest, AWriteProtectedFileIsRefusedAndKept)
{
    fourBars();
    using Write = std::function<juce::Result (const juce::File&)>;
    // Wraps each export as a function from a file to a result, so that one loop can check them
    // all. An audio export that never reported counts as a success here and so fails the check for
    // a failure.
    const std::pair<const char*, Write> cases[] {
        { "kept.wav", [this] (const juce::File& target) { return exportAudio ({ target, 24, 48000.0, false, 0 })->result.value_or (juce::Result::ok()); } },
        { "kept.mid", [this] (const juce::File& target) { return processor->exportMidi ({ target, 0, false }); } },
        { "kept.t3p", [this] (const juce::File& target)
          {
              // Starts as a success, so a save that never calls back fails the test. It is
              // captured by reference, which needs the callback to run before this lambda returns.
              auto heard = juce::Result::ok();
              processor->getPresetManager().savePreset (target, [&heard] (const juce::Result& result) { heard = result; });
              return heard;
          } },
    };
    namespace fs = std::filesystem;

    for (const auto& [name, write] : cases)
    {
        SCOPED_TRACE (name);
        const auto target = file (name);
        ASSERT_TRUE (target.replaceWithText ("old"));
        // File permissions alone would not keep the old content: on POSIX systems, renaming a
        // temporary file over the target needs write access only to the folder, and the super-user
        // passes the permission bits anyway. The export has to look at them itself.
        fs::permissions (target.getFullPathName().toStdString(), fs::perms (0444));

        const auto result = write (target);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (target.loadFileAsString(), "old");
        EXPECT_EQ (fs::status (target.getFullPathName().toStdString()).permissions(), fs::perms (0444));
        EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
        EXPECT_EQ (result.getErrorMessage(), "The file \"" + target.getFullPathName() + "\" is write-protected.");

        fs::permissions (target.getFullPathName().toStdString(), fs::perms (0644));
        // Cleared away so that the count of one file holds in the next round too.
        target.deleteFile();
    }
}

// Into a write-protected folder or file, a missing folder and a full disk: each says why, and
// nothing is left behind.
TEST_F (PluginProcessorExportsTest, AChordSetThatCannotBeWrittenSaysWhy)
{
    addChord ({ 60, 64, 67 }, 0.0, bar);
    namespace fs = std::filesystem;
    const auto path = [] (const juce::File& target) { return target.getFullPathName().toStdString(); };
    const auto readOnly = file ("read-only"), missing = file ("missing"), kept = file ("kept.xml");
    ASSERT_TRUE (readOnly.createDirectory());
    ASSERT_TRUE (kept.replaceWithText ("old"));
    fs::permissions (path (readOnly), fs::perms (0555));
    fs::permissions (path (kept), fs::perms (0444));

    struct Case
    {
        juce::File target;
        juce::String message;
        // The limit in bytes while this case runs; RLIM_INFINITY sets none, so those cases fail
        // because of their target alone.
        rlim_t sizeLimit;
    };
    const Case cases[] {
        { readOnly.getChildFile ("Mine.xml"), "The folder \"" + readOnly.getFullPathName() + "\" is write-protected.", RLIM_INFINITY },
        { missing.getChildFile ("Mine.xml"), "The folder \"" + missing.getFullPathName() + "\" does not exist.", RLIM_INFINITY },
        { kept, "The file \"" + kept.getFullPathName() + "\" is write-protected.", RLIM_INFINITY },
        { file ("full.xml"), "The chord set could not be written to \"" + file ("full.xml").getFullPathName() + "\".", 16 },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.target.getFullPathName());
        // Made anew in each round, so the 16 bytes of the last case apply to no other.
        const Tonvia::Test::ScopedFileSizeLimit limit (entry.sizeLimit);
        const auto result = processor->exportChordSet (entry.target, PluginAudioProcessor::ArrangeSource);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), entry.message);
    }

    EXPECT_EQ (kept.loadFileAsString(), "old");
    EXPECT_EQ (readOnly.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_FALSE (missing.exists());
    EXPECT_FALSE (file ("full.xml").exists());
    EXPECT_EQ (processor->exportChordSet (file ("none.xml"), static_cast<PluginAudioProcessor::ChordSetExportSources> (9)).getErrorMessage(),
               "There is no arrangement to export.");
    // The same arrangement goes out to an ordinary target, which shows that the failures above
    // came from the targets and not from the chords.
    EXPECT_TRUE (processor->exportChordSet (file ("written.xml"), PluginAudioProcessor::ArrangeSource).wasOk());

    // Gives back write access so that the folder and file can be removed. The checks since the
    // permissions were taken away are all EXPECTs, which do not leave the test early, so these
    // lines are reached.
    fs::permissions (path (readOnly), fs::perms (0755));
    fs::permissions (path (kept), fs::perms (0644));
}

TEST_F (PluginProcessorExportsTest, ChordSetsGoOutWithTheirRecognisedChordsAndComeBackOnlyAsXml)
{
    addChord ({ 60, 64, 67 }, 0.0, bar);
    addChord ({ 57, 60, 64 }, bar, bar);
    addChord ({}, 2 * bar, bar);

    const auto exported = PluginAudioProcessor::getUserChordSetsDirectory().getChildFile ("Mine.xml");
    processor->exportChordSet (exported, PluginAudioProcessor::ArrangeSource);
    ASSERT_TRUE (exported.existsAsFile());
    EXPECT_TRUE (Tonvia::Data::ChordSets::checkChordSetXMLV2 (exported).wasOk()) << Tonvia::Data::ChordSets::checkChordSetXMLV2 (exported).getErrorMessage() << exported.loadFileAsString();
    EXPECT_TRUE (exported.loadFileAsString().contains ("\r\n"));
    const auto document = juce::parseXML (exported);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getNumChildElements(), 2) << "the clip that forms no chord is left out";

    // The copy with the capital extension has the same valid content as the other, so its refusal
    // below can only be due to the name: the extension is matched by case.
    const auto copy = file ("Shared.xml"), capitals = file ("Shared.XML"), damaged = file ("Damaged.xml");
    ASSERT_TRUE (exported.copyFileTo (copy));
    ASSERT_TRUE (exported.copyFileTo (capitals));
    ASSERT_TRUE (damaged.replaceWithText ("<CHORDSET"));

    EXPECT_TRUE (processor->importChordSet (capitals).failed());
    EXPECT_TRUE (processor->importChordSet (file ("Absent.xml")).failed());
    const auto refused = processor->importChordSet (damaged);
    EXPECT_TRUE (refused.failed());
    EXPECT_EQ (refused.getErrorMessage(), Tonvia::Data::ChordSets::checkChordSetXMLV2 (damaged).getErrorMessage());

    const auto imported = PluginAudioProcessor::getImportedUserChordSetsDirectory().getChildFile ("Shared.xml");
    // A file left by an earlier import would have this one refused, since a name can be imported
    // only once.
    imported.deleteFile();
    EXPECT_TRUE (processor->importChordSet (copy).wasOk());
    EXPECT_TRUE (Tonvia::Data::ChordSets::checkChordSetXMLV2 (imported).wasOk());
}

TEST_F (PluginProcessorExportsTest, AnImportNeverChangesASetAlreadyThere)
{
    addChord ({ 60, 64, 67 }, 0.0, bar);
    const auto mine = PluginAudioProcessor::getUserChordSetsDirectory().getChildFile ("Mine.xml");
    ASSERT_TRUE (processor->exportChordSet (mine, PluginAudioProcessor::ArrangeSource).wasOk());
    const auto mineText = mine.loadFileAsString();
    // The uuid is read from the file, as it is the key by which the loaded sets are looked up.
    const juce::Uuid mineUuid (juce::parseXML (mineText)->getStringAttribute ("uuid"));
    const auto& chordSets = processor->getTonviaData().chordSets;

    // A copy under another name, whose path sorts before the set it copies.
    const auto copy = file ("Copy.xml");
    const auto imported = PluginAudioProcessor::getImportedUserChordSetsDirectory().getChildFile ("Copy.xml");
    imported.deleteFile();
    ASSERT_TRUE (mine.copyFileTo (copy));
    ASSERT_TRUE (processor->importChordSet (copy).wasOk());

    EXPECT_EQ (mine.loadFileAsString(), mineText);
    ASSERT_NE (chordSets.getChordSet (mineUuid), nullptr);
    EXPECT_EQ (chordSets.getChordSet (mineUuid)->name, "Mine");
    const auto importedXml = juce::parseXML (imported);
    ASSERT_NE (importedXml, nullptr);
    const juce::Uuid importedUuid (importedXml->getStringAttribute ("uuid"));
    // The import must take a new uuid even though the copied file carries the old one; with both
    // sets under one uuid, a lookup could reach only one of them.
    EXPECT_NE (importedUuid, mineUuid);
    ASSERT_NE (chordSets.getChordSet (importedUuid), nullptr);
    EXPECT_EQ (chordSets.getChordSet (importedUuid)->voicings.size(), chordSets.getChordSet (mineUuid)->voicings.size());

    // The same name again is refused with the reason, and the imported set stays as it was.
    const auto importedText = imported.loadFileAsString();
    // The file still carries the original's uuid and content, but it is the name that is refused,
    // and neither the imported set nor the original is rewritten.
    const auto again = processor->importChordSet (copy);
    EXPECT_TRUE (again.getErrorMessage().startsWith ("A chord set named \"Copy\" has already been imported")) << again.getErrorMessage();
    EXPECT_EQ (imported.loadFileAsString(), importedText);
    EXPECT_EQ (mine.loadFileAsString(), mineText);
}

TEST_F (PluginProcessorExportsTest, AChordSetTheXmlParserCannotBeTrustedWithIsRefusedWithItsReason)
{
    using Tonvia::Test::DamagedXml;
    const struct
    {
        const char* name;
        // Held as plain bytes, so a document that is not valid UTF-8 reaches the file as it is.
        std::string document;
        const char* reason;
    } rows[] {
        { "Loop.xml", DamagedXml::looping ("CHORDSET"), "holds a processing instruction" },
        { "Cut.xml", DamagedXml::cut ("CHORDSET"), "not valid UTF-8" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto damaged = file (row.name);
        ASSERT_TRUE (DamagedXml::write (damaged, row.document));
        EXPECT_EQ (processor->importChordSet (damaged).getErrorMessage(), row.reason);
        // The document is refused before anything is put into the import directory.
        EXPECT_FALSE (PluginAudioProcessor::getImportedUserChordSetsDirectory().getChildFile (row.name).exists());
    }
}
} // namespace
