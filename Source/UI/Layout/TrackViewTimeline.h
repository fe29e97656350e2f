#pragma once

#include "Playback/Transport.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Utility/ITimelineItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Arrange page's bar ruler: bar numbers, beat ticks that follow the zoom, the loop region
    with its two markers (dragged on the grid) and click-to-locate. Message thread only. */
class TrackViewTimeline : public juce::Component,
                          public Utility::ITimelineItem,
                          public Playback::Transport::Observer,
                          public juce::SettableTooltipClient
{
public:
    /** Observes the processor's transport and reads its loop. */
    TrackViewTimeline (Utility::ITimeline* timeline, Plugin::PluginAudioProcessor& processor);

    /** Whether the point lies in the 11-pixel zone of either loop marker. */
    bool positionIsInLoopMarker (juce::Point<int> position) const;

    /** The loop points in ticks. */
    Playback::Transport::LoopPoints getLoopTicks() const noexcept { return loopTicks; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Stores the points in ticks and repaints. */
    void loopPointsChanged (Playback::Transport::LoopPoints points) override;
    /** Stores the state and repaints. */
    void loopStateChanged (bool looping) override;

private:
    enum class Marker
    {
        none,
        start,
        end
    };

    Marker markerAt (juce::Point<int> position) const;
    bool isInZone (juce::Point<int> position, double ticks) const;
    void paintBar (juce::Graphics& g, int bar, double barLength, int beats, int ticksPerBeat) const;

    Sequencer::ScopedObserver<TrackViewTimeline, Playback::Transport> transportObservation;
    Playback::Transport::LoopPoints loopTicks { 0.0f, 0.0f };
    Plugin::PluginAudioProcessor& processor;
    bool draggingStart = false, draggingEnd = false;
    bool looping = false;
    juce::Image loopHandle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackViewTimeline)
};
} // namespace Tonvia::UI::Layout
