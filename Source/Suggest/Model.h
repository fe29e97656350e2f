#pragma once

#include "Playback/LivePlaybackEngine.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Browse.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

namespace Tonvia::Data
{
class TonviaData;
}

namespace Tonvia::Playback
{
class LiveHost;
}

namespace Tonvia::Sequencer
{
class Arrangement;
}

namespace Tonvia::Suggest
{
/** Live chord suggestions: the chords that may follow the last chord played, voiced like it,
    written as one-bar chord clips after a rest bar into the arrangement "suggest".

    The settings may be changed on the audio thread and only raise a dirty flag; a 20 Hz timer
    recomputes while the Suggest pop-up is open ("suggestOpen") and something changed. */
class Model : public Playback::LivePlaybackEngine::Observer, public State::Browse::Listener, private juce::Timer
{
public:
    using Chords = std::vector<std::shared_ptr<MusicTheory::Chord>>;

    /** Creates the arrangement "suggest" (not serialised, never in the undo history) with its
        master track, follows the live playback engine and the Browse scale, and fills the
        arrangement once. `random` picks the chord set shown before any chord was played. */
    Model (Playback::LiveHost& processor, const Data::TonviaData& data, juce::Random& random);
    ~Model() override;

    /** Any thread: 0 asks the tonal dictionary, 1 the scale-degree one. */
    void setMode (int newMode) noexcept;

    /** Any thread: voice-leading of the suggestions onto the played chord. */
    void setMinimizeMovement (bool shouldMinimize) noexcept;

    /** Any thread: follow every live playback, not only clips the user interface queued. */
    void setLive (bool shouldFollowAll) noexcept { live = shouldFollowAll; }

    /** Up to 20 chords that may follow the chord in the scale, voiced like it ("C Major scale"
        and its first chord stand in for none); its basic triad is asked when the chord itself
        has no continuation. */
    Chords getSuggestions (const std::shared_ptr<const MusicTheory::Scale>& scale, const std::shared_ptr<const MusicTheory::Chord>& chord) const;

    /** getSuggestions in the Browse scale. */
    Chords getSuggestions (const std::shared_ptr<const MusicTheory::Chord>& chord) const;

    /** The suggestions for the last chord played; before any, a random factory chord set at octave 3. */
    Chords getCurrentSuggestions() const;

    /** Rewrites the arrangement with the current suggestions. */
    void update() const;

    /** The rest bar, then one bar per chord; observers hear once. */
    void updateArrangement (const Chords& chords) const;

    /** The suggestion arrangement; null once the project dropped it. */
    std::shared_ptr<Sequencer::Arrangement> getArrangement() const { return arrangement.lock(); }

    /** Takes the clip's chord as the last chord played, unless it is a suggestion itself. */
    void updateClip (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid);

    void playbackStarted (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid, Playback::Source source) override;
    void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) override;

    /** Recomputes when the pop-up is open and something changed, as the timer does. */
    void timerCallback() override;

private:
    void markDirty() noexcept { dirty.exchange (true); }

    Playback::LiveHost& processor;
    State::Browse& browse;
    const Data::TonviaData& data;
    juce::Random& random;
    std::weak_ptr<Sequencer::Arrangement> arrangement;
    Sequencer::ScopedObserver<Model, Playback::LivePlaybackEngine> engineObservation;
    std::atomic<int> mode { 0 };
    std::atomic<bool> minimizeMovement { false }, live { false };
    std::shared_ptr<const MusicTheory::Chord> lastChord;
    std::shared_ptr<const MusicTheory::Scale> scale;
    std::atomic<bool> dirty { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Model)
};
} // namespace Tonvia::Suggest
