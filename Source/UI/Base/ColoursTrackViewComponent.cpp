/*
 * Sets up a track view at construction and paints the slots as its background, which JUCE draws
 * before the child components.
 */
#include "UI/Base/ColoursTrackViewComponent.h"

#include "UI/Base/EmptyChordSlots.h"

namespace Tonvia::UI::Components
{
ColoursTrackViewComponent::ColoursTrackViewComponent (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& trackToShow,
                                                      Base::TrackComponent::ClipSelection* selection)
    : TrackViewComponent (processorToUse, trackToShow, selection, 0.0f, true)
{
    setScrollbarShowing (false);
    setEdgeGap (false);
}

void ColoursTrackViewComponent::paint (juce::Graphics& g)
{
    // The component is its own timeline here, so the slot width follows its own time scale.
    Base::paintEmptyChordSlots (g, *this, getWidth(), shownSlots);
}
} // namespace Tonvia::UI::Components
