/*
 * Builds complete play and stop requests and passes them to the audio thread through one slot
 * under a spin lock. The lookups and the MIDI export come before the lock is taken, and
 * replacePending then only swaps the result in. getQueuedSequence tries the lock once instead of
 * waiting, so a request being swapped in cannot hold up a block.
 */
#include "Playback/QueuedPlaybackManager.h"

#include "Playback/LiveHost.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Clip.h"
#include "Sequencer/Project.h"

namespace Tonvia::Playback
{
QueuedPlaybackManager::QueuedPlaybackManager (LiveHost& hostToUse) : host (hostToUse) {}

void QueuedPlaybackManager::addTrackToQueue (unsigned int arrangementUid, unsigned int trackUid)
{
    const auto arrangement = host.getProject().getArrangement (arrangementUid);
    const auto track = arrangement != nullptr ? arrangement->getTrack (trackUid) : nullptr;

    if (track == nullptr)
        return;

    auto sequence = std::make_unique<juce::MidiMessageSequence>();
    track->exportMidiMessages (*sequence);

    // A whole track has no clip and no loop period of its own, hence 0 and -1.0. injectTrackUid
    // keeps its default of 0, so the track plays into the block's MIDI.
    SequenceInfo request (ClipInfo (arrangementUid, trackUid, 0, -1.0, false), Source::Queue, SequenceInfo::noKey);
    request.setSequence (std::move (sequence));
    replacePending (std::move (request));
}

void QueuedPlaybackManager::addClipToQueue (unsigned int arrangementUid, unsigned int clipUid, bool forceReplay)
{
    const auto arrangement = host.getProject().getArrangement (arrangementUid);

    if (arrangement == nullptr)
        return;

    const auto trackUid = arrangement->getClipTrack (clipUid);
    const auto track = arrangement->getTrack (trackUid);
    const auto clip = arrangement->getClip (clipUid);

    if (track == nullptr || clip == nullptr)
        return;

    const auto isMain = arrangement == host.getArrangement();
    const auto& noteSequence = clip->getNoteSequence();
    auto sequence = std::make_unique<juce::MidiMessageSequence>();

    // A clip without a note sequence also takes the second branch and is exported by the clip
    // itself.
    if (noteSequence != nullptr && noteSequence->properties.getOrDefault ("isChord", false) && ! forceReplay)
        noteSequence->exportMidiMessages (*sequence, -1.0, true, isMain ? -1.0f : host.getProject().getDefaultNormVelocity());
    else
        clip->exportMidiMessages (*sequence, -1.0f);

    SequenceInfo request (ClipInfo (arrangementUid, trackUid, clipUid, noteSequence != nullptr ? noteSequence->getLoopQuantization() : -1.0, forceReplay),
                          Source::Queue,
                          SequenceInfo::noKey);
    request.setSequence (std::move (sequence));

    // A clip of a further track of the main arrangement sounds with that track's instrument.
    const auto master = arrangement->getMasterTrack();
    // If the master track has uid 1, a clip on track 3 of the main arrangement gives 3, while one
    // on track 1, or in another arrangement, gives 0. Without a master track, every clip of the
    // main arrangement names its own track.
    request.injectTrackUid = isMain && (master == nullptr || master->getUid() != trackUid) ? trackUid : 0u;
    replacePending (std::move (request));
}

void QueuedPlaybackManager::stopClip (unsigned int arrangementUid, unsigned int clipUid)
{
    // The request carries no sequence. It uses the same slot as the others, so it also displaces a
    // clip still waiting there.
    replacePending (SequenceInfo (ClipInfo (arrangementUid, 0, clipUid, -1.0, false), Source::Queue, SequenceInfo::noKey));
}

std::optional<SequenceInfo> QueuedPlaybackManager::getQueuedSequence() noexcept
{
    const juce::SpinLock::ScopedTryLockType scope (lock);

    if (! scope.isLocked() || ! pending.has_value())
        return std::nullopt;

    std::optional<SequenceInfo> taken (std::move (pending));
    // Moving from an optional leaves it engaged, so without the reset the next call would hand out
    // the emptied request again.
    pending.reset();
    return taken;
}

void QueuedPlaybackManager::replacePending (SequenceInfo request)
{
    std::optional<SequenceInfo> replaced (std::move (request));
    {
        const juce::SpinLock::ScopedLockType scope (lock);
        std::swap (pending, replaced);
    }
    // The request that was not taken is freed here, outside the lock.
}
} // namespace Tonvia::Playback
