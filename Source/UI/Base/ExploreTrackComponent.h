#pragma once

#include "UI/Base/TrackComponent.h"

#include <array>

namespace Tonvia::UI::Components
{
/** The Explore lane: its sixteen chords as round tiles on two dashed circles, joined by dashed
    lines. It takes no drops. */
class ExploreTrackComponent : public Base::TrackComponent
{
public:
    using Base::TrackComponent::TrackComponent;
    ~ExploreTrackComponent() override;

    /** Tile positions whose chords lie on the dark side of the set. */
    static constexpr std::array<int, 7> kDarkSideClips { 3, 4, 6, 7, 8, 9, 10 };
    /** Tile positions whose chords lie on the light side of the set. */
    static constexpr std::array<int, 7> kLightSideClips { 1, 2, 11, 12, 13, 14, 15 };

    bool interestedInDraggedClip (ClipPtr clip) override;
    void clipDropped (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    /** Lays the first sixteen tiles out on the inner (five) and outer (eleven) circles. */
    void updateClipPositions();
};
} // namespace Tonvia::UI::Components
