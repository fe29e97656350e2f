#pragma once

#include "Playback/SequenceInfo.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace Tonvia::Playback
{
class LiveHost;

/** A one-slot mailbox of clips and tracks to audition, from the message thread to the audio
    thread. Requests are exported to MIDI when they are queued, and the track engine they play
    into is chosen then too, so the audio thread only moves a finished request. A new request
    replaces one the audio thread has not taken yet. */
class QueuedPlaybackManager
{
public:
    /** Reaches the project and the main arrangement through the host. */
    explicit QueuedPlaybackManager (LiveHost& host);

    /** Queues a whole track; an arrangement or track that does not exist is ignored. */
    void addTrackToQueue (unsigned int arrangementUid, unsigned int trackUid);

    /** Queues a clip: a chord pad plays as a held chord unless `forceReplay`; an arrangement,
        track or clip that does not exist is ignored. */
    void addClipToQueue (unsigned int arrangementUid, unsigned int clipUid, bool forceReplay);

    /** Queues a stop request. */
    void stopClip (unsigned int arrangementUid, unsigned int clipUid);

    /** Audio thread: moves the pending request out; nothing when there is none or the lock is
        busy (the request then waits for the next block). */
    std::optional<SequenceInfo> getQueuedSequence() noexcept;

private:
    void replacePending (SequenceInfo request);

    LiveHost& host;
    juce::SpinLock lock;
    std::optional<SequenceInfo> pending;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueuedPlaybackManager)
};
} // namespace Tonvia::Playback
