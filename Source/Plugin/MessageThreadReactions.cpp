/*
 * Hands values from the audio thread to reactions on the message thread through one slot per
 * callback. The callback fills its slot and raises two flags, and the timer visits the slots only
 * when the shared flag is up.
 */
#include "Plugin/MessageThreadReactions.h"

namespace Tonvia::Plugin
{
namespace
{
constexpr int intervalMs = 20;
}

MessageThreadReactions::MessageThreadReactions()
{
    startTimer (intervalMs);
}

MessageThreadReactions::~MessageThreadReactions()
{
    stopTimer();
}

std::function<void (float)> MessageThreadReactions::onMessageThread (std::function<void (float)> reaction)
{
    // Each slot has its own allocation, since the callback keeps a reference that must survive
    // growth of the vector.
    auto& slot = *slots.emplace_back (std::make_unique<Slot>());
    slot.reaction = std::move (reaction);

    return [&slot, &anyRaised = anyRaised] (float value)
    {
        // The value before the flag: the timer that sees the flag reads this value or a later one.
        slot.value = value;
        slot.raised.store (true, std::memory_order_release);
        anyRaised.store (true, std::memory_order_release);
    };
}

void MessageThreadReactions::runPendingReactions()
{
    // The holds are tested first, so a held tick leaves the flag raised for a later one.
    if (holds.load (std::memory_order_acquire) > 0 || ! anyRaised.exchange (false, std::memory_order_acquire))
        return;

    for (const auto& slot : slots)
        if (slot->raised.exchange (false, std::memory_order_acquire))
            slot->reaction (slot->value);
}

void MessageThreadReactions::hold() noexcept
{
    holds.fetch_add (1, std::memory_order_acq_rel);
}

void MessageThreadReactions::release() noexcept
{
    holds.fetch_sub (1, std::memory_order_acq_rel);
}
} // namespace Tonvia::Plugin
