#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Components
{
/** The pill under a guitar chord chart that shows "P" and the number of the shape shown, and
    steps to the next shape at mouse down. */
class GuitarChordPositionSelector : public juce::TextButton
{
public:
    GuitarChordPositionSelector() = default;
    ~GuitarChordPositionSelector() override = default;

    /** Steps the chart and returns the new shape index; set by the chart. */
    std::function<int()> onSelect;

    /** Shows shape `newIndex` (counted from 0) and repaints. */
    void setIndex (int newIndex);

    /** The shape index shown. */
    int getIndex() const noexcept { return index; }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override {}
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuitarChordPositionSelector)
};
} // namespace Tonvia::UI::Components
