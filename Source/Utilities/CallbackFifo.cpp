#include "Utilities/CallbackFifo.h"

namespace Tonvia::Utilities
{
CallbackFifo::CallbackFifo (int capacity) : fifo (capacity), slots (static_cast<size_t> (capacity)) {}

CallbackFifo::~CallbackFifo() = default;

void CallbackFifo::push (std::function<void()> callable)
{
    const std::scoped_lock lock (pushLock);
    const auto write = fifo.write (1);

    if (write.blockSize1 == 1)
        slots[static_cast<size_t> (write.startIndex1)] = std::move (callable);
}

std::function<void()> CallbackFifo::pop()
{
    const auto read = fifo.read (1);
    return read.blockSize1 == 1 ? slots[static_cast<size_t> (read.startIndex1)] : std::function<void()> {};
}

void CallbackFifo::drain()
{
    while (const auto ready = fifo.getNumReady())
    {
        // The slots stay ours until the read commits at the end of this scope; callables pushed
        // meanwhile run in the next round.
        const auto read = fifo.read (ready);
        read.forEach ([this] (int index) { slots[static_cast<size_t> (index)](); });
    }
}
} // namespace Tonvia::Utilities
