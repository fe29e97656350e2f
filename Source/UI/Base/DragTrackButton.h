#pragma once

#include "UI/Components/IconToggle.h"

namespace Tonvia::UI::Base
{
class TrackComponent;
}

namespace Tonvia::UI::Components
{
/** Drags every clip of its lane at once, as a whole-track drag. */
class DragTrackButton : public IconToggle
{
public:
    explicit DragTrackButton (Base::TrackComponent& lane);
    ~DragTrackButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    Base::TrackComponent& lane;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragTrackButton)
};
} // namespace Tonvia::UI::Components
