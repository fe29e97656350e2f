#pragma once

#include <juce_events/juce_events.h>

namespace Tonvia::Plugin
{
/** Dispatches window events left waiting in the X connection's queue. JUCE reads the connection
    only when its socket turns readable, but any Xlib call that waits for a reply (a window
    property, a sync) first reads every event before the reply into Xlib's queue; the socket then
    stays quiet and those events wait for more traffic. In a host that drives the event loop, a
    press with the pointer held still waited until the pointer moved.

    Does nothing where there is no X display. Message thread only. */
class QueuedWindowEvents : private juce::Timer
{
public:
    /** Starts checking the queue. */
    QueuedWindowEvents();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (QueuedWindowEvents)
};
} // namespace Tonvia::Plugin
