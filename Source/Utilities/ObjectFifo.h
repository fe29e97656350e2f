#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** A single-producer, single-consumer queue of whole objects, from a worker thread (the audio
    thread or an analysis thread) to the message thread, without locks.

    Every slot is allocated and default-constructed up front and afterwards only assigned to, so
    a write allocates nothing unless copying a `T` does (a `juce::MidiMessage` whose data outgrows
    its inline bytes allocates; real-time producers queue small messages only). At most
    capacity − 1 items wait at once; what does not fit is dropped. A real-time producer of MIDI
    queues `toRealtimeCopy` of each message. Consumers ask `getNumReady()`
    once and read exactly that many, so items arriving meanwhile wait for the next drain. */
template <class T>
class ObjectFifo : public juce::AbstractFifo
{
public:
    /** Allocates `capacity` default-constructed slots. */
    explicit ObjectFifo (int capacity) : juce::AbstractFifo (capacity) { slots.resize (capacity); }

    /** Destroys every slot, releasing what the slots still hold. */
    ~ObjectFifo() = default;

    /** Producer: copies up to `numItems` items, as many as there is free space for. */
    void addToFIFO (const T* items, int numItems)
    {
        const auto scope = write (numItems);

        for (int i = 0; i < scope.blockSize1; ++i)
            slots.getReference (scope.startIndex1 + i) = items[i];

        for (int j = 0; j < scope.blockSize2; ++j)
            slots.getReference (scope.startIndex2 + j) = items[scope.blockSize1 + j];
    }

    /** Consumer: copies up to `numItems` ready items, oldest first, into `destination`; the
        elements past the ready count are left alone. */
    void readFromFIFO (T* destination, int numItems)
    {
        const auto scope = read (numItems);

        for (int i = 0; i < scope.blockSize1; ++i)
            destination[i] = slots.getReference (scope.startIndex1 + i);

        for (int j = 0; j < scope.blockSize2; ++j)
            destination[scope.blockSize1 + j] = slots.getReference (scope.startIndex2 + j);
    }

private:
    juce::Array<T> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectFifo)
};

/** What an audio-thread producer may queue of a MIDI message: the message itself when copying
    it allocates nothing, otherwise (a long system-exclusive message) a default message. */
inline juce::MidiMessage toRealtimeCopy (const juce::MidiMessage& message) noexcept
{
    // The framework keeps messages of up to a pointer's size inside the message itself.
    return message.getRawDataSize() <= static_cast<int> (sizeof (void*)) ? message : juce::MidiMessage();
}
