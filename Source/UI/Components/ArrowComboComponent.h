#pragma once

#include "Plugin/SliderAttachment.h"
#include "UI/Components/IconButton.h"

#include <functional>
#include <memory>

namespace Tonvia::UI::Components
{
/** A pill showing a number between a left and a right arrow that step it by 1 within its range.
    The framework slider holds only the value and range: it takes no drag and no wheel. */
class ArrowComboComponent : public juce::Slider
{
public:
    /** Bound to the manager's parameter; unbound with an empty identifier. */
    ArrowComboComponent (ParameterManager& manager, const juce::String& parameterID);

    /** Bound to the attachment; unbound when it is null. */
    explicit ArrowComboComponent (std::shared_ptr<IAttachment> attachment);

    ~ArrowComboComponent() override;

    /** When set, replace the left arrow, the right arrow and the double-click reset. */
    std::function<void()> onDecrement, onIncrement, onDoubleClick;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** The arrows, for owners that lay out rows of steppers and for tests. */
    IconButton& getLeftArrow() noexcept { return leftArrow; }
    IconButton& getRightArrow() noexcept { return rightArrow; }

    /** Places a left and a right arrow in a stepper's bounds: each takes 28 pixels at its end
        less 4 at the outer edge. */
    static std::pair<juce::Rectangle<int>, juce::Rectangle<int>> getArrowBounds (juce::Rectangle<int> bounds);

    /** The two arrow icon sets, 7 × 11. */
    static IconButton::IconSet leftArrowIcons();
    static IconButton::IconSet rightArrowIcons();

private:
    ArrowComboComponent();
    void step (int direction);

    std::shared_ptr<SliderAttachment> attachment;
    std::shared_ptr<IAttachment> boundAttachment;
    IconButton leftArrow, rightArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowComboComponent)
};
} // namespace Tonvia::UI::Components
