/*
 * Switches listeners between two texts, steered by one flag and one repeating timer. showText()
 * and hideText() set the flag; listeners already added get the name back only from
 * timerCallback(), once the flag is down.
 */
#include "UI/Utility/ControlAttachedLabelEmitter.h"

namespace Tonvia::UI::Utility
{
// The value text starts as the name, so showText() before any setActiveText() shows the name.
ControlAttachedLabelEmitter::ControlAttachedLabelEmitter (const juce::String& name, float delayMs)
    : delay (delayMs), nameText (name), valueText (name)
{
}

ControlAttachedLabelEmitter::~ControlAttachedLabelEmitter() { stopTimer(); }

void ControlAttachedLabelEmitter::showText()
{
    showing = true;
    send (valueText);
    startTimer (static_cast<int> (delay));
}

void ControlAttachedLabelEmitter::hideText()
{
    showing = false;

    // A running timer is left alone: with a delay of 500, showing at 0 and hiding at 400 brings
    // the name back at about 500, not 900.
    if (! isTimerRunning())
        startTimer (static_cast<int> (delay));
}

void ControlAttachedLabelEmitter::setActiveText (const juce::String& text)
{
    valueText = text;

    if (showing)
        send (valueText);
}

void ControlAttachedLabelEmitter::setValueFromText (const juce::String&) {}

void ControlAttachedLabelEmitter::addListener (Listener* listener)
{
    listeners.add (listener);
    listener->textChanged (showing ? valueText : nameText);
}

void ControlAttachedLabelEmitter::removeListener (Listener* listener) { listeners.remove (listener); }

void ControlAttachedLabelEmitter::timerCallback()
{
    if (showing)
        return;

    stopTimer();
    send (nameText);
}

void ControlAttachedLabelEmitter::send (const juce::String& text)
{
    // The member-function form: GCC's optimiser misreads the lambda form's iterator as dangling.
    listeners.call (&Listener::textChanged, text);
}
} // namespace Tonvia::UI::Utility
