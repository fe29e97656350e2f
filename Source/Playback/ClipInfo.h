#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace Tonvia::Playback
{
/** One playable item outside the timeline: a clip, a whole track (clip uid 0), a bound chord
    or played notes, with its events in ticks (960 per quarter note) from 0. Moving it moves the
    sequence; a copy copies the sequence, so the audio thread only ever moves. */
struct ClipInfo
{
    ClipInfo() = default;

    /** The uids and loop of the item, without a sequence. */
    ClipInfo (unsigned int arrangement, unsigned int track, unsigned int clip, double loop, bool replay) noexcept
        : arrangementUid (arrangement), trackUid (track), clipUid (clip), loopQuantization (loop), forceReplay (replay)
    {
    }

    ClipInfo (ClipInfo&&) noexcept = default;
    ClipInfo& operator= (ClipInfo&&) noexcept = default;

    /** Copies the fields and the sequence. */
    ClipInfo (const ClipInfo& other) : ClipInfo (other.arrangementUid, other.trackUid, other.clipUid, other.loopQuantization, other.forceReplay)
    {
        isHeldChord = other.isHeldChord;
        if (other.sequence != nullptr)
            sequence = std::make_unique<juce::MidiMessageSequence> (*other.sequence);
    }

    ClipInfo& operator= (const ClipInfo& other)
    {
        if (this != &other)
            *this = ClipInfo (other);
        return *this;
    }

    /** Takes the sequence and notes whether it is one chord struck once. */
    void setSequence (std::unique_ptr<juce::MidiMessageSequence> newSequence)
    {
        isHeldChord = isHeldChordInternal (newSequence);
        sequence = std::move (newSequence);
    }

    /** False for an absent or empty sequence; otherwise whether every event but the note-offs
        lies at the first event's time. */
    static bool isHeldChordInternal (const std::unique_ptr<juce::MidiMessageSequence>& sequence)
    {
        if (sequence == nullptr || sequence->getNumEvents() == 0)
            return false;

        const auto first = sequence->getEventTime (0);

        for (const auto* event : *sequence)
            if (! event->message.isNoteOff (true) && std::abs (event->message.getTimeStamp() - first) > 0.0)
                return false;

        return true;
    }

    /** Whether both name the same arrangement, track and clip. */
    bool isSameItem (const ClipInfo& other) const noexcept
    {
        return arrangementUid == other.arrangementUid && trackUid == other.trackUid && clipUid == other.clipUid;
    }

    unsigned int arrangementUid = 0;
    unsigned int trackUid = 0;           ///< 0 in a stop request and for played notes
    unsigned int clipUid = 0;            ///< 0 for a whole track
    double loopQuantization = -1.0;      ///< loop period in ticks; -1 plays once
    bool forceReplay = false;            ///< queued to be replayed
    std::unique_ptr<juce::MidiMessageSequence> sequence; ///< absent in a stop request
    bool isHeldChord = false;            ///< set only by setSequence
};
} // namespace Tonvia::Playback
