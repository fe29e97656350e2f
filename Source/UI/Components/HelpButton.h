#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** A filled pill with a dark text (a help or call-to-action button); the text lightens while
    the mouse is over it and lights while pressed. */
class HelpButton : public juce::Button
{
public:
    /** The text is also the button's name. */
    explicit HelpButton (juce::String text);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpButton)
};
} // namespace Tonvia::UI::Components
