#pragma once

#include "UI/Base/TrackComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Utility/ITimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Base
{
/** The scrolling view of one track: a timeline at 80 pixels per bar, the lane and its clips'
    hover holder, in a viewport whose horizontal scroll bar also zooms the timeline. */
class TrackViewComponent : public juce::Component,
                           public Utility::ITimeline,
                           public Sequencer::Track::Observer,
                           public juce::SettableTooltipClient
{
public:
    /** A view of a track that is already gone shows an empty lane and installs no zoom. */
    TrackViewComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                        TrackComponent::ClipSelection* selection, float extraBars, bool chordTimeMode);
    ~TrackViewComponent() override;

    /** The lane. */
    TrackComponent& getTrackComponent() noexcept { return *lane; }

    /** The viewport showing the lane. */
    Components::ViewportWithScrollbar& getTrackViewPort() noexcept { return *viewport; }

    /** The lane's rebuild, telling this view. */
    void rebuild() { lane->rebuild (true); }

    /** Passed to the lane. */
    void setCanDropChords (bool canDrop) { lane->setCanDropChords (canDrop); }
    void setIsSketch (bool isSketch) { lane->setIsSketch (isSketch); }

    /** Passed to the viewport. */
    void setScrollbarShowing (bool shouldShow) { viewport->setScrollbarShowing (shouldShow); }
    void setEdgeGap (bool shouldKeepGap) { viewport->setEdgeGap (shouldKeepGap); }

    /** Shows the end of the lane. */
    void scrollToRight() { viewport->scrollToBottom (juce::dontSendNotification); }

    void mouseDrag (const juce::MouseEvent& event) override;
    void resized() override;
    double getContentLength() const override;
    void reposition (bool flag) override;

    /** Re-lays the view out, keeping the scroll position proportional. */
    void onRepositioned() override;

private:
    void zoomTo (float fraction, bool startEndDragged);
    void resetZoom();

    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<TrackComponent::ClipHover> hoverHolder;
    std::weak_ptr<Sequencer::Track> track;
    std::unique_ptr<TrackComponent> lane;
    std::unique_ptr<Components::ViewportWithScrollbar> viewport;
    std::unique_ptr<Sequencer::ScopedObserver<TrackViewComponent, Sequencer::Track>> trackObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackViewComponent)
};
} // namespace Tonvia::UI::Base
