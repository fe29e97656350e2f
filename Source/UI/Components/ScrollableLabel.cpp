/*
 * Measures its text whenever the text or the size changes and, if it is wider than the area inside
 * the border, lets a timer slide it. Starting arms the timer after a delay, each tick raises the
 * progress from 0 towards 1, and paint turns the progress into a shift to the left. Stopping sets
 * the progress back to 0.
 */
#include "UI/Components/ScrollableLabel.h"

namespace Tonvia::UI::Components
{
ScrollableLabel::ScrollableLabel (juce::String text)
{
    setText (text, juce::dontSendNotification);
    // Names a little too long (a chord's extensions, a parameter beside its control) still show whole.
    setMinimumHorizontalScale (0.6f);
}

void ScrollableLabel::textWasChanged()
{
    resized();
}

void ScrollableLabel::setAttributedSupport (bool shouldUseAttributedString)
{
    attributedSupport = shouldUseAttributedString;
    resized();
}

void ScrollableLabel::setAttributedString (juce::AttributedString text)
{
    attributedText = std::move (text);
    resized();
}

void ScrollableLabel::resized()
{
    textArea = getBorderSize().subtractedFrom (getLocalBounds());
    // Rounded up, so that a fraction of a pixel too much already counts as not fitting.
    textWidth = juce::roundToInt (std::ceil (getFont().getStringWidthFloat (attributedSupport ? attributedText.getText() : getText())));
    needsScrolling = textWidth > textArea.getWidth();
}

void ScrollableLabel::paint (juce::Graphics& g)
{
    auto area = textArea;

    // A text 300 wide in an area of 200 is shifted by 50 at progress 0.5. The area takes the full
    // text width so that the moving text is not squeezed.
    if (needsScrolling && progress > 0.0f)
        area = area.withX (area.getX() - static_cast<int> (progress * static_cast<float> (textWidth - textArea.getWidth()))).withWidth (textWidth);

    const auto colour = findColour (juce::Label::textColourId);

    if (attributedSupport)
    {
        // Sets one colour over the whole string, replacing colours given to parts of it.
        attributedText.setColour (colour);
        attributedText.draw (g, area.toFloat());
        return;
    }

    g.setColour (colour);
    g.setFont (getFont());
    g.drawFittedText (getText(), area, getJustificationType(), 1, getMinimumHorizontalScale());
}

void ScrollableLabel::scrollLabelStart()
{
    if (! needsScrolling)
        return;

    stopRequested = false;
    // The label may be deleted during the delay, hence the SafePointer.
    juce::Timer::callAfterDelay (startDelayMs, [label = juce::Component::SafePointer<ScrollableLabel> (this)]
                                 {
                                     if (label != nullptr)
                                         label->startTimerHz (30);
                                 });
}

void ScrollableLabel::timerCallback()
{
    // At the end the timer stops but the progress stays at 1, so the text rests there until
    // scrollLabelStop.
    if (progress >= 1.0f || stopRequested)
    {
        stopTimer();
        stopRequested = false;
        return;
    }

    // Whole fortieths, so that the fortieth step reaches the end exactly (a running float sum falls short).
    progress = std::round ((progress + 0.025f) * 40.0f) / 40.0f;

    repaint();
}

void ScrollableLabel::scrollLabelStop()
{
    if (! needsScrolling)
        return;

    progress = 0.0f;
    // A delayed start may still be pending, which stopTimer cannot cancel; the flag makes its
    // first tick stop the timer.
    stopRequested = true;
    stopTimer();
    repaint();
}
} // namespace Tonvia::UI::Components
