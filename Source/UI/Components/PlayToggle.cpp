/*
 * Turns a two-state button into a request to play one whole track, and the engine's reports back
 * into the button's state. A press runs stateChanged, which queues the track; the timer starts
 * only when playbackStarted names this toggle's own ids, and then polls for the end. The `playing`
 * flag mirrors the toggle state last handled, so code that sets the toggle silently has to set the
 * flag as well.
 */
#include "UI/Components/PlayToggle.h"

#include "Plugin/PluginProcessor.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

namespace
{
constexpr int timerHz = 10;

IconButton::IconSet playIcons (bool secondary)
{
    return secondary ? IconButton::makeIconSet (Images::sec_play_off_icon_png, Images::sec_play_off_icon_pngSize,
                                                Images::sec_play_on_icon_png, Images::sec_play_on_icon_pngSize, 16, 19)
                     : IconButton::makeIconSet (Images::main_play_off_icon_png, Images::main_play_off_icon_pngSize,
                                                Images::main_play_on_icon_png, Images::main_play_on_icon_pngSize, 15, 20);
}
} // namespace

PlayToggle::PlayToggle (Plugin::PluginAudioProcessor& processorToUse, bool secondary)
    : PlayToggle (processorToUse, secondary, LivePlaybackControl::of (processorToUse.getLivePlaybackEngine()))
{
}

PlayToggle::PlayToggle (Plugin::PluginAudioProcessor& processorToUse, bool secondary, std::unique_ptr<LivePlaybackControl> controlToUse)
    : IconToggle (playIcons (secondary)), processor (processorToUse), control (std::move (controlToUse)),
      engineObserver (*this, processorToUse.getLivePlaybackEngine())
{
    onStateChange = [this] { stateChanged(); };
    onClick = [this]
    {
        // Switching off by a click also drops the request for repeats, so the next press plays the
        // track once.
        if (! getToggleState())
            repeat = false;
    };
}

PlayToggle::~PlayToggle()
{
    stopTimer();
    trackObserver.reset();
}

void PlayToggle::setIds (unsigned int arrangement, unsigned int track)
{
    arrangementUid = arrangement;
    trackUid = track;
    // The old observer goes first, so clips added to the previous track no longer reach this
    // toggle even when the new ids resolve to nothing.
    trackObserver.reset();

    if (arrangementUid == 0 || trackUid == 0)
        return;

    if (const auto found = processor.getProject().getArrangement (arrangementUid))
        if (const auto observed = found->getTrack (trackUid))
            trackObserver = std::make_unique<Sequencer::ScopedObserver<PlayToggle, Sequencer::Track>> (*this, *observed);
}

bool PlayToggle::isTrackEmpty() const
{
    if (arrangementUid == 0 || trackUid == 0)
        return true;

    const auto arrangement = processor.getProject().getArrangement (arrangementUid);
    const auto track = arrangement != nullptr ? arrangement->getTrack (trackUid) : nullptr;
    return track == nullptr || track->getClips().empty();
}

// Runs on every button state change (hover and press too), so it acts only on a new toggle state.
void PlayToggle::stateChanged()
{
    if (getToggleState() == playing)
        return;

    playing = getToggleState();

    if (playing)
    {
        if (arrangementUid == 0 || trackUid == 0)
            return;

        if (isTrackEmpty())
        {
            // The toggle goes dark silently, so `playing` is reset by hand; otherwise the next
            // press would find the flag equal to the toggle state and queue nothing.
            setToggleState (false, juce::dontSendNotification);
            playing = false;
            control->stopPlayback (true);
            return;
        }

        control->addTrackToQueue (arrangementUid, trackUid);
    }
    else if (isTimerRunning())
    {
        control->stopPlayback (true);
    }
    else
    {
        repeat = false;
    }
}

void PlayToggle::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
    {
        IconToggle::mouseDown (e);
        return;
    }

    repeat = true;

    if (playing)
    {
        // Clearing the flag while the toggle stays on makes stateChanged see a fresh press, so it
        // queues the track again.
        playing = false;
        stateChanged();
    }
}

void PlayToggle::playbackStarted (unsigned int arrangement, unsigned int track, unsigned int clip, Playback::Source)
{
    // Clip 0 stands for the whole track. For a toggle bound to 3 and 7, a report of 3, 7, 0 lights
    // it, while 3, 7, 12 is a single clip and turns a lit toggle off.
    if (arrangement != 0 && arrangement == arrangementUid && track == trackUid && clip == 0)
    {
        setToggleState (true, juce::dontSendNotification);
        playing = true;
        startTimerHz (timerHz);
        return;
    }

    // Repeats follow only this toggle's own playback: an armed toggle that is off starts nothing.
    if (arrangement == 0 && repeat && getToggleState())
    {
        control->addTrackToQueue (arrangementUid, trackUid);
        return;
    }

    if (getToggleState() || isTimerRunning())
        turnOff();
}

void PlayToggle::onClipAttached (Sequencer::Track&, unsigned int)
{
    // The synchronous notification runs stateChanged before this returns; with the timer running,
    // that stops the engine.
    if ((getToggleState() || isTimerRunning()) && ! repeat)
        setToggleState (false, juce::sendNotificationSync);
}

// A repeating toggle waits for the engine's report of the end, which queues the track again.
void PlayToggle::timerCallback()
{
    if (control->getNormalizedDurationElapsed() < 0.0f && ! repeat)
    {
        setToggleState (false, juce::dontSendNotification);
        playing = false;
        stopTimer();
    }
}

// Clears `repeat` too, so a track displaced by other playback is not queued again when that
// playback ends.
void PlayToggle::turnOff()
{
    setToggleState (false, juce::dontSendNotification);
    playing = false;
    stopTimer();
    repeat = false;
}
} // namespace Tonvia::UI::Components
