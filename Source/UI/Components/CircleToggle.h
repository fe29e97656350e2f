#pragma once

#include "Plugin/ButtonAttachment.h"
#include "UI/Components/KeylessToggleButton.h"

#include <memory>

namespace Tonvia::UI::Components
{
/** A small circle, filled while on and enabled, else outlined, bound to a bool parameter. Its
    hit area may reach beyond the circle by a margin. */
class CircleToggle : public KeylessToggleButton
{
public:
    /** Bound to the parameter and tagged with its identifier; a plain toggle when it is empty. */
    CircleToggle (ParameterManager& manager, juce::String parameterID);
    ~CircleToggle() override;

    /** Bounds of `circle` grown by `margin` on every side (clamped at 0), the circle still drawn
        in `circle`. */
    void setBoundsWithMargin (juce::Rectangle<int> circle, int margin);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const juce::String parameterID;
    std::unique_ptr<ButtonAttachment> attachment;
    int margin = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleToggle)
};
} // namespace Tonvia::UI::Components
