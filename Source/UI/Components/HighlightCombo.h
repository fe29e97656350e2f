#pragma once

#include "UI/Components/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Components
{
/** The highlighted selector of the Create views: a coloured pill with a left-aligned label and,
    optionally, previous and next arrows. It has no menu: the owner sets its text and reacts to
    its click and arrow callbacks. */
class HighlightCombo : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** `alt` picks the alternative pill; `withArrows` adds the two arrows. */
    HighlightCombo (bool alt, bool withArrows);
    ~HighlightCombo() override;

    /** Called on a press on the combo. */
    std::function<void()> onClick;
    /** Called by the left arrow. */
    std::function<void()> onPrevious;
    /** Called by the right arrow. */
    std::function<void()> onNext;

    /** Sets the label's text silently. */
    void setText (const juce::String& text);
    /** The label's text. */
    juce::String getText() const;

    /** Calls `onClick`. */
    void mouseDown (const juce::MouseEvent&) override;
    /** The pill fills the combo; the arrows sit at its right, the label in the rest. */
    void resized() override;
    /** Nothing: the pill and the label are children. */
    void paint (juce::Graphics&) override {}

protected:
    IconButton leftArrow, rightArrow;
    juce::Label label;
    juce::ImageComponent background;
    const bool alt, withArrows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighlightCombo)
};
} // namespace Tonvia::UI::Components
