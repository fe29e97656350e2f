#pragma once

#include "Sequencer/Track.h"

#include <memory>

namespace Tonvia::Playback
{
class Transport;
}

namespace Tonvia::State
{
class Browse;

/** Keeps a Browse preview track filled from the selected chord set or scale. Minimal for now:
    it only holds the track it fills. */
class BrowseTrackManager
{
public:
    /** `chordSet` true fills with the selected chord set's chords, false with the scale's. */
    BrowseTrackManager (std::weak_ptr<Sequencer::Track> trackToFill, const Browse&, bool chordSet, Playback::Transport&)
        : track (std::move (trackToFill)), fillsChordSet (chordSet)
    {
    }

    /** Stores the chord duration in quarter notes. */
    void setChordDurationInPpq (float ppq) noexcept { chordDurationInPpq = ppq; }

    /** The track it fills. */
    std::weak_ptr<Sequencer::Track> getTrack() const { return track; }

    /** Whether it fills with the chord set's chords (else the scale's). */
    bool isChordSetFiller() const noexcept { return fillsChordSet; }

private:
    std::weak_ptr<Sequencer::Track> track;
    bool fillsChordSet;
    float chordDurationInPpq = 4.0f;
};
} // namespace Tonvia::State
