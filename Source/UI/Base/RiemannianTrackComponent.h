#pragma once

#include "UI/Base/TrackComponent.h"

#include <functional>

namespace Tonvia::UI::Components
{
/** A Neo-Riemannian row's lane: a chord dropped on its empty start refills the row's
    arrangement from that chord. It takes any clip, but shows drag feedback only while empty. */
class RiemannianTrackComponent : public Base::TrackComponent
{
public:
    using Base::TrackComponent::TrackComponent;
    ~RiemannianTrackComponent() override;

    bool interestedInDraggedClip (ClipPtr clip) override;
    void clipDragMoved (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void clipDropped (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void clipDragEntered (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void clipDragExit (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void paint (juce::Graphics& g) override;

    /** Called after each drop within the row's first 80 pixels. */
    std::function<void()> onDrop;

private:
    int findRow (const State::CreateArrangementManager& manager) const;
};
} // namespace Tonvia::UI::Components
