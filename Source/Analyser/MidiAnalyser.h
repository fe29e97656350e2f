#pragma once

#include "Sequencer/UndoManager.h"
#include "Utilities/ObjectFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

namespace Tonvia::Sequencer
{
class Arrangement;
}

namespace Tonvia::Analysis
{
/** Recognises chords in played MIDI and in MIDI files and writes them as one-bar chord clips
    on the master track of the target arrangement.

    Every note-on re-recognises the chord of all held keys and rewrites the current clip (a
    capture tick, one undo step, writes only each clip's last chord); a note-on after all keys
    were released starts the next clip one bar further. A capture runs
    from the first timer tick after it starts until it stops and is one undo step named
    "MidiAnalyser::setRecordingState"; edits made between its ticks keep steps of their own. */
class MidiAnalyser : private juce::Timer
{
public:
    /** A held key, ordered by its note number. */
    struct MidiNote
    {
        juce::uint8 noteNumber = 0;

        bool operator< (const MidiNote& other) const noexcept { return noteNumber < other.noteNumber; }
    };

    /** Capture is off and the timer is not running. */
    explicit MidiAnalyser (Sequencer::UndoManager& undoManager);
    ~MidiAnalyser() override;

    /** Audio thread: while capturing, queues every short message of the block (system
        exclusive data is not needed for chords and would allocate). */
    void processBlock (const juce::MidiBuffer& midi, int numSamples);

    /** Message thread: turns capture on or off; of requests made within one tick the last wins. */
    void setRecordingState (bool shouldRecord);

    /** Whether capture is on. */
    bool isRecordingOn() const noexcept { return isRecording.load(); }

    /** Message thread: deletes every clip of the target arrangement at the next tick. */
    void deleteClips();

    /** Message thread: ends any capture, then replaces the target arrangement's clips with the
        chords of the file's track with the most note-ons. The arrangement is left untouched
        unless the file is a whole standard MIDI file with notes. */
    juce::Result processMidiFile (const juce::File& file);

    /** Sets the arrangement that receives the clips (the processor's "analyse" arrangement). */
    void setTargetArrangement (std::weak_ptr<Sequencer::Arrangement> arrangement) { targetArrangement = std::move (arrangement); }

    /** The arrangement that receives the clips. */
    std::weak_ptr<Sequencer::Arrangement> getTargetArrangement() const { return targetArrangement; }

    /** The keys held now, ascending. */
    const std::set<MidiNote>& getActiveNotes() const noexcept { return activeNotes; }

    /** Runs the next tick at once, as the timer would. */
    void timerCallback() override;

    static constexpr int queueCapacity = 1048576;
    static constexpr int timerIntervalMs = 80;

private:
    void deleteClipsInternal();
    void startRecordingInternal();
    void drainQueue();
    void reset();
    void processPendingMidiMessages();
    void processMessages (const juce::MidiMessage* messages, size_t numMessages, bool oneStep);
    void processActiveNotes (const std::set<MidiNote>& keys);
    void writeChord();
    std::unique_ptr<Sequencer::UndoManager::ScopedTransaction> openCaptureScope();

    std::atomic<bool> isRecording { false };
    std::atomic<bool> startRequested { false }, stopRequested { false }, deleteRequested { false };
    std::set<MidiNote> activeNotes;
    bool newChordPending = true;
    ObjectFifo<juce::MidiMessage> midiQueue { queueCapacity };
    std::vector<juce::MidiMessage> pendingMessages;
    Sequencer::UndoManager& undoManager;
    bool capturing = false;
    Sequencer::UndoManager::ContinuedStep captureStep;
    std::weak_ptr<Sequencer::Arrangement> targetArrangement;
    unsigned int currentClipUid = 0;

    // The keys held at the last note-on not yet written, and those a new clip is named after.
    std::vector<int> unwrittenNotes, newClipNotes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiAnalyser)
};
} // namespace Tonvia::Analysis
