#pragma once

#include "Playback/PlayedNotes.h"
#include "Sequencer/Transforms/MotionTransform.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

namespace Tonvia::Playback
{
/** Turns the notes held on the MIDI input into the global motion's sequence on a thread of its
    own, so the audio thread never builds a chord, applies a transform or allocates.

    The audio thread hands the notes over (`request`: a try-lock and a semaphore release) and
    picks the result up from a one-slot mailbox at a later block (`takeResult`). The worker
    applies a copy of the motion made on the message thread (`setMotion`), never the model's
    transform itself. */
class LiveMotionWorker
{
public:
    /** A copy of a motion's settings that can be applied off the message thread. */
    struct Motion
    {
        std::function<bool (std::vector<Sequencer::TransformedNote>&, Sequencer::MotionTransform::Workspace&)> apply;
        double quantization = -1.0;
    };

    /** Starts the thread. */
    LiveMotionWorker();

    /** Stops the thread and frees an untaken result. */
    ~LiveMotionWorker();

    /** Message thread: the copy of a motion of a type that has one; null otherwise. */
    static std::shared_ptr<const Motion> makeMotion (const Sequencer::Transform& transform);

    /** Message thread: the motion later requests are turned into; null for none. */
    void setMotion (std::shared_ptr<const Motion> motion);

    /** Audio thread: asks for the sequence of the notes, tagged so that the caller can tell
        answers to old requests; false when the worker is busy reading the previous request
        (ask again at the next block). */
    bool request (const PlayedNotes& notes, std::uint32_t tag) noexcept;

    /** A finished sequence with its loop period and the tag of its request. */
    struct Result
    {
        std::unique_ptr<juce::MidiMessageSequence> sequence;
        double loopQuantization = -1.0;
        std::uint32_t tag = 0;
    };

    /** Audio thread: the latest finished sequence, if any (none while the worker publishes). */
    Result takeResult() noexcept;

    /** Blocks until no request is waiting or being worked on (for tests and benchmarks). */
    void waitUntilIdle() const;

private:
    void run();
    std::unique_ptr<juce::MidiMessageSequence> generate (const PlayedNotes& notes, const Motion& motion);

    std::binary_semaphore wake { 0 };
    std::atomic<bool> wakePending { false };
    std::atomic<bool> quit { false };
    std::atomic<int> busy { 0 };

    juce::SpinLock requestLock;
    PlayedNotes pendingNotes;
    std::uint32_t pendingTag = 0;
    bool hasRequest = false;

    std::mutex motionLock;
    std::shared_ptr<const Motion> motion;

    // The worker waits for this lock to publish; the audio thread only tries it.
    juce::SpinLock mailboxLock;
    Result mailbox;

    Sequencer::MotionTransform::Workspace workspace;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveMotionWorker)
};
} // namespace Tonvia::Playback
