/*
 * Drives the analyser from a single thread, standing in for both the audio callback and the timer.
 * MIDI goes in through processBlock and a call to timerCallback turns what was queued into clips;
 * a file goes in through processMidiFile and may need further ticks before it is finished. Results
 * are read back from the arrangement held by the fixture, and its undo manager shows how the edits
 * were grouped into steps. Order matters throughout: a capture has to be requested before the
 * block that carries its notes, and a stop is followed by a tick before further notes are sent.
 */
#include "Analyser/MidiAnalyser.h"

#include "Support/AllocationCounter.h"
#include "Support/AnalyseArrangement.h"
#include "Support/ChordMidiFile.h"

#include <gtest/gtest.h>

using Tonvia::Analysis::MidiAnalyser;
using namespace Tonvia::Test;

namespace
{
// The cast selects JUCE's noteOn overload taking a 0 to 127 velocity; a plain int would be
// ambiguous between that one and the float overload.
juce::MidiMessage on (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity)); }
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }

// Each test gets its own arrangement and analyser, so clip counts start from zero and the first
// captured clip lands at 0.
class MidiAnalyserTest : public ::testing::Test
{
protected:
    MidiAnalyserTest() { analyser.setTargetArrangement (target.arrangement); }

    // One audio block of the messages, then the tick that turns them into clips.
    void play (const std::vector<juce::MidiMessage>& messages)
    {
        juce::MidiBuffer buffer;

        // Every message sits at sample 0. MidiBuffer keeps insertion order for equal positions, so
        // the order of the list is the order of playing, and a release written before a press is
        // seen first.
        for (const auto& message : messages)
            buffer.addEvent (message, 0);

        analyser.processBlock (buffer, 512);
        analyser.timerCallback();
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;

        for (const auto& clip : target.clips())
            found.push_back (clip.chordName);

        return found;
    }

    AnalyseArrangement target;
    // Has to stay below target: members are initialised in declaration order, and this one takes
    // the undo manager out of target. Destruction runs the other way, so the analyser goes before
    // the undo manager it was given.
    MidiAnalyser analyser { target.fixture.undoManager };
};

// Walks through what separates one chord from the next. Keys added while others are held extend
// the current clip, even across ticks; once every key is up, the next press opens a clip one bar
// further on. A bar is 3840 here, so clips start at 0, 3840, 7680 and so on.
TEST_F (MidiAnalyserTest, HeldKeysRewriteOneClipAndAFreshChordTakesTheNextBar)
{
    analyser.setRecordingState (true);
    play ({ on (60) });
    play ({ on (64) });
    play ({ on (67) });

    // The clip is named after the chord it holds, not after its first key.
    auto clips = target.clips();
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (clips[0].clipName, AnalyseArrangement::nameOf ({ 60, 64, 67 }));
    EXPECT_EQ (clips[0].chordName, AnalyseArrangement::nameOf ({ 60, 64, 67 }));
    EXPECT_EQ (clips[0].midiNotes, (std::vector<int> { 60, 64, 67 }));

    // A velocity-0 note-on releases like a note-off.
    play ({ off (60), on (64, 0), off (67), on (57), on (60), on (64) });
    clips = target.clips();
    // The block released 60, 64 and 67 before pressing 57, so there are two clips. Had the
    // velocity-0 message for 64 been taken as a press, a key would have stayed down and the new
    // notes would have joined the first chord.
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[1].start, 3840.0);
    EXPECT_EQ (clips[1].length, 3840.0);
    EXPECT_EQ (clips[1].chordName, AnalyseArrangement::nameOf ({ 57, 60, 64 }));

    // The keys 57, 60 and 64 are still down at this point. All-notes-off has to clear them
    // together, leaving 65 as the one active note and the start of a third clip.
    play ({ juce::MidiMessage::allNotesOff (1), on (65) });
    EXPECT_TRUE (analyser.getActiveNotes().size() == 1u);
    EXPECT_EQ (target.clips().size(), 3u);
    EXPECT_EQ (target.clips()[2].start, 7680.0);

    // Within one tick too, the clip holds and is named after the last chord.
    play ({ off (65), on (62), on (65), on (69), off (62), off (65), off (69), on (60), on (64), on (67) });
    clips = target.clips();
    // Two chords went through in one tick: releasing 65 frees the way for 62, 65, 69 in the fourth
    // clip, and their release for 60, 64, 67 in the fifth, at 4 x 3840 = 15360.
    ASSERT_EQ (clips.size(), 5u);
    EXPECT_EQ (clips[3].clipName, AnalyseArrangement::nameOf ({ 62, 65, 69 }));
    EXPECT_EQ (clips[3].midiNotes, (std::vector<int> { 62, 65, 69 }));
    EXPECT_EQ (clips[4].start, 4.0 * 3840.0);
    EXPECT_EQ (clips[4].clipName, AnalyseArrangement::nameOf ({ 60, 64, 67 }));
    EXPECT_EQ (clips[4].chordName, AnalyseArrangement::nameOf ({ 60, 64, 67 }));
}

// Keys 60 and 64 are down when capture stops, and their releases arrive while it is off. If the
// held keys survived the restart, the next press would give 60, 64, 67 rather than 67 alone.
TEST_F (MidiAnalyserTest, ARestartForgetsKeysReleasedWhileCaptureWasOff)
{
    analyser.setRecordingState (true);
    play ({ on (60), on (64) });
    analyser.setRecordingState (false);
    analyser.timerCallback();
    play ({ off (60), off (64) }); // not captured
    analyser.setRecordingState (true);
    play ({ on (67) });

    const auto clips = target.clips();
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[1].midiNotes, (std::vector<int> { 67 }));
}

// Start and stop requests made between two ticks collapse into the last one. Start then stop
// leaves capture off, so the first key makes no clip; stop then start during a running capture
// leaves it on, so the second key makes one.
TEST_F (MidiAnalyserTest, TheLastRequestOfATickWins)
{
    analyser.setRecordingState (true);
    analyser.setRecordingState (false);
    analyser.timerCallback();
    play ({ on (60) });
    EXPECT_TRUE (target.clips().empty());

    analyser.setRecordingState (true);
    analyser.timerCallback();
    analyser.setRecordingState (false);
    analyser.setRecordingState (true);
    play ({ on (60) });
    EXPECT_EQ (target.clips().size(), 1u);
    EXPECT_TRUE (analyser.isRecordingOn());
}

TEST_F (MidiAnalyserTest, DeletingOutsideACaptureEmptiesTheArrangement)
{
    analyser.setRecordingState (true);
    // Releasing 60 before pressing 62 gives two clips, so the deletion is checked against more
    // than a single clip.
    play ({ on (60), off (60), on (62) });
    analyser.setRecordingState (false);
    analyser.timerCallback();
    ASSERT_EQ (target.clips().size(), 2u);

    analyser.deleteClips();
    analyser.timerCallback();
    EXPECT_TRUE (target.clips().empty());
}

// Follows how capture shares the undo history with other edits. Consecutive ticks add to one step,
// but an edit in between closes it, and later capture opens a step of its own. getUndoDescription
// names the step that the next undo would revert, which is how the test tells whose step is on
// top.
TEST_F (MidiAnalyserTest, ACaptureIsOneUndoStepThatLeavesOtherEditsTheirOwn)
{
    auto& undo = target.fixture.undoManager;
    analyser.setRecordingState (true);
    play ({ on (60), on (64), on (67) });
    play ({ off (60), off (64), off (67), on (62), on (65) });
    EXPECT_EQ (undo.getUndoDescription(), "MidiAnalyser::setRecordingState");

    // A user edit between two ticks, then more capture: three steps in all.
    target.fixture.makeChordClip (*target.arrangement, { 70 });
    play ({ off (62), off (65), on (69) });
    analyser.setRecordingState (false);
    analyser.timerCallback();
    ASSERT_EQ (target.clips().size(), 3u);

    // Takes back only the chord captured after the user's edit, so the count drops from three to
    // two and the user's step comes to the top.
    undo.undo();
    EXPECT_EQ (target.clips().size(), 2u);
    EXPECT_NE (undo.getUndoDescription(), "MidiAnalyser::setRecordingState");

    // The user's clip: its creation and its chord.
    undo.undo();
    undo.undo();
    EXPECT_EQ (undo.getUndoDescription(), "MidiAnalyser::setRecordingState");
    // The first two chords came from separate ticks, yet this single undo removes both.
    undo.undo();
    EXPECT_TRUE (target.clips().empty());
}

TEST_F (MidiAnalyserTest, TheAudioThreadQueuesWithoutAllocating)
{
    analyser.setRecordingState (true);
    juce::MidiBuffer buffer;

    // Forty notes, 40 to 79, each at its own sample position inside the 512-sample block. They are
    // added before the counter exists because growing the buffer may allocate, and that must not
    // be charged to processBlock.
    for (int note = 40; note < 80; ++note)
        buffer.addEvent (on (note), note);

    const ScopedAllocationCounter counter;
    analyser.processBlock (buffer, 512);
    EXPECT_EQ (counter.getCounts().total(), 0u);
}
} // namespace

namespace
{
// Adds file import to the capture fixture, so a test can also mix the two. Files are written to a
// temporary folder and then handed over by path, as processMidiFile takes a file and not bytes.
class MidiFileImportTest : public MidiAnalyserTest
{
protected:
    // Writes to the same name each time, so a later call in a test overwrites the earlier file.
    juce::Result import (const juce::MemoryBlock& data)
    {
        folder.getChildFile ("import.mid").replaceWithData (data.getData(), data.getSize());
        return importFile (folder.getChildFile ("import.mid"));
    }

    // The import and the ticks that finish it.
    juce::Result importFile (const juce::File& file)
    {
        const auto result = analyser.processMidiFile (file);

        // The result is known as soon as processMidiFile returns, but clips may still be waiting
        // to be written. Tests that need to look at a half-finished import call processMidiFile
        // directly instead of going through here.
        while (analyser.isImporting())
            analyser.timerCallback();

        return result;
    }

    // A controller track with more events than the chord track's notes, then the chords.
    static juce::MidiFile pedalAndChords()
    {
        // The pedal has 40 events and the chords 4 + 3 + 4 = 11 notes, or 22 events with their
        // releases. Choosing a track by its event count would therefore pick the pedal.
        juce::MidiMessageSequence pedal, chords;

        for (int i = 0; i < 40; ++i)
            pedal.addEvent (at (juce::MidiMessage::controllerEvent (1, 64, i % 2 == 0 ? 127 : 0), i * 120.0));

        addChord (chords, { 48, 52, 55, 60 }, 0.0, 900.0);
        addChord (chords, { 57, 60, 64 }, 960.0, 4000.0);
        addChord (chords, { 53, 57, 60, 65 }, 5000.0, 6000.0);
        chords.updateMatchedPairs();

        juce::MidiFile file;
        file.setTicksPerQuarterNote (960);
        file.addTrack (pedal);
        file.addTrack (chords);
        return file;
    }

    const juce::TemporaryFile temporary;
    // The initialiser reads temporary, which must stay declared first. The temporary path is
    // turned into a directory so that several files can live under fixed names.
    const juce::File folder = [this] { temporary.getFile().createDirectory(); return temporary.getFile(); }();
};

TEST_F (MidiFileImportTest, TheTrackWithTheMostNotesBecomesOneClipPerChordBarByBar)
{
    ASSERT_TRUE (import (midiFileBytes (pedalAndChords())).wasOk());

    const auto clips = target.clips();
    ASSERT_EQ (clips.size(), 3u);
    EXPECT_EQ (clips[0].chordName, AnalyseArrangement::nameOf ({ 48, 52, 55, 60 }));
    EXPECT_EQ (clips[1].chordName, AnalyseArrangement::nameOf ({ 57, 60, 64 }));
    EXPECT_EQ (clips[2].chordName, AnalyseArrangement::nameOf ({ 53, 57, 60, 65 }));

    // Clip positions come from the order of the chords and not from their times in the file: the
    // third chord begins at tick 5000 but its clip starts at 7680.
    for (size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ (clips[i].start, 3840.0 * static_cast<double> (i));

    // A second import replaces the first.
    ASSERT_TRUE (import (midiFileBytes (pedalAndChords())).wasOk());
    EXPECT_EQ (target.clips().size(), 3u);
}

// Both tracks hold three notes, so the count alone cannot decide. Only the first track's chord may
// appear.
TEST_F (MidiFileImportTest, OfTracksWithEqualNotesTheFirstWins)
{
    juce::MidiMessageSequence first, second;
    addChord (first, { 60, 64, 67 }, 0.0, 100.0);
    addChord (second, { 62, 65, 69 }, 0.0, 100.0);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (first);
    file.addTrack (second);

    ASSERT_TRUE (import (midiFileBytes (file)).wasOk());
    ASSERT_EQ (target.clips().size(), 1u);
    EXPECT_EQ (target.clips()[0].midiNotes, (std::vector<int> { 60, 64, 67 }));
}

TEST_F (MidiFileImportTest, FilesOfAbcNotationOfOneAndTwoVoices)
{
    struct Case
    {
        const char* name;
        const char* body;
        std::vector<std::vector<int>> chords;
    };

    // Unmarked capitals start at C = 60, a comma lowers by an octave and lower case raises by one,
    // so [A,CE] is 57, 60, 64. In the second case the lower voice plays 48 and 50, which are
    // absent from the expected chords because the upper voice has more notes.
    const std::vector<Case> cases {
        { "one voice", "K:C\n[CEG]4|[A,CE]4|[FAc]4|[GBd]4|]\n", { { 60, 64, 67 }, { 57, 60, 64 }, { 65, 69, 72 }, { 67, 71, 74 } } },
        { "two voices", "K:C\nV:1\n[CEGc]4|[DFA]4|]\nV:2\nC,4|D,4|]\n", { { 60, 64, 67, 72 }, { 62, 65, 69 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto abc = folder.getChildFile ("tune.abc");
        const auto midi = folder.getChildFile ("tune.mid");
        // With a unit length of a quarter, the 4 after each chord fills one 4/4 bar.
        abc.replaceWithText (juce::String ("X:1\nT:tune\nM:4/4\nL:1/4\nQ:1/4=120\n") + c.body);
        // A file left by the previous case would satisfy the existence check below even if the
        // converter wrote nothing.
        midi.deleteFile();

        juce::ChildProcess process;
        ASSERT_TRUE (process.start (juce::StringArray { "abc2midi", abc.getFullPathName(), "-o", midi.getFullPathName() }));
        process.waitForProcessToFinish (10000);
        ASSERT_TRUE (midi.existsAsFile());

        ASSERT_TRUE (importFile (midi).wasOk());
        const auto clips = target.clips();
        ASSERT_EQ (clips.size(), c.chords.size());

        for (size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ (clips[i].chordName, AnalyseArrangement::nameOf (c.chords[i]));
    }
}

TEST_F (MidiFileImportTest, TheSampleRenderersOwnFilesImport)
{
    // One note after bank and program changes, as the sound renderer writes its files.
    const auto midi = folder.getChildFile ("note.mid");
    // The tools directory goes to the front of Python's search path so that "import render" finds
    // the module there. The last argument, 64, is the key expected back from the import.
    const auto script = juce::String ("import sys; sys.path.insert(0, '") + TONVIA_SOUND_TOOLS + "'); import render; "
                        "open('" + midi.getFullPathName() + "', 'wb').write(render.midi_file("
                        "{'layers': [(0, 0)], 'velocity': 100, 'hold': 1.0, 'seconds': 2.0}, 64))";
    juce::ChildProcess python;
    ASSERT_TRUE (python.start (juce::StringArray { "python3", "-c", script }));
    python.waitForProcessToFinish (20000);
    // The process output is read only when the assertion fails, so a Python error shows up in the
    // test report.
    ASSERT_TRUE (midi.existsAsFile()) << python.readAllProcessOutput();

    ASSERT_TRUE (importFile (midi).wasOk());
    ASSERT_EQ (target.clips().size(), 1u);
    EXPECT_EQ (target.clips()[0].midiNotes, (std::vector<int> { 64 }));
}

// Each case breaks one thing in an otherwise valid file, or supplies something that is no usable
// file, and checks the message along with the clip count. The first import puts three clips in
// place, so a refusal that had already begun replacing them would be noticed.
TEST_F (MidiFileImportTest, DamagedFilesAreRefusedWithTheArrangementUntouched)
{
    ASSERT_TRUE (import (midiFileBytes (pedalAndChords())).wasOk());
    const auto whole = midiFileBytes (pedalAndChords());
    const auto* bytes = static_cast<const char*> (whole.getData());

    // The chord track's chunk: its length at +4, its first event (delta, status, key) at +8.
    size_t lastTrack = 0;

    // Keeps the last match, which is the chord track since it was added after the pedal. The bound
    // stops the four-byte comparison from reading past the end.
    for (size_t i = 0; i + 4 <= whole.getSize(); ++i)
        if (std::memcmp (bytes + i, "MTrk", 4) == 0)
            lastTrack = i;

    auto cut = whole;
    // The last chunk's length still promises the five bytes removed here.
    cut.setSize (whole.getSize() - 5);

    auto pastTheEnd = whole;
    // The length is four bytes, big-endian, at +4 to +7. Adding one to the byte at +6 raises it by
    // 256, which reaches beyond the end because no chunk follows.
    static_cast<juce::uint8*> (pastTheEnd.getData())[lastTrack + 6] += 1;

    auto trailing = whole;
    // The chunks themselves stay intact; three bytes are too few for another chunk header, which
    // takes eight.
    trailing.append ("xyz", 3);

    // The first event of the chord track: delta 0, note-on; its key becomes a status byte.
    auto badEvent = whole;
    // MIDI data bytes stay below 0x80, so 0xf4 cannot be read as a key.
    static_cast<juce::uint8*> (badEvent.getData())[lastTrack + 10] = 0xf4;

    // Well-formed but with a controller event only, so it has to pass the damage checks and be
    // refused for its content.
    juce::MemoryBlock noNotes = midiFileBytes ([] {
        juce::MidiMessageSequence pedal;
        pedal.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127));
        juce::MidiFile file;
        file.addTrack (pedal);
        return file;
    }());

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "Not a standard MIDI file", {} },
        { "Not a standard MIDI file", juce::MemoryBlock ("just some text, not a tune", 26) },
        { "The MIDI file is damaged", cut },
        { "The MIDI file is damaged", pastTheEnd },
        { "The MIDI file is damaged", trailing },
        { "The MIDI file is damaged", badEvent },
        { "No notes in the MIDI file", noNotes },
    };

    const auto before = target.clips().size();

    for (const auto& [message, data] : cases)
    {
        SCOPED_TRACE (message);
        EXPECT_EQ (import (data).getErrorMessage(), message);
        EXPECT_EQ (target.clips().size(), before);
    }

    EXPECT_EQ (analyser.processMidiFile (folder.getChildFile ("missing.mid")).getErrorMessage(), "Not a standard MIDI file");
}
} // namespace

namespace
{
// Five chords, one per bar, the keys released between them.
juce::MemoryBlock fiveChords()
{
    juce::MidiMessageSequence track;
    const std::vector<std::vector<int>> chords { { 60, 64, 67 }, { 57, 60, 64 }, { 53, 57, 60 }, { 55, 59, 62 }, { 60, 64, 67, 70 } };

    // Each chord ends 60 ticks before the next begins: the third sounds from 1920 to 2820 and the
    // fourth starts at 2880. That gap is what makes them five separate chords.
    for (size_t i = 0; i < chords.size(); ++i)
        addChord (track, chords[i], 960.0 * static_cast<double> (i), 960.0 * static_cast<double> (i) + 900.0);

    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    return midiFileBytes (file);
}

TEST_F (MidiFileImportTest, AnImportIsOneUndoStepAndItsClipsAreNamedAfterTheirChords)
{
    auto& undo = target.fixture.undoManager;
    const auto earlier = target.fixture.makeChordClip (*target.arrangement, { 70 });
    target.arrangement->getMasterTrack()->attachClip (earlier, 0.0, 3840.0, ProjectFixture::userEdit);
    // Counted after the setup edits, so the difference measured later belongs to the import alone.
    const auto stepsBefore = undo.getUndoDescriptions().size();

    ASSERT_TRUE (import (fiveChords()).wasOk());
    const auto clips = target.clips();
    ASSERT_EQ (clips.size(), 5u);

    for (const auto& clip : clips)
        EXPECT_EQ (clip.clipName, clip.chordName);

    EXPECT_EQ (undo.getUndoDescription(), "MidiAnalyser::processMidiFile");
    EXPECT_EQ (undo.getUndoDescriptions().size(), stepsBefore + 1);

    // One undo brings back the clip the import replaced.
    undo.undo();
    // Removing the old clip and adding five new ones share one step. Were they separate, a single
    // undo would leave the arrangement empty or partly filled.
    ASSERT_EQ (target.clips().size(), 1u);
    EXPECT_EQ (target.clips()[0].midiNotes, (std::vector<int> { 70 }));
}

TEST_F (MidiFileImportTest, ARefusedFileLeavesARunningCaptureAsItWas)
{
    analyser.setRecordingState (true);
    // The keys are released at the end so that the chord played after the refusal starts a new
    // clip. It must land at 3840, which shows that the capture kept its place as well as its on
    // state.
    play ({ on (60), on (64), on (67), off (60), off (64), off (67) });

    EXPECT_FALSE (import (juce::MemoryBlock ("just some text, not a tune", 26)).wasOk());
    EXPECT_TRUE (analyser.isRecordingOn());

    play ({ on (62), on (65), on (69) });
    const auto clips = target.clips();
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[1].midiNotes, (std::vector<int> { 62, 65, 69 }));
    EXPECT_EQ (clips[1].start, 3840.0);
}

TEST_F (MidiFileImportTest, ALongFileIsWrittenOverSeveralTicksAndALaterImportReplacesIt)
{
    // Twenty thousand chords are more than the call writes at once, so the import is still running
    // when it returns and the states in between can be observed.
    const auto data = manyChordsFile (20000);
    folder.getChildFile ("long.mid").replaceWithData (data.getData(), data.getSize());

    ASSERT_TRUE (analyser.processMidiFile (folder.getChildFile ("long.mid")).wasOk());
    EXPECT_TRUE (analyser.isImporting());
    const auto afterTheCall = target.clips().size();
    EXPECT_LT (afterTheCall, 20000u);

    // Capture asked for meanwhile waits for the import to end.
    analyser.setRecordingState (true);
    analyser.timerCallback();
    EXPECT_TRUE (analyser.isImporting());
    // The tick went on with the import even though capture had been requested.
    EXPECT_GT (target.clips().size(), afterTheCall);

    // Starts while the long import is unfinished. Exactly five clips at the end means that its
    // written clips were removed and its remaining chords dropped.
    ASSERT_TRUE (import (fiveChords()).wasOk());
    EXPECT_FALSE (analyser.isImporting());
    ASSERT_EQ (target.clips().size(), 5u);
    EXPECT_EQ (target.clips()[4].start, 4.0 * 3840.0);
}
// A restored state brings another "analyse" arrangement: the import stays with the one it began on.
TEST_F (MidiFileImportTest, AnImportEndsWhereItIsWhenItsArrangementIsReplaced)
{
    auto& undo = target.fixture.undoManager;
    // Gets a master track of its own, so clips going to the wrong arrangement would have somewhere
    // to land and be seen.
    const auto restored = target.fixture.makeArrangement ({ "analyse", "analyse", false, false });
    target.fixture.makeTrack (*restored, true);
    const auto data = manyChordsFile (20000);
    folder.getChildFile ("long.mid").replaceWithData (data.getData(), data.getSize());
    ASSERT_TRUE (analyser.processMidiFile (folder.getChildFile ("long.mid")).wasOk());

    analyser.setTargetArrangement (target.arrangement);
    analyser.timerCallback();
    ASSERT_TRUE (analyser.isImporting()) << "the same arrangement again keeps the import";

    // Taken after a tick and before the switch, as the baseline for showing that nothing more is
    // written.
    const auto written = target.clips().size();
    analyser.setTargetArrangement (restored);
    // The import ends within the setter, without waiting for a tick.
    EXPECT_FALSE (analyser.isImporting());

    // A further tick must add nothing to either arrangement: the old one keeps its count and the
    // new one stays empty.
    analyser.timerCallback();
    EXPECT_EQ (target.clips().size(), written);
    EXPECT_TRUE (restored->getMasterTrack()->getClips().empty());

    // What it wrote is one undo step.
    EXPECT_EQ (undo.getUndoDescription(), "MidiAnalyser::processMidiFile");
    // Clips written by the call and by the later tick go together, although the import was cut
    // short.
    undo.undo();
    EXPECT_TRUE (target.clips().empty());
}
} // namespace
