/*
 * Renders a four-chord progression to a WAV file, plays it into the audio analyser as a live
 * recording, and checks the clips that land in an arrangement and the scale set in the browse
 * state. The same notes then go through the MIDI analyser into a second arrangement, whose clip
 * names must equal the recorded ones.
 */
#include "Analyser/AudioAnalyserManager.h"
#include "Analyser/MidiAnalyser.h"

#include "MusicTheory/ChordType.h"
#include "MusicTheory/Scale.h"
#include "State/Browse.h"
#include "Suggest/AutoDetectMode.h"
#include "Support/AnalyseArrangement.h"
#include "Support/FakeStateHost.h"
#include "Support/FluidsynthRender.h"
#include "Support/LiveRecording.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace Tonvia::Test;

namespace
{
// I–vi–IV–V in C.
const std::vector<std::vector<int>> progression { { 48, 60, 64, 67 }, { 45, 57, 60, 64 }, { 41, 57, 60, 65 }, { 43, 59, 62, 67 } };

// Prints each clip while collecting its name, so a failed run shows what was detected and where.
// Names keep the order of clips().
std::vector<std::string> namesOf (const AnalyseArrangement& target)
{
    std::vector<std::string> names;

    for (const auto& clip : target.clips())
    {
        std::cout << "  clip at " << clip.start << ": " << clip.chordName << "\n";
        names.push_back (clip.chordName);
    }

    return names;
}
} // namespace

TEST (DetectionEndToEndTest, ARecordedProgressionBecomesClipsAndItsScale)
{
    const juce::TemporaryFile temporary (".wav");
    // Strings: on the piano a fading third leaves a stray power chord between two chords.
    ASSERT_TRUE (renderWithFluidsynth (progression, 48, 2.0, 1.0, 48000.0, temporary.getFile()));

    AnalyseArrangement target;
    Tonvia::Test::FakeStateHost host { target.fixture };
    // A reference into host, so host must outlive the detector that is given it.
    auto& browse = host.browse;
    Tonvia::Suggest::AutoDetectMode detector (target.arrangement, browse, target.fixture.undoManager);
    detector.setAutoDetect (true);

    Tonvia::AudioAnalyserManager recorder;
    recorder.setTargetArrangement (target.arrangement);
    // The rate must match the 48000 Hz the file was rendered at.
    recorder.setSampleRate (48000.0, 512);
    recorder.setRecordingState (true);

    ASSERT_TRUE (recordLive (recorder, readMono (temporary.getFile())));
    // Run by hand, so the scale check below need not wait for a timer.
    detector.timerCallback();
    const auto recorded = namesOf (target);
    // Stops the test on a wrong count, since the loop below indexes clips by position in
    // progression.
    ASSERT_EQ (recorded.size(), progression.size());

    const auto clips = target.clips();

    for (size_t i = 0; i < progression.size(); ++i)
    {
        const auto expected = Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (progression[i]);
        EXPECT_EQ (clips[i].chord->getRoot(), expected->getRoot());
        // Only the root and the formula's second entry are compared, so a chord type differing
        // elsewhere still passes.
        EXPECT_EQ (clips[i].chord->getChordType()->formula[1], expected->getChordType()->formula[1]);
    }

    ASSERT_NE (browse.getScale(), nullptr);
    EXPECT_EQ (browse.getScale()->getName(), "C Major scale");

    // The same chords played as MIDI give the same names.
    recorder.setRecordingState (false);
    // A separate arrangement and undo manager keep the recorded clips out of the MIDI result.
    Tonvia::Test::AnalyseArrangement other;
    Tonvia::Analysis::MidiAnalyser capture (other.fixture.undoManager);
    capture.setTargetArrangement (other.arrangement);
    capture.setRecordingState (true);

    for (const auto& chord : progression)
    {
        juce::MidiBuffer played;

        for (const auto note : chord)
            played.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (90)), 0);

        // Released at sample 100 of the 512-sample block, so each chord starts and ends within one
        // block.
        for (const auto note : chord)
            played.addEvent (juce::MidiMessage::noteOff (1, note), 100);

        capture.processBlock (played, 512);
        capture.timerCallback();
    }

    // Stricter than the loop above: full names, count and order must all match.
    EXPECT_EQ (namesOf (other), recorded);
}
