#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <utility>

/** Hands the latest value of a small state between the audio thread and another thread: the
    writer fills one copy and publishes it by swapping two pointers under a spin lock, so a
    reader always sees a value that was written completely.

    `ReaderIsRealtime` names the side on the audio thread. That side tries the lock once and
    never waits: a busy real-time reader gets nothing (and keeps what it read last), a busy
    real-time writer drops its value (the next write publishes a newer one). The other side
    spins for as long as one copy of `T` takes. */
template <class T, bool ReaderIsRealtime>
class DoubleBuffer
{
public:
    /** Allocates both copies, value-initialised. */
    DoubleBuffer() : writeCopy (std::make_unique<T>()), readCopy (std::make_unique<T>()) {}

    /** Frees the read copy, then the write copy. */
    ~DoubleBuffer()
    {
        readCopy.reset();
        writeCopy.reset();
    }

    /** Publishes a copy of `value`. A real-time writer drops it when the lock is busy. */
    void write (const T& value)
    {
        if constexpr (ReaderIsRealtime)
            lock.enter();
        else if (! lock.tryEnter())
            return;

        *writeCopy = value;
        std::swap (writeCopy, readCopy);
        lock.exit();
    }

    /** A copy of the latest value; a real-time reader gets nothing when the lock is busy.
        Copy-constructs a `T`: on the audio thread prefer `read (T&)`, which reuses storage. */
    std::optional<T> read() const
    {
        if (! enterForRead())
            return std::nullopt;

        std::optional<T> value { *readCopy };
        lock.exit();
        return value;
    }

    /** Copy-assigns the latest value into `into`, reusing its storage, and returns true; a
        real-time reader returns false and leaves `into` alone when the lock is busy. */
    bool read (T& into) const
    {
        if (! enterForRead())
            return false;

        into = *readCopy;
        lock.exit();
        return true;
    }

private:
    bool enterForRead() const noexcept
    {
        if constexpr (ReaderIsRealtime)
        {
            return lock.tryEnter();
        }
        else
        {
            lock.enter();
            return true;
        }
    }

    juce::SpinLock lock;
    std::unique_ptr<T> writeCopy;
    std::unique_ptr<T> readCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleBuffer)
};
