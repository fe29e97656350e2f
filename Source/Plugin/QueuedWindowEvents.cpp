#include "Plugin/QueuedWindowEvents.h"

// The X window system's own declarations, as JUCE's modules that reach the display include them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace Tonvia::Plugin
{
namespace
{
// A look at the queue takes no round trip; a press waits at most this long.
constexpr int checkMilliseconds = 10;
} // namespace

QueuedWindowEvents::QueuedWindowEvents()
{
#if JUCE_LINUX || JUCE_BSD
    startTimer (checkMilliseconds);
#endif
}

void QueuedWindowEvents::timerCallback()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        if (x11->xEventsQueued (display, QueuedAlready) == 0)
            return;
    }

    // The callback JUCE runs when the socket is readable drains Xlib's queue as well.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x11->xConnectionNumber (display));
#endif
}
} // namespace Tonvia::Plugin
