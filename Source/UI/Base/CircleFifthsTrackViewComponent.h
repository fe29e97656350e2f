#pragma once

#include "UI/Base/TrackViewComponent.h"

namespace Tonvia::UI::Components
{
/** A chord row of the Circle of Fifths view: a chord-time track view that draws eight empty chord
    slots under its chords and, on the suggestions row while it is empty, asks for notes. */
class CircleFifthsTrackViewComponent : public Base::TrackViewComponent
{
public:
    /** A chord-time view of the track without extra length. */
    CircleFifthsTrackViewComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                                    Base::TrackComponent::ClipSelection* selection);

    /** The slots, for a track of one of the three circle-of-fifths rows only. */
    void paint (juce::Graphics&) override;

    /** The most slots a row shows. */
    static constexpr int maxSlots = 8;

private:
    Plugin::PluginAudioProcessor& processor;
    std::weak_ptr<Sequencer::Track> track;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleFifthsTrackViewComponent)
};
} // namespace Tonvia::UI::Components
