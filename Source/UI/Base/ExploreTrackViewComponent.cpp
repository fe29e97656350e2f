/*
 * Fills itself with a single lane and serves as the timeline that lane is built on; a reposition
 * leads back to resized.
 */
#include "UI/Base/ExploreTrackViewComponent.h"

namespace Tonvia::UI::Components
{
// The lane is given the address of hoverHolder, which is declared before it so that it is built
// first and destroyed last.
ExploreTrackViewComponent::ExploreTrackViewComponent (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& track,
                                                      Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>* selection)
    : ITimeline (processorToUse, 80, 0.0f, true), lane (processorToUse, track, this, selection, &hoverHolder)
{
    lane.setIsRound (true);
    lane.setCanDropChords (true);
    addAndMakeVisible (lane);
}

ExploreTrackViewComponent::~ExploreTrackViewComponent() = default;

void ExploreTrackViewComponent::resized()
{
    lane.setBounds (getLocalBounds());
}
} // namespace Tonvia::UI::Components
