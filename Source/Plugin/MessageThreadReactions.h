#pragma once

#include "Utilities/RelaxedAtomicFloat.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Tonvia::Plugin
{
/** Carries parameter reactions from the audio thread to the message thread. The audio side
    stores the latest value and raises a flag; a message-thread timer runs the reaction with the
    latest value. Posting a message instead would lock and allocate on the audio thread.

    The reactions run only while this object lives, so a change raised just before its owner is
    destroyed does nothing. */
class MessageThreadReactions : private juce::Timer
{
public:
    /** Starts the timer. */
    MessageThreadReactions();
    ~MessageThreadReactions() override;

    /** Message thread, before any audio block: a change callback for the audio thread that hands
        its value to `reaction`. Several changes between two timer ticks run it once, with the
        last value. */
    std::function<void (float)> onMessageThread (std::function<void (float)> reaction);

    /** Message thread: runs every reaction raised since the last call, unless they are held;
        the timer calls it. */
    void runPendingReactions();

    /** Any thread: holds the reactions back until release() has been called as often. A state
        restore posted to the message thread holds them, so that what the blocks raise meanwhile
        applies to the restored model, not to the one it replaces. */
    void hold() noexcept;

    /** Any thread: ends one hold(). */
    void release() noexcept;

private:
    struct Slot
    {
        std::function<void (float)> reaction;
        Utilities::RelaxedAtomicFloat value;
        std::atomic<bool> raised { false };
    };

    void timerCallback() override { runPendingReactions(); }

    std::vector<std::unique_ptr<Slot>> slots;
    std::atomic<bool> anyRaised { false };
    std::atomic<int> holds { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadReactions)
};
} // namespace Tonvia::Plugin
