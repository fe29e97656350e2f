#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Utility
{
/** A component placed at a fractional rectangle. Its whole-pixel bounds reach one pixel beyond
    that rectangle on every side, so anti-aliased edges are not clipped; it remembers the
    difference to give the rectangle back. The component base is virtual, so the selection
    mix-ins share it. */
class FloatBoundsComponent : public virtual juce::Component
{
public:
    FloatBoundsComponent() = default;
    ~FloatBoundsComponent() override = default;

    /** Places the component around the rectangle (in its parent's coordinates). */
    void setFloatBounds (juce::Rectangle<float> bounds);

    /** The rectangle last set, as long as nothing else moved the component. */
    juce::Rectangle<float> getFloatBounds() const;

    /** The rectangle in the component's own coordinates: what paint code draws. */
    juce::Rectangle<float> getFloatLocalBounds() const;

    /** As getFloatBounds(), honouring a transform. */
    juce::Rectangle<float> getFloatBoundsInParent() const;

private:
    juce::Rectangle<float> withDifference (juce::Rectangle<int> bounds) const;

    float differenceX = 0.0f, differenceY = 0.0f, differenceWidth = 0.0f, differenceHeight = 0.0f;
};
} // namespace Tonvia::UI::Utility
