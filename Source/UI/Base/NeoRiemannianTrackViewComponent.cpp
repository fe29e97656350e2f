/*
 * Hosts a single lane inside a viewport and serves as the timeline that the lane positions its
 * clips against. The lane's width comes from the timeline's content width, so onRepositioned goes
 * through resized to lay out viewport and lane before the scroll bar is updated.
 */
#include "UI/Base/NeoRiemannianTrackViewComponent.h"

namespace Tonvia::UI::Components
{
NeoRiemannianTrackViewComponent::NeoRiemannianTrackViewComponent (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& track,
                                                                  Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>* selection)
    : ITimeline (processorToUse, 80, 0.0f, true), lane (processorToUse, track, this, selection, &hoverHolder)
{
    // The lane is a member of this class, so the viewport must not delete it.
    viewport.setViewedComponent (&lane, false);
    lane.setCanDropChords (true);
    lane.onDrop = [this] {
        if (onDrop)
            onDrop();
    };
    addAndMakeVisible (viewport);
}

NeoRiemannianTrackViewComponent::~NeoRiemannianTrackViewComponent() = default;

void NeoRiemannianTrackViewComponent::resized()
{
    viewport.setBounds (getLocalBounds());
    lane.setBounds (0, 0, static_cast<int> (getViewedContentXFloatWidth (static_cast<float> (getWidth()))), getHeight());
}

void NeoRiemannianTrackViewComponent::onRepositioned()
{
    resized();
    viewport.updateScrollBar();
}
} // namespace Tonvia::UI::Components
