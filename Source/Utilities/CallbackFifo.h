#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>
#include <vector>

namespace Tonvia::Utilities
{
/** A fixed-capacity queue of control operations that other threads push and the audio thread
    runs at the start of its next block. At most capacity − 1 operations wait at once; a push
    into a full queue is dropped.

    Callables stay in their slot after they ran and are destroyed when a later push reuses the
    slot, so whatever they capture dies on a pushing thread, never on the audio thread. */
class CallbackFifo
{
public:
    /** Creates the bookkeeping and `capacity` empty slots, never resized afterwards. */
    explicit CallbackFifo (int capacity);

    /** Destroys every slot, including callables that never ran. */
    ~CallbackFifo();

    /** Queues the callable, or destroys it when the queue is full. Pushes from several
        non-real-time threads are serialised by a short lock; the audio thread never pushes. */
    void push (std::function<void()> callable);

    /** The oldest pending callable, or an empty function when nothing is pending. Returns a
        copy, which may allocate: the audio thread drains with `drain` instead. */
    std::function<void()> pop();

    /** Audio thread: runs every pending callable in its slot, oldest first, including those
        pushed while it runs. Nothing is copied or destroyed here. */
    void drain();

    /** The number of callables waiting. */
    int getNumReady() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo;
    std::vector<std::function<void()>> slots;
    std::mutex pushLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallbackFifo)
};
} // namespace Tonvia::Utilities
