#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** A text in a pill outline. The outline, the pressed and the resting text take the component
    colours `TextButton::buttonColourId`, `textColourOnId` and `textColourOffId`, which owners
    may change. */
class TextPillButton : public juce::Button
{
public:
    /** The text is also the button's name. */
    explicit TextPillButton (juce::String text);

    /** The pill's 1-pixel outline, half a pixel inside the bounds so it stays sharp. */
    static void drawOutline (juce::Graphics&, juce::Rectangle<float> bounds, juce::Colour colour);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextPillButton)
};
} // namespace Tonvia::UI::Components
