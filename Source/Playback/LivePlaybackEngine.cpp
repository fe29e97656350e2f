/*
 * Plays queued clips, bound-key chords and sequences made from held notes through one player, into
 * the block's MIDI or another track's engine. Each source puts its sequence in nextSequence;
 * processSequence moves it to currentSequence once the grid allows, and from then on the player
 * holds the notes. In a block processBoundKeys comes first, then process, which takes new
 * requests, sorts the input, renders and publishes the state. Sequences that are let go pass
 * through retire to a FIFO that timerCallback empties on the message thread. A stop from outside
 * is only a flag that the next block acts on.
 */
#include "Playback/LivePlaybackEngine.h"

#include "KeyState/KeyboardStateManager.h"
#include "Playback/LiveHost.h"
#include "Playback/PlaybackEngineManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Utilities/ApproximatelyEqual.h"

#include <utility>

namespace Tonvia::Playback
{
namespace
{
constexpr int timerHz = 20;
constexpr double ticksPerQuarter = 960.0;
} // namespace

LivePlaybackEngine::LivePlaybackEngine (LiveHost& hostToUse)
    : host (hostToUse), player (TimeInfo (44100.0, 120.0, ticksPerQuarter, -1.0)), queue (hostToUse)
{
    // Reserves the storage up front, so that adding events on the audio thread does not have to
    // grow the buffers.
    outputBuffer.ensureSize (midiBufferBytes);
    injectionBuffer.ensureSize (midiBufferBytes);
    noteOffBuffer.ensureSize (midiBufferBytes);
    modelObserver = std::make_unique<Sequencer::ScopedObserver<LivePlaybackEngine, Bind::Model>> (*this, host.getBindModel());
    setProject (host.getProject());
    startTimerHz (timerHz);
}

LivePlaybackEngine::~LivePlaybackEngine()
{
    // The timer and the observers go first, so that no callback reaches the engine while it is
    // being emptied.
    stopTimer();
    motionObserver.reset();
    projectObserver.reset();
    modelObserver.reset();

    // Nothing plays any more: free what was retired and what is still held.
    for (size_t i = 0; i < numOverflow; ++i)
        delete overflow[i];
    numOverflow = 0;
    drainRetired();
}

void LivePlaybackEngine::setProject (Sequencer::Project& project)
{
    // Only motions created later arrive through onGlobalTransformCreated, so the one the project
    // already has is fetched here.
    projectObserver = std::make_unique<Sequencer::ScopedObserver<LivePlaybackEngine, Sequencer::Project>> (*this, project);
    observeMotion (project.getGlobalTransformWithType<Sequencer::MotionTransform>().lock());
}

void LivePlaybackEngine::stopPlayback (bool force) noexcept
{
    // The reset touches state of the audio thread, so it is left to the start of the next
    // processBoundKeys or process.
    if (force || ! latch.load())
        resetRequested.store (true);
}

void LivePlaybackEngine::setLatch (bool on) noexcept
{
    // The exchange sets the value and tells whether it changed; setting the same value again does
    // not interrupt playback.
    if (latch.exchange (on) != on)
        resetRequested.store (true);
}

void LivePlaybackEngine::setChordsOnly (bool on) noexcept
{
    if (chordsOnly != on)
        resetRequested.store (true);

    chordsOnly = on;
}

//==============================================================================
void LivePlaybackEngine::retire (std::unique_ptr<juce::MidiMessageSequence> sequence) noexcept
{
    if (sequence == nullptr)
        return;

    auto* released = sequence.release();

    // While the overflow holds anything, new entries join it even if the FIFO has room again, so
    // sequences leave in the order they came.
    if (numOverflow == 0 && retired.getFreeSpace() > 0)
        retired.addToFIFO (&released, 1);
    else if (numOverflow < overflow.size())
        overflow[numOverflow++] = released;
    else
        jassertfalse; // unreachable: every step that retires checks canRetire first
}

// A bound key's chord goes back to the key-binding model for the key's next press; what the model
// cannot take is retired.
void LivePlaybackEngine::release (std::unique_ptr<juce::MidiMessageSequence> sequence, const std::optional<SequenceInfo>& origin) noexcept
{
    if (origin.has_value() && origin->source == Source::BoundKey)
        host.getBindModel().takeBack (*origin, sequence);

    retire (std::move (sequence));
}

void LivePlaybackEngine::flushOverflow() noexcept
{
    // Moves as many as fit and closes the gap. With 5 waiting and room for 2, entries 0 and 1 go
    // to the FIFO, entries 2 to 4 slide down to 0 to 2, and numOverflow becomes 3.
    size_t moved = 0;

    while (moved < numOverflow && retired.getFreeSpace() > 0)
        retired.addToFIFO (&overflow[moved++], 1);

    std::move (overflow.begin() + static_cast<std::ptrdiff_t> (moved), overflow.begin() + static_cast<std::ptrdiff_t> (numOverflow), overflow.begin());
    numOverflow -= moved;
}

void LivePlaybackEngine::drainRetired()
{
    // The count is read once and sizes the vector; whatever the audio thread adds meanwhile waits
    // for the next call.
    const auto ready = retired.getNumReady();
    std::vector<juce::MidiMessageSequence*> sequences (static_cast<size_t> (ready));
    retired.readFromFIFO (sequences.data(), ready);

    for (auto* sequence : sequences)
        delete sequence;
}

void LivePlaybackEngine::replaceNext (SequenceInfo&& next) noexcept
{
    // A sequence still waiting for its turn is dropped unplayed: the latest request wins.
    if (nextSequence.has_value())
        release (std::move (nextSequence->sequence), nextSequence);

    nextSequence.emplace (std::move (next));
}

void LivePlaybackEngine::refreshTimeBase() noexcept
{
    // Without a current sequence the player keeps its last time base, as there is no loop length
    // to take.
    if (currentSequence.has_value())
        player.timeInfo = TimeInfo (sampleRate, bpm, ticksPerQuarter, currentSequence->loopQuantization);
}

void LivePlaybackEngine::reset() noexcept
{
    heldNotes.clear();
    latchedNotes.clear();
    playedNotesWanted = false;
    // Makes an answer still on its way stale. If the latest request had tag 7, the limit becomes
    // 8: the answer tagged 7 is retired, and the next request, tagged 8, is accepted.
    firstWantedTag = playedNotesTag + 1;

    if (nextSequence.has_value())
        release (std::move (nextSequence->sequence), nextSequence);

    nextSequence.reset();
    resetSequence();
}

void LivePlaybackEngine::resetSequence() noexcept
{
    // Must run while currentSequence and injecting still describe what plays, because the track
    // whose notes have to end is read from them.
    resetInjection();
    injecting = false;

    // The player holds the current item's sequence.
    std::unique_ptr<juce::MidiMessageSequence> played;
    // Handing the player an empty pointer takes its sequence out. release needs currentSequence to
    // see where that came from, so the item is cleared only afterwards.
    player.swapMidiSequence (played, true);
    release (std::move (played), currentSequence);
    currentSequence.reset();
    host.getKeyboardState().setAllKeyState (KeyStateBitSet::LivePlaying, false);
}

void LivePlaybackEngine::resetInjection() noexcept
{
    if (injecting && currentSequence.has_value() && engineManager != nullptr)
        engineManager->endRunningNotesForTrack (currentSequence->injectTrackUid);
}

// Requires a waiting nextSequence. The injected notes of the old item are ended before
// currentSequence is overwritten, since its track is looked up there.
void LivePlaybackEngine::swapSequence() noexcept
{
    host.getKeyboardState().setAllKeyState (KeyStateBitSet::LivePlaying, false);
    resetInjection();

    // The player hands back the sequence of the item it played before.
    const auto previous = std::exchange (currentSequence, std::move (nextSequence));
    // A moved-from optional still counts as holding a value; without this reset the emptied item
    // would be swapped in at the next block.
    nextSequence.reset();

    // The new sequence plays with its own loop and the block's rate from its first block on.
    refreshTimeBase();

    // A forced replay starts from the beginning even in "Follow".
    player.swapMidiSequence (currentSequence->sequence, retrigger || currentSequence->isHeldChord || currentSequence->forceReplay);
    // After the swap this pointer holds the old sequence, so it is released with the origin of the
    // previous item, not of the new one.
    release (std::move (currentSequence->sequence), previous);
    injecting = currentSequence->injectTrackUid != 0;
}

//==============================================================================
void LivePlaybackEngine::processBoundKeys (juce::MidiBuffer& midi, PlaybackEngineManager* manager) noexcept
{
    engineManager = manager;

    if (resetRequested.exchange (false))
        reset();

    boundKeyTables.read (boundKeys);

    if (! boundKeys.any)
        return;

    const auto isBound = [this] (const juce::MidiMessage& message)
    { return message.isNoteOnOrOff() && boundKeys.indexOfKey[static_cast<size_t> (message.getNoteNumber())] >= 0; };

    // Leaves the block untouched when no bound key is in it, which saves copying the buffer out
    // and back.
    if (std::none_of (midi.begin(), midi.end(), [&] (const juce::MidiMessageMetadata& metadata) { return isBound (metadata.getMessage()); }))
        return;

    outputBuffer.clear();

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (isBound (message))
            processBoundKey (message);
        else
            outputBuffer.addEvent (message, metadata.samplePosition);
    }

    midi.clear();
    // A length of -1 copies the events to the end, whatever their position.
    midi.addEvents (outputBuffer, 0, -1, 0);
}

void LivePlaybackEngine::processBoundKey (const juce::MidiMessage& message) noexcept
{
    const auto note = static_cast<std::uint8_t> (message.getNoteNumber());
    const auto index = boundKeys.indexOfKey[note];

    if (index < 0)
        return;

    const auto playsNow = currentSequence.has_value() && currentSequence->source == Source::BoundKey && currentSequence->boundKey == note;

    if (message.isNoteOn())
    {
        // Pressing the key whose chord is playing stops it, which is the way to end a latched
        // chord from the same key.
        if (playsNow)
        {
            resetSequence();
            return;
        }

        // replaceNext may have to retire the item that is waiting, so room is checked before a
        // copy is fetched from the model.
        if (! canRetire())
            return;

        auto clip = host.getBindModel().getBoundSequence (index);

        if (! clip.has_value() || clip->sequence == nullptr)
            return;

        // The copy is ours: scale it where it lies.
        const auto velocity = message.getFloatVelocity();
        // The press scales the chord's own velocities: a stored 100 played with 64 gives 100 * 64
        // / 127, about 50.
        for (auto* event : *clip->sequence)
            event->message.setVelocity (event->message.getFloatVelocity() * velocity);

        clip->boundKey = note;
        replaceNext (std::move (*clip));
        refreshTimeBase();
        return;
    }

    // With latch on, the release is swallowed and the chord plays on until something else stops
    // it.
    if (playsNow && ! latch.load())
        resetSequence();
}

//==============================================================================
void LivePlaybackEngine::process (int numSamples, juce::MidiBuffer& midi, PlaybackEngineManager* manager) noexcept
{
    engineManager = manager;

    if (resetRequested.exchange (false))
        reset();

    // Without a tempo from the host, 120 bpm is assumed. An unusable rate or tempo ends the block
    // here, with the MIDI passed on unchanged, because the grid and the time base are computed
    // from both.
    if (const auto tempo = playhead.getBpm())
    {
        bpm = *tempo;
        if (sampleRate <= 0.0 || bpm <= 0.0)
            return;
    }
    else
    {
        bpm = 120.0;
        if (sampleRate <= 0.0)
            return;
    }

    // Comes before the checks below, as canRetire demands an empty overflow.
    flushOverflow();
    refreshTimeBase();
    boundKeyTables.read (boundKeys);

    if (canRetire())
        takeQueuedRequest();

    // Checked again because the queued request may have used up the room. Played notes come
    // second, so they replace a clip taken in the same block.
    if (canRetire())
        takePlayedNotes();

    outputBuffer.clear();
    // As soon as any key is bound, or in chords-only mode, played notes pass through instead of
    // driving the motion.
    const auto motionActive = motionTakesInput.load() && ! chordsOnly && ! boundKeys.any;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (message.isAllNotesOff())
        {
            reset();
            outputBuffer.addEvent (message, metadata.samplePosition);
        }
        else if (message.isNoteOnOrOff() && motionActive)
        {
            processMidiInput (message);
        }
        else
        {
            outputBuffer.addEvent (message, metadata.samplePosition);
        }
    }

    // Runs after the whole input has been read, so a chord pressed within one block makes one
    // request. The tag advances only if the worker accepted it; otherwise the wish stays set and
    // the next block asks again with the same tag.
    if (playedNotesWanted && worker.request (latch.load() ? latchedNotes : heldNotes, playedNotesTag + 1))
    {
        ++playedNotesTag;
        playedNotesWanted = false;
    }

    // Latched notes pile up while at least one key is down; once the last is released, the next
    // press begins a new chord. Clearing after the request lets a press and release within one
    // block still hand over its notes.
    if (heldNotes.isEmpty())
        latchedNotes.clear();

    const auto stillPlaying = processSequence (numSamples, outputBuffer);

    // A held chord stays current after its sequence has run out; other items end here, before the
    // state is published, so the message thread learns of it from this block.
    if (! stillPlaying && currentSequence.has_value() && ! currentSequence->isHeldChord)
        resetSequence();

    publishState();

    // Keys follow the notes that leave in the block's MIDI. Chord notes that are muted or injected
    // into another track sit in a separate buffer and mark no key.
    auto& keyboard = host.getKeyboardState();
    for (const auto metadata : outputBuffer)
        if (const auto message = metadata.getMessage(); message.isNoteOnOrOff())
            keyboard.setKeyState (message.getNoteNumber(), KeyStateBitSet::LivePlaying, message.isNoteOn());

    // Copied back, not swapped: the block's buffer keeps its own storage.
    midi.clear();
    midi.addEvents (outputBuffer, 0, -1, 0);
}

void LivePlaybackEngine::takeQueuedRequest() noexcept
{
    auto request = queue.getQueuedSequence();

    if (! request.has_value())
        return;

    // A request without a sequence is a stop request, which latch overrides.
    if (request->sequence == nullptr)
    {
        if (! latch.load())
            resetSequence();
        return;
    }

    // Queuing the item that already plays turns it off, unless the playing one was started as a
    // forced replay.
    if (currentSequence.has_value() && currentSequence->isSameItem (*request) && ! currentSequence->forceReplay)
    {
        retire (std::move (request->sequence));
        resetSequence();
        return;
    }

    replaceNext (std::move (*request));
}

void LivePlaybackEngine::takePlayedNotes() noexcept
{
    auto result = worker.takeResult();

    if (result.sequence == nullptr)
        return;

    // The keys behind this answer were released or reset after it was requested, so playing it
    // would bring back a chord that has ended.
    if (result.tag < firstWantedTag)
    {
        retire (std::move (result.sequence));
        return;
    }

    // Played notes belong to no arrangement, track or clip, hence the zero uids; with no track to
    // inject into, they go to the block's MIDI.
    SequenceInfo next (ClipInfo (0, 0, 0, result.loopQuantization, false), Source::MidiInput, SequenceInfo::noKey);
    next.setSequence (std::move (result.sequence));
    replaceNext (std::move (next));
    refreshTimeBase();
}

void LivePlaybackEngine::processMidiInput (const juce::MidiMessage& message) noexcept
{
    const auto pitch = static_cast<std::uint8_t> (message.getNoteNumber());

    if (message.isNoteOn())
    {
        // Both sets are filled whatever the latch says; process picks the one to send.
        heldNotes.add (pitch, message.getVelocity());
        latchedNotes.add (pitch, message.getVelocity());
        playedNotesWanted = true;
        return;
    }

    heldNotes.remove (pitch);

    if (! latch.load())
    {
        // Releasing any played key ends the motion, and answers still on their way are stale.
        playedNotesWanted = false;
        firstWantedTag = playedNotesTag + 1;
        resetSequence();
    }
}

bool LivePlaybackEngine::processSequence (int numSamples, juce::MidiBuffer& output) noexcept
{
    injectionBuffer.clear();
    // Remembered before a possible swap, which overwrites both: the old item's note-offs still
    // have to reach the track it was injected into.
    const auto oldTrack = currentSequence.has_value() ? currentSequence->injectTrackUid : 0u;
    const auto wasInjecting = injecting;

    auto offset = 0;
    auto count = numSamples;
    auto swap = false;

    if (nextSequence.has_value())
    {
        if (! playQuantize)
        {
            swap = true;
        }
        else
        {
            const auto hostTime = playhead.getIsPlaying() ? playhead.getTimeInSamples() : juce::Optional<std::int64_t>();
            // Follows the host while it runs and reports a position; otherwise an own count goes
            // on, advancing only while a sequence waits.
            samplePosition = hostTime.hasValue() ? *hostTime : samplePosition + numSamples;

            const auto step = quantizeToChordDuration ? chordDuration : 1.0;
            // At 120 bpm, a step of one quarter and 48000 Hz this is 24000 samples. The minimum of
            // 1 keeps the modulo below from dividing by zero.
            const auto stepSamples = std::max<std::int64_t> (1, static_cast<std::int64_t> (60.0 / bpm * step * sampleRate));
            // Ranges from 1 to stepSamples for positions from 0 up. With steps of 24000, position
            // 23800 gives 200, so a 512-sample block swaps at offset 200 and renders 312 samples.
            const auto toGrid = stepSamples - samplePosition % stepSamples;

            if (toGrid < numSamples)
            {
                swap = true;
                offset = static_cast<int> (toGrid);
                count = numSamples - offset;
            }
            else if (toGrid == stepSamples)
            {
                // A full step to go means the block starts exactly on the grid, so the swap
                // happens at once.
                swap = true;
            }
        }
    }

    if (swap)
        swapSequence();

    // Muted output is still rendered, so the sequence advances, but into a buffer that is then
    // sent nowhere.
    auto& destination = injecting || chordMute.load() ? injectionBuffer : output;
    const auto stillPlaying = player.process (destination,
                                              count,
                                              offset,
                                              wasInjecting ? std::optional<std::reference_wrapper<juce::MidiBuffer>> (noteOffBuffer) : std::nullopt);

    if (wasInjecting && engineManager != nullptr && ! noteOffBuffer.isEmpty())
        engineManager->injectMidiForTrack (oldTrack, noteOffBuffer);

    noteOffBuffer.clear();

    // While injecting, destination is the injection buffer, so the notes go to the track's engine
    // and not into the block's MIDI as well.
    if (! chordMute.load() && injecting && currentSequence.has_value() && engineManager != nullptr)
        engineManager->injectMidiForTrack (currentSequence->injectTrackUid, destination);

    return stillPlaying;
}

void LivePlaybackEngine::publishState() noexcept
{
    // Stays at its zero defaults when nothing is current, which is how the end of playback is
    // reported.
    PlaybackState state;

    if (currentSequence.has_value())
    {
        // Played notes have neither a clip nor a track: they are no whole track.
        const auto isTrack = currentSequence->clipUid == 0 && currentSequence->trackUid != 0;
        state = { currentSequence->arrangementUid, currentSequence->trackUid, currentSequence->clipUid,
                  currentSequence->isHeldChord,    isTrack,                   currentSequence->source };
    }

    publishedState.write (state);
}

//==============================================================================
void LivePlaybackEngine::timerCallback()
{
    drainRetired();

    // A deleted motion lets played notes pass.
    if (motionTakesInput.load() && motionTransform.expired())
        updateMotionCopy();

    const auto previous = displayedState;
    // Keeps the last known state when the buffer has none to give.
    displayedState = publishedState.read().value_or (displayedState);

    // For a whole track the clip under the play position is worked out here: with a length of 16
    // and a quarter elapsed, it is the clip at 4. A track that is gone or empty is shown as
    // nothing playing.
    if (displayedState.isTrack)
    {
        const auto arrangement = host.getProject().getArrangement (displayedState.arrangementUid);
        const auto track = arrangement != nullptr ? arrangement->getTrack (displayedState.trackUid) : nullptr;
        const auto length = track != nullptr ? track->getContentLength() : 0.0;

        if (Utilities::approximatelyEqual (length, 0.0))
            displayedState = {};
        else
            displayedState.clipUid = track->getClipAtTime (length * static_cast<double> (getNormalizedDurationElapsed()));
    }

    // The source too: played notes start and end with all uids 0.
    const auto changed = displayedState.isTrack != previous.isTrack || displayedState.arrangementUid != previous.arrangementUid
                         || displayedState.trackUid != previous.trackUid || displayedState.source != previous.source
                         || (! displayedState.isTrack && displayedState.clipUid != previous.clipUid);

    // For a whole track the clip is left out of the comparison, so moving from clip to clip does
    // not notify.
    if (! changed)
        return;

    // A local copy gives each observer the same values, even if one of them causes displayedState
    // to change.
    const auto state = displayedState;
    notify<Observer> ([&state] (Observer* observer)
                      { observer->playbackStarted (state.arrangementUid, state.trackUid, state.isTrack ? 0u : state.clipUid, state.source); });
}

void LivePlaybackEngine::onBoundKeysChanged (const std::vector<std::uint8_t>& keys)
{
    BoundKeyTable table;

    // The first entry wins for a repeated key, and numbers above 127 are skipped: {60, 64, 60}
    // maps 60 to 0 and 64 to 1.
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] < table.indexOfKey.size() && table.indexOfKey[keys[i]] < 0)
            table.indexOfKey[keys[i]] = static_cast<std::int16_t> (i);

    table.any = ! keys.empty();
    // The table is built completely and then handed over; the audio thread takes it up at its next
    // read.
    boundKeyTables.write (table);
}

void LivePlaybackEngine::onGlobalTransformCreated (Sequencer::Project& project, unsigned int uid)
{
    const auto transform = project.getTransform (uid).lock();

    if (transform != nullptr && Sequencer::getMotionTypes().count (transform->getType()) > 0)
        observeMotion (transform);
}

void LivePlaybackEngine::onTransformNeedsReapply (Sequencer::Transform&) { updateMotionCopy(); }

void LivePlaybackEngine::onTransformPropertyChanged (Sequencer::Transform&, const std::string&, const std::any&, const std::optional<std::any>&)
{
    updateMotionCopy();
}

void LivePlaybackEngine::observeMotion (const std::shared_ptr<Sequencer::Transform>& transform)
{
    // The old motion is let go first, so its changes no longer trigger updates. A null transform
    // ends up as no motion and input that passes through.
    motionObserver.reset();
    motionTransform = transform;

    if (transform != nullptr)
        motionObserver = std::make_unique<Sequencer::ScopedObserver<LivePlaybackEngine, Sequencer::Transform>> (*this, *transform);

    updateMotionCopy();
}

void LivePlaybackEngine::updateMotionCopy()
{
    const auto transform = motionTransform.lock();
    auto copy = transform != nullptr ? LiveMotionWorker::makeMotion (*transform) : nullptr;
    // A copy exists only if the transform does, so the first test also guards the call to
    // isActive. It has to come before the move below, which empties copy.
    motionTakesInput.store (copy != nullptr && transform->isActive());
    worker.setMotion (std::move (copy));
}
} // namespace Tonvia::Playback
