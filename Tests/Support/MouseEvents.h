#pragma once

#include "Support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Test
{
/** A mouse event at a position of the component, for calling its mouse handlers directly
    (headless: no window needed). `downAt` is where the press began. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = {}, juce::Point<float> downAt = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             mods.withFlags (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downAt, now, clicks, position != downAt);
}

/** A press at `from`, a drag to each point in turn (with its modifiers) and a release. */
struct MouseDrag
{
    juce::Component& component;
    juce::Point<float> from;
    juce::ModifierKeys mods {};

    void press() { component.mouseDown (mouseEventAt (component, from, mods, from)); }
    void to (juce::Point<float> position, juce::ModifierKeys dragMods)
    {
        mods = dragMods;
        component.mouseDrag (mouseEventAt (component, position, mods, from));
        last = position;
    }
    void to (juce::Point<float> position) { to (position, mods); }
    void release() { component.mouseUp (mouseEventAt (component, last, mods, from)); }

    juce::Point<float> last = from;
};

/** Clicks the button as a press and release would, and turns the message loop until the
    framework, which delivers clicks asynchronously, has run its click callback. Returns whether it
    did. */
inline bool clickButton (juce::Button& button)
{
    auto clicked = std::make_shared<bool> (false);
    const auto previous = button.onClick;
    button.onClick = [previous, clicked]
    {
        if (previous)
            previous();
        *clicked = true;
    };
    button.triggerClick();
    const auto delivered = pumpMessagesUntil ([clicked] { return *clicked; });
    button.onClick = previous;
    return delivered;
}

/** Presses and releases a row of a list box where the list box takes it: on the row component
    holding the row's own component. False when the row has no component (out of range). */
inline bool clickListRow (juce::ListBox& listBox, int row)
{
    auto* rowComponent = listBox.getComponentForRowNumber (row);
    if (rowComponent == nullptr || rowComponent->getParentComponent() == nullptr)
        return false;

    auto* holder = rowComponent->getParentComponent();
    const juce::Point<float> at { 30.0f, 20.0f };
    holder->mouseDown (mouseEventAt (*holder, at, {}, at));
    holder->mouseUp (mouseEventAt (*holder, at, {}, at));
    return true;
}
} // namespace Tonvia::Test
