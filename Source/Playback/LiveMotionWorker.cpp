/*
 * Turns held notes into a MIDI sequence on a thread of its own, so the audio thread need not run a
 * motion. request() leaves the notes and a tag in a single slot and wakes run(), which applies the
 * current motion through generate() and puts the answer into a one-place mailbox for takeResult().
 * In both places the newest entry replaces an older one. The audio-side calls only try their locks
 * and give up at once when they are taken, so the caller has to be ready to ask again.
 */
#include "Playback/LiveMotionWorker.h"

#include "Sequencer/Chord.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Rhythms.h"
#include "Sequencer/Transforms/StrummedSequences.h"
#include "Sequencer/Transforms/Strumming.h"

namespace Tonvia::Playback
{
namespace
{
// Gives null when the transform is of another type, which lets makeMotion() try the types in turn.
// The closure owns its snapshot, so applying the motion later does not go back to the transform.
template <class MotionType>
std::shared_ptr<const LiveMotionWorker::Motion> copyOf (const Sequencer::Transform& transform)
{
    const auto* motion = dynamic_cast<const MotionType*> (&transform);

    if (motion == nullptr)
        return nullptr;

    auto copy = std::make_shared<LiveMotionWorker::Motion>();
    copy->apply = [snapshot = motion->getSnapshot()] (std::vector<Sequencer::TransformedNote>& notes, Sequencer::MotionTransform::Workspace& workspace)
    { return snapshot.apply (notes, workspace); };
    copy->quantization = motion->getQuantization();
    return copy;
}
} // namespace

// The thread may enter run() at once and use the other members, so it has to be declared after
// them.
LiveMotionWorker::LiveMotionWorker() : thread ([this] { run(); }) {}

LiveMotionWorker::~LiveMotionWorker()
{
    // Set before the wake-up, so the worker sees it when it wakes. If a wake-up is already
    // pending, that one serves.
    quit.store (true);
    if (! wakePending.exchange (true))
        wake.release();
    thread.join();
}

std::shared_ptr<const LiveMotionWorker::Motion> LiveMotionWorker::makeMotion (const Sequencer::Transform& transform)
{
    for (const auto& make : { copyOf<Sequencer::Arpeggio::Transform>,
                              copyOf<Sequencer::Strumming::Transform>,
                              copyOf<Sequencer::Passages::Transform>,
                              copyOf<Sequencer::Expression::Performances::Transform>,
                              copyOf<Sequencer::Expression::Rhythms::Transform>,
                              copyOf<Sequencer::Expression::StrummedSequences::Transform> })
        if (auto motion = make (transform))
            return motion;

    return nullptr;
}

void LiveMotionWorker::setMotion (std::shared_ptr<const Motion> newMotion)
{
    const std::scoped_lock scope (motionLock);
    // The old motion leaves in the parameter, which outlives the lock, so its destructor does not
    // run while the lock is held. Null switches the motion off.
    std::swap (motion, newMotion);
}

bool LiveMotionWorker::request (const PlayedNotes& notes, std::uint32_t tag) noexcept
{
    {
        const juce::SpinLock::ScopedTryLockType scope (requestLock);

        if (! scope.isLocked())
            return false;

        // Counts a request only when the slot was empty. Two requests before the worker wakes
        // leave busy at 1, matching the single run that answers the newer one.
        if (! hasRequest)
            busy.fetch_add (1);

        pendingNotes = notes;
        pendingTag = tag;
        hasRequest = true;
    }

    // The semaphore counts to 1 only: release it only when the worker has not been woken yet.
    if (! wakePending.exchange (true))
        wake.release();

    return true;
}

LiveMotionWorker::Result LiveMotionWorker::takeResult() noexcept
{
    Result result;
    const juce::SpinLock::ScopedTryLockType scope (mailboxLock);

    // Swapping with an empty result empties the mailbox, so an answer is handed out once. A taken
    // lock looks like no answer yet.
    if (scope.isLocked())
        std::swap (result, mailbox);

    return result;
}

void LiveMotionWorker::waitUntilIdle() const
{
    // Reloads after each wake-up, as the count may have changed to another value than 0.
    for (auto pending = busy.load(); pending != 0; pending = busy.load())
        busy.wait (pending);
}

void LiveMotionWorker::run()
{
    for (;;)
    {
        wake.acquire();
        // Cleared before quit and the slot are read: a request that comes later then releases the
        // semaphore again, so no wake-up is lost.
        wakePending.store (false);

        if (quit.load())
            return;

        PlayedNotes notes;
        std::uint32_t tag = 0;
        {
            const juce::SpinLock::ScopedLockType scope (requestLock);

            // Happens when the worker took a request before its sender got to signal; the late
            // signal then finds the slot empty.
            if (! hasRequest)
                continue;

            notes = pendingNotes;
            tag = pendingTag;
            hasRequest = false;
        }

        std::shared_ptr<const Motion> current;
        {
            const std::scoped_lock scope (motionLock);
            // The copy keeps this motion alive through generate(), even if setMotion() replaces it
            // meanwhile.
            current = motion;
        }

        if (current != nullptr)
        {
            if (auto sequence = generate (notes, *current))
            {
                Result result { std::move (sequence), current->quantization, tag };
                {
                    const juce::SpinLock::ScopedLockType scope (mailboxLock);
                    std::swap (result, mailbox);
                }
                // An answer the audio thread did not take is freed here, outside the lock.
            }
        }

        // Lowered after the answer is in the mailbox, so whoever returns from waitUntilIdle() can
        // already find it there. Runs without a motion or result are counted off too.
        busy.fetch_sub (1);
        busy.notify_all();
    }
}

// Gives null for no notes or when the motion declines, and run() then leaves the mailbox as it is.
std::unique_ptr<juce::MidiMessageSequence> LiveMotionWorker::generate (const PlayedNotes& notes, const Motion& motionToApply)
{
    if (notes.isEmpty())
        return nullptr;

    std::vector<unsigned char> pitches;
    for (int i = 0; i < notes.size(); ++i)
        pitches.push_back (notes.getPitch (i));

    const auto chord = std::make_shared<Sequencer::Chord> (pitches);
    std::vector<Sequencer::TransformedNote> transformed;

    for (int i = 0; i < notes.size(); ++i)
    {
        Sequencer::TransformedNote note;
        note.noteKey = notes.getPitch (i);
        note.noteVelocity = notes.getVelocity (i);
        note.timeStart = 0.0;
        note.timeLength = -1.0;
        note.isChord = true;
        note.chord = chord;
        transformed.push_back (note);
    }

    if (! motionToApply.apply (transformed, workspace))
        return nullptr;

    auto sequence = std::make_unique<juce::MidiMessageSequence>();

    for (const auto& note : transformed)
    {
        sequence->addEvent (juce::MidiMessage::noteOn (1, note.noteKey, note.noteVelocity), note.timeStart);
        // Read after the motion has set the times: start 240 and length 120 put the note-off at
        // 360.
        sequence->addEvent (juce::MidiMessage::noteOff (1, note.noteKey, note.noteVelocity), note.timeStart + note.timeLength);
    }

    // Links each note-on to its note-off, which adding events alone does not do.
    sequence->updateMatchedPairs();
    return sequence;
}
} // namespace Tonvia::Playback
