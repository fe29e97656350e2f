#include "Plugin/QueuedWindowEvents.h"

#include "Support/MessagePump.h"

// Before the X window system's declarations: their None and Bool macros break Google Test's.
#include <gtest/gtest.h>

// The X window system's own declarations, as JUCE's modules that reach the display include them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct PressCount : juce::Component
{
    int presses = 0;
    bool painted = false;

    void paint (juce::Graphics&) override { painted = true; }
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
};

// Another client delivers a press to the window, as the server does for the pointer; a round trip
// on the window's own connection then reads the press into Xlib's queue, where the connection's
// socket no longer tells of it. This is what the plug-in's editor met in a host's hands.
TEST (QueuedWindowEventsTest, APressWaitingInXlibsQueueReachesItsComponent)
{
    PressCount pad;
    pad.setBounds (100, 100, 200, 200);
    pad.addToDesktop (0);
    pad.setVisible (true);
    ASSERT_NE (pad.getPeer(), nullptr);
    // What the new window brings (its mapping, its exposure) is dispatched first.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return pad.painted; }));

    auto* x11 = juce::X11Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* other = x11->xOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);

    const auto window = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (pad.getPeer()->getNativeHandle()));
    XEvent press {};
    press.xbutton.type = ButtonPress;
    press.xbutton.window = window;
    press.xbutton.root = DefaultRootWindow (other);
    press.xbutton.x = press.xbutton.y = 20;
    press.xbutton.x_root = press.xbutton.y_root = 120;
    press.xbutton.button = Button1;
    press.xbutton.same_screen = True;
    x11->xSendEvent (other, window, False, ButtonPressMask, &press);
    x11->xSync (other, False);
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        x11->xSync (display, False);
    }

    const Tonvia::Plugin::QueuedWindowEvents queuedEvents;
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return pad.presses == 1; }, 2000));
    x11->xCloseDisplay (other);
}
} // namespace
