#pragma once

#include "UI/Base/TrackViewComponent.h"

namespace Tonvia::UI::Components
{
/** A chord row of the Colours view: a chord-time track view without scroll bar or edge gap that
    draws the first seven chord slots under its chords. */
class ColoursTrackViewComponent : public Base::TrackViewComponent
{
public:
    ColoursTrackViewComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                               Base::TrackComponent::ClipSelection* selection);

    /** The slot backgrounds; nothing when a slot would be narrower than a pixel. */
    void paint (juce::Graphics&) override;

    /** The slots that get a background. */
    static constexpr int shownSlots = 7;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColoursTrackViewComponent)
};
} // namespace Tonvia::UI::Components
