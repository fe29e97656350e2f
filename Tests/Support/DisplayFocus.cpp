// The framework's display classes, to send the window a message of the test's own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "Support/DisplayFocus.h"

#include "Support/MessagePump.h"

namespace Tonvia::Test
{
namespace
{
// The grant may already sit in the display library's queue, read there by an earlier round trip,
// where the message loop does not look until more traffic arrives. A message the window ignores,
// sent at once, is such traffic.
void wakeMessageLoop (juce::ComponentPeer& peer)
{
#if JUCE_LINUX
    auto& x11 = *juce::X11Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    static const auto wake = x11.xInternAtom (display, "TONVIA_TEST_WAKE", False);

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = reinterpret_cast<::Window> (peer.getNativeHandle());
    event.xclient.message_type = wake;
    event.xclient.format = 32;
    x11.xSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    x11.xFlush (display);
#else
    juce::ignoreUnused (peer);
#endif
}
} // namespace

bool takeDisplayFocus (juce::Component& window)
{
    auto& peer = *window.getPeer();
    peer.grabFocus();
    return pumpMessagesUntil ([&window, &peer]
                              {
                                  if (window.hasKeyboardFocus (true))
                                      return true;
                                  wakeMessageLoop (peer);
                                  return false;
                              });
}
} // namespace Tonvia::Test
