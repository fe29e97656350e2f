#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** A label whose text, when too long for it, slides once from its start to its end while the
    mouse is over the owning view (the owner calls `scrollLabelStart` and `scrollLabelStop`). */
class ScrollableLabel : public juce::Label, public juce::Timer
{
public:
    /** Sets the text without notification; the minimum horizontal scale is 0.6. */
    explicit ScrollableLabel (juce::String text);

    /** After half a second, slides a text that does not fit towards its end. */
    void scrollLabelStart();

    /** Puts the text back at its start and stops sliding. */
    void scrollLabelStop();

    /** Draws the attributed string instead of the label's text. */
    void setAttributedSupport (bool shouldUseAttributedString);

    /** The attributed string drawn with attributed support on. */
    void setAttributedString (juce::AttributedString text);

    /** The text, shifted left by the scroll progress; at rest a text too long for the label is
        squeezed down to the label's minimum horizontal scale before it loses letters. */
    void paint (juce::Graphics&) override;
    /** Measures the text against the area inside the border. */
    void resized() override;
    /** One step of the slide: 40 ticks from start to end. */
    void timerCallback() override;

private:
    /** Every new text re-measures at once, whether announced or not. */
    void textWasChanged() override;

    int startDelayMs = 500;
    bool stopRequested = false;
    juce::Rectangle<int> textArea;
    int textWidth = 0;
    bool needsScrolling = false;
    float progress = 0.0f;
    bool attributedSupport = false;
    juce::AttributedString attributedText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollableLabel)
};
} // namespace Tonvia::UI::Components
