#pragma once

#include "Support/ProcessorFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace Tonvia::Test
{
/** The mouse as a window's peer hears it: each event goes to the peer at a point of some
    component inside the window, so hit-testing, listeners and drag-and-drop run as for a user.
    The window must be on the desktop. Message thread only. */
class WindowMouse
{
public:
    explicit WindowMouse (juce::Component& windowToUse) : window (windowToUse) {}

    /** One event at a point of the target with these buttons held (none: a move or a release). */
    void send (juce::Component& target, juce::Point<float> at, juce::ModifierKeys buttons)
    {
        auto* peer = window.getPeer();
        jassert (peer != nullptr);
        // As the display's event handler does before it dispatches: painting and drags ask it.
        juce::ModifierKeys::currentModifiers = buttons;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, window.getLocalPoint (&target, at), buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::getMillisecondCounter());
    }

    /** Pressed at the first point, moved through all of them with the button held, and, unless
        asked not to, released at the last; messages posted on the way are delivered after each step. */
    void drag (juce::Component& target, std::initializer_list<juce::Point<float>> path,
               juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier, bool releaseAtEnd = true)
    {
        send (target, *path.begin(), {});
        send (target, *path.begin(), button);

        for (const auto& at : path)
        {
            send (target, at, button);
            drainPostedMessages();
        }

        if (releaseAtEnd)
            release (target, *std::prev (path.end()));

        drainPostedMessages();
    }

    /** A left click: press and release at one point. */
    void click (juce::Component& target, juce::Point<float> at) { drag (target, { at }); }

    /** The held button let go at the point. */
    void release (juce::Component& target, juce::Point<float> at) { send (target, at, {}); }

    /** One turn of the wheel at a point of the target, by the vertical amount (negative: towards
        the user, scrolling down); messages posted on the way are delivered after it. */
    void wheel (juce::Component& target, juce::Point<float> at, float deltaY)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, window.getLocalPoint (&target, at),
                                            juce::Time::getMillisecondCounter(), details);
        drainPostedMessages();
    }

private:
    juce::Component& window;
};
} // namespace Tonvia::Test
