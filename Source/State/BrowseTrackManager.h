#pragma once

#include "State/Browse.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::Sequencer
{
class Track;
}

namespace Tonvia::State
{
class StateHost;

/** Keeps one Browse preview row filled: the chords of the selected chord set, or the chords of the
    selected scale, one chord duration apart on the row's master track.

    The rows are previews: nothing written here is an undo step. Message thread, except
    setChordDurationInPpq. The Browse model must outlive the manager.
*/
class BrowseTrackManager : public Browse::Listener,
                           private juce::Timer
{
public:
    /** What the manager does with the clips the track holds when it starts. */
    enum class Start
    {
        /** Fills the track from the Browse selection at once. */
        fill,
        /** Keeps the clips of a row read with a restored project: they show the restored selection, and
            rebuilding them would give them and their transforms new uids. An empty track is filled. */
        keepClips
    };

    /** Starts on the track as `start` says; chordSetRow picks the chord-set row, else the scale-chords
        row. */
    BrowseTrackManager (StateHost& host, std::weak_ptr<Sequencer::Track> track, Browse& browse, bool chordSetRow, Start start = Start::fill);
    ~BrowseTrackManager() override;

    /** Stores the chord duration in quarter notes; both rows are laid out again on the message thread.
        Safe on the audio thread: it neither locks nor allocates. */
    void setChordDurationInPpq (float quarterNotes) noexcept;

    void chordSetChanged (Browse::ChordSetPtr chordSet) override;
    void selectedScaleChanged (Browse::ScalePtr scale) override;

    /** Rebuilds the chord-set row from the stored chord set (chord-set row only). */
    void updateChordSetTrack() const;

    /** Rebuilds the scale-chords row from the stored scale, coloured and lifted (scale-chords row only). */
    void updateScaleTrack() const;

    /** Writes a chord clip at slot index and returns its uid; 0, and nothing created, without a chord. */
    unsigned int createAndAttachClip (const std::shared_ptr<MusicTheory::Chord>& chord, int index) const;

    /** Deletes every clip of the row. */
    void clearClips() const;

    /** The track it fills. */
    std::weak_ptr<Sequencer::Track> getTrack() const { return track; }

    /** Whether it fills the chord-set row. */
    bool isChordSetFiller() const noexcept { return chordSetFlag; }

private:
    void timerCallback() override;
    void liftLowestNotes() const;
    bool holdsNoClips() const;
    double getChordLengthInTicks() const noexcept;

    StateHost& host;
    std::weak_ptr<Sequencer::Track> track;
    Browse& browse;
    bool chordSetFlag;
    std::atomic<float> chordDuration { 4.0f };
    std::atomic<bool> durationChanged { false };
    Browse::ChordSetPtr chordSet;
    Browse::ScalePtr scale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseTrackManager)
};
} // namespace Tonvia::State
