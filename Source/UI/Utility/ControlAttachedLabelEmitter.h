#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Utility
{
/** Publishes a control's text for a separate label: its name while idle, its value while the
    mouse is over it or it changes. After the mouse leaves, the name returns at the next tick of
    the delay timer. Message thread only. */
class ControlAttachedLabelEmitter : public juce::Timer
{
public:
    /** Hears the text to show. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The text to show now. */
        virtual void textChanged (const juce::String& text) = 0;
    };

    /** The name text is shown while idle; the delay is in milliseconds (whole ones are used). */
    ControlAttachedLabelEmitter (const juce::String& nameText, float delayMs);
    ~ControlAttachedLabelEmitter() override;

    /** Shows the value text and restarts the delay. */
    void showText();

    /** The name returns at the next tick (within the delay). */
    void hideText();

    /** The value text; a label that is showing follows it at once. */
    void setActiveText (const juce::String& text);

    /** Sets the control's value from typed text; does nothing here. */
    virtual void setValueFromText (const juce::String& text);

    /** Adds the listener once and tells it the current text at once. */
    void addListener (Listener* listener);

    /** The listener hears no more. */
    void removeListener (Listener* listener);

    /** Whether the value text is showing. */
    bool isShowingText() const noexcept { return showing; }

    /** The tick: while not showing, stops the timer and sends the name text. */
    void timerCallback() override;

private:
    void send (const juce::String& text);

    const float delay;
    const juce::String nameText;
    juce::String valueText;
    bool showing = false;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlAttachedLabelEmitter)
};
} // namespace Tonvia::UI::Utility
