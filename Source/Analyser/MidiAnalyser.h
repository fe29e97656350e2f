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

    Every note-on re-recognises the chord of all held keys and rewrites the current clip, which
    is named after the chord it holds (a capture tick, one undo step, writes only each clip's
    last chord); a note-on after all keys were released starts the next clip one bar further.
    A capture runs from the first timer tick after it starts until it stops and is one undo
    step named "MidiAnalyser::setRecordingState"; an import is one step named
    "MidiAnalyser::processMidiFile". Edits made between their ticks keep steps of their own. */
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

    /** Message thread: reads the file and, when it is a whole standard MIDI file with notes,
        ends any capture and replaces the target arrangement's clips with the chords of the
        file's track with the most note-ons. A refused file changes nothing, a running capture
        included. The chords are written a slice of time at a time, by this call and the
        following ticks, so that a long file never freezes the editor; a later import replaces
        one still running. */
    juce::Result processMidiFile (const juce::File& file);

    /** Whether an import still has chords to write. */
    bool isImporting() const noexcept { return ! importMessages.empty(); }

    /** Sets the arrangement that receives the clips (the processor's "analyse" arrangement). An
        import belongs to the arrangement it began on: another one, as a restored state brings,
        ends it where it is, keeping what it wrote as its undo step. */
    void setTargetArrangement (std::weak_ptr<Sequencer::Arrangement> arrangement);

    /** The arrangement that receives the clips. */
    std::weak_ptr<Sequencer::Arrangement> getTargetArrangement() const { return targetArrangement; }

    /** The keys held now, ascending. */
    const std::set<MidiNote>& getActiveNotes() const noexcept { return activeNotes; }

    /** Runs the next tick at once, as the timer would. */
    void timerCallback() override;

    static constexpr int queueCapacity = 1048576;
    static constexpr int timerIntervalMs = 80;

    /** The tick of a running import, and how long one of its slices may write. */
    static constexpr int importIntervalMs = 10;
    static constexpr double importSliceMs = 20.0;

private:
    void deleteClipsInternal();
    void startRecordingInternal();
    void drainQueue();
    void reset();
    void processPendingMidiMessages();
    void processMessages (const juce::MidiMessage* messages, size_t numMessages);
    void continueImport();
    void endImport();
    void restartTimer();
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

    // The keys held at the last note-on not yet written, and whether they start a new clip.
    std::vector<int> unwrittenNotes;
    bool unwrittenStartsClip = false;

    // The ordered note messages of a running import and the next one to process.
    std::vector<juce::MidiMessage> importMessages;
    size_t importPosition = 0;
    Sequencer::UndoManager::ContinuedStep importStep;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiAnalyser)
};
} // namespace Tonvia::Analysis
