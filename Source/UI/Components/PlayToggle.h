#pragma once

#include "Playback/LivePlaybackEngine.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/LivePlaybackControl.h"

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The play button of a track row: pressed, it auditions the whole track once through the live
    playback engine and lights while that track plays; pressed again, it stops. A right-click
    asks for repeats: while the toggle is on, the track is queued again whenever playback ends.
    It turns off when the engine plays anything else or finishes, and when a clip is added to the
    track while it previews (unless repeating). Message thread only. */
class PlayToggle : public IconToggle,
                   public Playback::LivePlaybackEngine::Observer,
                   public Sequencer::Track::Observer,
                   private juce::Timer
{
public:
    /** Secondary rows use the smaller icon (16 × 19), main rows the larger (15 × 20). */
    PlayToggle (Plugin::PluginAudioProcessor& processor, bool secondary);

    /** As above, with the engine's requests sent to `control`. */
    PlayToggle (Plugin::PluginAudioProcessor& processor, bool secondary, std::unique_ptr<LivePlaybackControl> control);

    ~PlayToggle() override;

    /** Binds the toggle to one track of one arrangement of the project (0 leaves it unbound). */
    void setIds (unsigned int arrangementUid, unsigned int trackUid);

    /** The bound arrangement and track (0: unbound). */
    unsigned int getArrangementUid() const noexcept { return arrangementUid; }
    unsigned int getTrackUid() const noexcept { return trackUid; }

    /** True when a uid is unset, the project lacks the arrangement or track, or the track holds no clip. */
    bool isTrackEmpty() const;

    /** Whether a right-click asked for repeats. */
    bool isRepeating() const noexcept { return repeat; }

    /** Whether this track plays (its report arrived and the engine still plays). */
    bool isPlaying() const noexcept { return isTimerRunning(); }

    /** A right-click asks for repeats and restarts a playing track; other buttons click. */
    void mouseDown (const juce::MouseEvent&) override;

    void playbackStarted (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid, Playback::Source source) override;
    void onClipAttached (Sequencer::Track& track, unsigned int clipUid) override;

    /** Turns off once the engine plays nothing any more, unless repeating. */
    void timerCallback() override;

private:
    void stateChanged();
    void turnOff();

    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<LivePlaybackControl> control;
    unsigned int arrangementUid = 0, trackUid = 0;
    bool playing = false, repeat = false;
    std::unique_ptr<Sequencer::ScopedObserver<PlayToggle, Sequencer::Track>> trackObserver;
    Sequencer::ScopedObserver<PlayToggle, Playback::LivePlaybackEngine> engineObserver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayToggle)
};
} // namespace Tonvia::UI::Components
