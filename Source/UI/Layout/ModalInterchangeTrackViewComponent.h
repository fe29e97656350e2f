#pragma once

#include "UI/Base/TrackViewComponent.h"

namespace Tonvia::UI::Layout
{
/** One row of the Modal Interchange view: a track view of one mode's chords. */
class ModalInterchangeTrackViewComponent : public Base::TrackViewComponent
{
public:
    using TrackViewComponent::TrackViewComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalInterchangeTrackViewComponent)
};
} // namespace Tonvia::UI::Layout
