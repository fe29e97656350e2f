#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Tonvia::Test
{
/** Runs the message loop in short slices until the condition holds or the time is up; returns the
    condition. Message thread only. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}
} // namespace Tonvia::Test
