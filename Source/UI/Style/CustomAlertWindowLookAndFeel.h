#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Style
{
/** The confirmation alert's dark rounded panel with a warning picture, a rule under the title
    and thin pill buttons at fixed places, laid out for a 400 × 200 window. Set on one alert
    window at a time; create it before the window and destroy it after. */
class CustomAlertWindowLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** Sets the alert and button colours. */
    CustomAlertWindowLookAndFeel();

    /** A pill outline along the 16-pixel strip at the bottom of the button, brighter when hovered. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The button text centred in its strip, brighter when hovered. */
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** An alert with the message in a label and buttons keyed by their first letters; the caller
        owns it. */
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;

    /** The window face; also moves the buttons to their fixed places on every paint. */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    /** Inter Medium 13. */
    juce::Font getAlertWindowTitleFont() override;

    /** Inter Regular 12. */
    juce::Font getAlertWindowMessageFont() override;

    /** The strip of a button w × h that its outline and text occupy: its bottom 16 pixels. */
    static juce::Rectangle<int> getButtonStrip (int width, int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomAlertWindowLookAndFeel)
};
} // namespace Tonvia::UI::Style
