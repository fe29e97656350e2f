#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Test
{
/** Gives a window just put on the display the keyboard focus, as a user's first click there would,
    and turns the message loop until the window's component or one of its children holds it. The
    display grants a window's first focus some time later, and the window then hands it to its
    component: a button held meanwhile would lose its focus and with it the press, because a button
    looks where the display's own pointer rests. Returns whether the grant arrived in time. The
    window's component must take the focus. Message thread only. */
bool takeDisplayFocus (juce::Component& window);
} // namespace Tonvia::Test
