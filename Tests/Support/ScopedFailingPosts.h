#pragma once

#include "Support/ProcessorFixture.h"

#include <juce_events/juce_events.h>

namespace Tonvia::Test
{
/** While it lives, nothing can be posted to the message thread, as in a host whose message loop
    is gone or quitting; afterwards a fresh message manager serves this thread. What was posted
    before runs first, so that no asynchronous update is lost with the old queue. Message thread only. */
class ScopedFailingPosts
{
public:
    /** Why posting fails. */
    enum class Cause
    {
        noMessageManager,
        quitting
    };

    /** Drains the queue, then makes posting fail for the given cause. */
    explicit ScopedFailingPosts (Cause cause)
    {
        drainPostedMessages();

        if (cause == Cause::quitting)
            juce::MessageManager::getInstance()->stopDispatchLoop();
        else
            juce::MessageManager::deleteInstance();
    }

    /** Replaces the message manager with a fresh one on this thread. */
    ~ScopedFailingPosts()
    {
        juce::MessageManager::deleteInstance();
        juce::MessageManager::getInstance();
    }

    JUCE_DECLARE_NON_COPYABLE (ScopedFailingPosts)
};
} // namespace Tonvia::Test
