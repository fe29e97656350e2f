/*
 * Turns note messages into chord clips from two sources that share processMessages: live capture,
 * queued by the audio thread and drained by a timer tick, and a file import, which walks its own
 * ordered list in slices. The held keys carry over from batch to batch, while the newest set of
 * keys is recognised and written only when another clip begins or the batch ends. Starting,
 * stopping and deleting are flags taken up by a tick, and they wait while an import runs. Each
 * source keeps its own continued undo step, which joins its ticks into one.
 */
#include "Analyser/MidiAnalyser.h"

#include "Analyser/DetectedChordClips.h"
#include "Analyser/MidiFileCheck.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "Sequencer/Arrangement.h"

namespace Tonvia::Analysis
{
namespace
{
constexpr auto captureStepName = "MidiAnalyser::setRecordingState";
constexpr auto importStepName = "MidiAnalyser::processMidiFile";

// How many messages an import processes between two looks at the clock.
constexpr size_t importSpan = 64;

// JUCE's isNoteOn is false for a note-on of velocity 0, which stands for a release, so such
// messages are not counted.
int countNoteOns (const juce::MidiMessageSequence& track)
{
    int count = 0;

    for (const auto* event : track)
        count += event->message.isNoteOn() ? 1 : 0;

    return count;
}

// Releases before presses at each whole tick, so that a chord change on one tick starts a new clip.
std::vector<juce::MidiMessage> orderedNoteMessages (const juce::MidiMessageSequence& track)
{
    std::vector<juce::MidiMessage> messages;
    messages.reserve (static_cast<size_t> (track.getNumEvents()));

    for (int start = 0; start < track.getNumEvents();)
    {
        const auto tick = static_cast<juce::int64> (track.getEventTime (start));
        auto end = start;

        // With C held and F pressed at tick 480, just before C's release in the track, F would
        // otherwise join C's clip: the keys would never have been empty between them. Messages
        // other than note-ons and note-offs are left out of the list.
        while (end < track.getNumEvents() && static_cast<juce::int64> (track.getEventTime (end)) == tick)
            ++end;

        for (int i = start; i < end; ++i)
            if (track.getEventPointer (i)->message.isNoteOff())
                messages.push_back (track.getEventPointer (i)->message);

        for (int i = start; i < end; ++i)
            if (track.getEventPointer (i)->message.isNoteOn())
                messages.push_back (track.getEventPointer (i)->message);

        start = end;
    }

    return messages;
}
} // namespace

MidiAnalyser::MidiAnalyser (Sequencer::UndoManager& undoManagerToUse)
    : pendingMessages (4096), undoManager (undoManagerToUse)
{
}

MidiAnalyser::~MidiAnalyser()
{
    // The timer has to stop before the members its callback uses are destroyed.
    stopTimer();
}

void MidiAnalyser::processBlock (const juce::MidiBuffer& midi, int)
{
    if (! isRecording.load())
        return;

    for (const auto metadata : midi)
        if (metadata.numBytes <= 3)
        {
            const juce::MidiMessage message (metadata.data, metadata.numBytes, metadata.samplePosition);
            midiQueue.addToFIFO (&message, 1);
        }
}

void MidiAnalyser::setRecordingState (bool shouldRecord)
{
    if (shouldRecord)
    {
        // Raised at once, not at the tick, so that notes played in between are queued. The tick
        // clears the held keys before it drains the queue, so those notes still count.
        isRecording = true;
        stopRequested = false;
        startRequested = true;
        restartTimer();
        return;
    }

    // Only a capture that was on leaves a stop request; the timer keeps running to carry it out.
    if (isRecording.exchange (false))
        stopRequested = true;

    startRequested = false;
}

void MidiAnalyser::deleteClips()
{
    deleteRequested = true;
    restartTimer();
}

void MidiAnalyser::setTargetArrangement (std::weak_ptr<Sequencer::Arrangement> arrangement)
{
    // Setting the same arrangement again lets the import go on.
    if (isImporting() && arrangement.lock() != targetArrangement.lock())
        endImport();

    targetArrangement = std::move (arrangement);
}

void MidiAnalyser::timerCallback()
{
    // Requests wait for a running import, which ended any capture when it began.
    if (isImporting())
    {
        continueImport();
        return;
    }

    // Deletion goes first: during a capture it belongs to that capture's undo step, while one
    // requested together with a start runs before capturing is set and stays out of the new step.
    if (deleteRequested.exchange (false))
    {
        const auto scope = openCaptureScope();
        deleteClipsInternal();
    }

    if (stopRequested.exchange (false))
    {
        stopTimer();
        // Messages still queued at the stop are discarded, not written as a last chord.
        reset();
        capturing = false;
        isRecording = false;
    }
    else if (startRequested.exchange (false))
    {
        startRecordingInternal();
    }

    const auto scope = openCaptureScope();
    processPendingMidiMessages();
}

std::unique_ptr<Sequencer::UndoManager::ScopedTransaction> MidiAnalyser::openCaptureScope()
{
    // Outside a capture there is no scope, so a deletion made then does not join the last
    // capture's step.
    if (! capturing)
        return {};

    return std::make_unique<Sequencer::UndoManager::ScopedTransaction> (undoManager, captureStepName, captureStep);
}

void MidiAnalyser::deleteClipsInternal()
{
    if (const auto arrangement = targetArrangement.lock())
        DetectedChordClips::deleteAll (*arrangement);

    // currentClipUid may name a clip just deleted, so the next note-on has to start a new one
    // instead of rewriting it.
    newChordPending = true;

    if (! isRecording.load())
        stopTimer();
}

void MidiAnalyser::startRecordingInternal()
{
    capturing = true;
    // Forgetting the continued step makes this capture an undo step of its own.
    captureStep.reset();

    // Keys released while capture was off never sent their note-off here.
    activeNotes.clear();
    newChordPending = true;
}

void MidiAnalyser::drainQueue()
{
    // The count is taken once, so messages that arrive during the read wait for the next drain.
    // The vector began with 4096 elements and keeps that capacity, so smaller batches need no
    // allocation.
    const auto ready = midiQueue.getNumReady();
    pendingMessages.resize (static_cast<size_t> (ready));
    midiQueue.readFromFIFO (pendingMessages.data(), ready);
}

void MidiAnalyser::reset()
{
    drainQueue();
    pendingMessages.clear();
    newChordPending = true;
}

void MidiAnalyser::processPendingMidiMessages()
{
    drainQueue();
    processMessages (pendingMessages.data(), pendingMessages.size());
    pendingMessages.clear();
}

// Runs inside one undo step: only each clip's last chord of the messages needs writing.
void MidiAnalyser::processMessages (const juce::MidiMessage* messages, size_t numMessages)
{
    for (size_t i = 0; i < numMessages; ++i)
    {
        const auto& message = messages[i];

        if (message.isNoteOn())
        {
            // Keys are told apart by number alone: the same note on two channels is one key.
            activeNotes.insert ({ static_cast<juce::uint8> (message.getNoteNumber()) });
            processActiveNotes (activeNotes);
        }
        else if (message.isNoteOff())
        {
            activeNotes.erase ({ static_cast<juce::uint8> (message.getNoteNumber()) });
            // Once raised, the flag stays until the next note-on takes it. Releasing only some
            // keys does not raise it, so a note added to those still held rewrites the same clip.
            newChordPending = newChordPending || activeNotes.empty();
        }
        else if (message.isAllNotesOff())
        {
            activeNotes.clear();
            newChordPending = true;
        }
        else
        {
            newChordPending = newChordPending || activeNotes.empty();
        }
    }

    // Ends every batch with nothing unwritten, while the caller's undo scope is still open.
    writeChord();
}

void MidiAnalyser::processActiveNotes (const std::set<MidiNote>& keys)
{
    // Returning before newChordPending is taken leaves it raised, so the first note-on after a
    // target is set can still start a clip.
    if (keys.empty() || targetArrangement.expired())
        return;

    if (newChordPending)
    {
        newChordPending = false;
        // The previous chord is written before its notes are replaced below. writeChord also
        // lowers unwrittenStartsClip, so the flag for the new chord can only be set afterwards.
        writeChord();
        unwrittenStartsClip = true;
    }

    unwrittenNotes.clear();

    for (const auto& key : keys)
        unwrittenNotes.push_back (key.noteNumber);
}

void MidiAnalyser::writeChord()
{
    if (unwrittenNotes.empty())
        return;

    // Recognised once written: every set of held keys names a chord, and only the last counts.
    const auto& catalogue = MusicTheory::ChordsData::get();
    const auto recognised = catalogue.getActiveChordFromMidiNotes (unwrittenNotes);
    const auto arrangement = targetArrangement.lock();

    // Handed on as recognised: the clip's name and chord need no second reading of the notes.
    if (recognised != nullptr && arrangement != nullptr)
    {
        // The uid outlives the batch: if C and E arrive in one tick and G in the next, the second
        // write changes the clip the first one made.
        if (unwrittenStartsClip)
            currentClipUid = DetectedChordClips::appendRecognised (*arrangement, recognised);
        else
            DetectedChordClips::setChord (*arrangement, currentClipUid, recognised);
    }

    unwrittenStartsClip = false;
    unwrittenNotes.clear();
}

juce::Result MidiAnalyser::processMidiFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return juce::Result::fail ("Not a standard MIDI file");

    if (const auto check = MidiFileCheck::check (data); check.failed())
        return check;

    juce::MidiFile midiFile;
    // The stream reads the block without copying it, so data has to outlive it.
    juce::MemoryInputStream stream (data, false);

    if (! midiFile.readFrom (stream, true))
        return juce::Result::fail ("The MIDI file is damaged");

    const juce::MidiMessageSequence* chosen = nullptr;
    // Starting at 0 with a strict comparison, a track without notes is never chosen and the
    // earliest wins a tie: counts of 0, 40 and 40 choose the second track.
    int mostNoteOns = 0;

    // Note-ons, not events, choose: a pedal or controller track can outnumber the notes.
    for (int i = 0; i < midiFile.getNumTracks(); ++i)
        if (const auto noteOns = countNoteOns (*midiFile.getTrack (i)); noteOns > mostNoteOns)
        {
            mostNoteOns = noteOns;
            chosen = midiFile.getTrack (i);
        }

    if (chosen == nullptr)
        return juce::Result::fail ("No notes in the MIDI file");

    // Only a file that will be imported ends the capture.
    setRecordingState (false);
    // The capture is ended right here, so the stop request just raised must not reach a tick after
    // the import. A waiting deletion is dropped too, as the import deletes the clips itself.
    stopRequested = false;
    deleteRequested = false;
    reset();
    capturing = false;

    // The messages are copied, since the chosen track goes with midiFile when this call returns.
    // Assigning them also replaces an import still running.
    importMessages = orderedNoteMessages (*chosen);
    importPosition = 0;
    importStep.reset();
    activeNotes.clear();
    newChordPending = true;

    {
        // Shares importStep with the slices, so one undo brings back the old clips and removes the
        // new ones.
        const Sequencer::UndoManager::ScopedTransaction scope (undoManager, importStepName, importStep);

        if (const auto arrangement = targetArrangement.lock())
            DetectedChordClips::deleteAll (*arrangement);
    }

    continueImport();
    return juce::Result::ok();
}

void MidiAnalyser::continueImport()
{
    const Sequencer::UndoManager::ScopedTransaction scope (undoManager, importStepName, importStep);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + importSliceMs;

    // Straight to the processing, not through the queue: the audio thread may still write it.
    do
    {
        // 150 messages go in spans of 64, 64 and 22. The clock is read only after a span, so even
        // a late slice makes progress. A chord cut by a span's end goes on in the same clip,
        // because the held keys and newChordPending carry over.
        const auto span = std::min (importSpan, importMessages.size() - importPosition);
        processMessages (importMessages.data() + importPosition, span);
        importPosition += span;
    } while (importPosition < importMessages.size() && juce::Time::getMillisecondCounterHiRes() < deadline);

    if (importPosition == importMessages.size())
        endImport();
    else
        restartTimer();
}

// Every slice writes its last chord, so nothing of the import is left to write.
void MidiAnalyser::endImport()
{
    // Emptying the list is what makes isImporting false, so it has to come before restartTimer,
    // which chooses the interval by it.
    importMessages = {};
    importPosition = 0;
    importStep.reset();
    activeNotes.clear();
    newChordPending = true;
    restartTimer();
}

void MidiAnalyser::restartTimer()
{
    if (isImporting())
        startTimer (importIntervalMs);
    else if (isRecording.load() || startRequested.load() || stopRequested.load() || deleteRequested.load())
        startTimer (timerIntervalMs);
    else
        stopTimer();
}
} // namespace Tonvia::Analysis
