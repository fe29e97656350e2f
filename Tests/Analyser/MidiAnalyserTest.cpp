#include "Analyser/MidiAnalyser.h"

#include "Support/AllocationCounter.h"
#include "Support/AnalyseArrangement.h"

#include <gtest/gtest.h>

using Tonvia::Analysis::MidiAnalyser;
using namespace Tonvia::Test;

namespace
{
juce::MidiMessage on (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity)); }
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }

class MidiAnalyserTest : public ::testing::Test
{
protected:
    MidiAnalyserTest() { analyser.setTargetArrangement (target.arrangement); }

    // One audio block of the messages, then the tick that turns them into clips.
    void play (const std::vector<juce::MidiMessage>& messages)
    {
        juce::MidiBuffer buffer;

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
    MidiAnalyser analyser { target.fixture.undoManager };
};

TEST_F (MidiAnalyserTest, HeldKeysRewriteOneClipAndAFreshChordTakesTheNextBar)
{
    analyser.setRecordingState (true);
    play ({ on (60) });
    play ({ on (64) });
    play ({ on (67) });

    auto clips = target.clips();
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (clips[0].clipName, AnalyseArrangement::nameOf ({ 60 }));
    EXPECT_EQ (clips[0].chordName, AnalyseArrangement::nameOf ({ 60, 64, 67 }));
    EXPECT_EQ (clips[0].midiNotes, (std::vector<int> { 60, 64, 67 }));

    // A velocity-0 note-on releases like a note-off.
    play ({ off (60), on (64, 0), off (67), on (57), on (60), on (64) });
    clips = target.clips();
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[1].start, 3840.0);
    EXPECT_EQ (clips[1].length, 3840.0);
    EXPECT_EQ (clips[1].chordName, AnalyseArrangement::nameOf ({ 57, 60, 64 }));

    play ({ juce::MidiMessage::allNotesOff (1), on (65) });
    EXPECT_TRUE (analyser.getActiveNotes().size() == 1u);
    EXPECT_EQ (target.clips().size(), 3u);
    EXPECT_EQ (target.clips()[2].start, 7680.0);
}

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
    play ({ on (60), off (60), on (62) });
    analyser.setRecordingState (false);
    analyser.timerCallback();
    ASSERT_EQ (target.clips().size(), 2u);

    analyser.deleteClips();
    analyser.timerCallback();
    EXPECT_TRUE (target.clips().empty());
}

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

    undo.undo();
    EXPECT_EQ (target.clips().size(), 2u);
    EXPECT_NE (undo.getUndoDescription(), "MidiAnalyser::setRecordingState");

    // The user's clip: its creation and its chord.
    undo.undo();
    undo.undo();
    EXPECT_EQ (undo.getUndoDescription(), "MidiAnalyser::setRecordingState");
    undo.undo();
    EXPECT_TRUE (target.clips().empty());
}

TEST_F (MidiAnalyserTest, TheAudioThreadQueuesWithoutAllocating)
{
    analyser.setRecordingState (true);
    juce::MidiBuffer buffer;

    for (int note = 40; note < 80; ++note)
        buffer.addEvent (on (note), note);

    const ScopedAllocationCounter counter;
    analyser.processBlock (buffer, 512);
    EXPECT_EQ (counter.getCounts().total(), 0u);
}
} // namespace
