/*
 * Moves recorded MIDI from the audio thread to the message thread through a ring of bytes.
 * `process` writes a header with time and size, then the event's bytes; `collectRecordedEvents`
 * reads them back in the same order and appends them to the open sequence until it meets an end
 * marker, at which `finalizeMidiSequence` publishes it. Stopping takes two steps: the setter
 * clears the recording flag and raises a request, and a following block queues the marker behind
 * the events already there.
 */
#include "Playback/MidiSequenceRecorder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Tonvia
{
namespace
{
constexpr int collectIntervalMs = 50;

// The queue's second region, when there is one, starts at 0: a record runs on modulo the size.
void copyToRing (std::vector<std::byte>& ring, int& index, const void* source, int size) noexcept
{
    if (size == 0)
        return;

    const auto capacity = static_cast<int> (ring.size());
    // With a capacity of 262144, an index of 262140 and 16 bytes, 4 bytes go to the end and 12 to
    // the start, and the index moves on to 12.
    const auto first = std::min (size, capacity - index);
    std::memcpy (ring.data() + index, source, static_cast<size_t> (first));
    std::memcpy (ring.data(), static_cast<const std::byte*> (source) + first, static_cast<size_t> (size - first));
    index = (index + size) % capacity;
}

void copyFromRing (const std::vector<std::byte>& ring, int index, void* destination, int size) noexcept
{
    if (size == 0)
        return;

    const auto capacity = static_cast<int> (ring.size());
    const auto first = std::min (size, capacity - index);
    std::memcpy (destination, ring.data() + index, static_cast<size_t> (first));
    std::memcpy (static_cast<std::byte*> (destination) + first, ring.data(), static_cast<size_t> (size - first));
}

// A tempo or rate change starts a new count of samples.
bool isSameTimeBase (const Playback::TimeInfo& a, const Playback::TimeInfo& b) noexcept
{
    return a.sampleRate == b.sampleRate && a.bpm == b.bpm && a.ticksPerQuarterNote == b.ticksPerQuarterNote;
}

double ticksOf (const Playback::TimeInfo& timeBase, std::int64_t numSamples) noexcept
{
    return timeBase.getTicksForSamples (numSamples).value_or (0.0);
}
} // namespace

// The storage has the size given to `queue`, whose indices are used directly as offsets into it.
MidiSequenceRecorder::MidiSequenceRecorder()
    : queueStorage (static_cast<size_t> (queueBytes)), openRecording (std::make_unique<juce::MidiMessageSequence>())
{
    startTimer (collectIntervalMs);
}

MidiSequenceRecorder::~MidiSequenceRecorder() = default;

void MidiSequenceRecorder::setRecordingState (bool on)
{
    // Recording ends here, so a start that follows before the next block is not undone there;
    // the audio thread only closes the recording with its marker. A stop while idle closes
    // nothing, so it cannot replace the finished recording with an empty one.
    if (on)
        recording = true;
    else if (recording.exchange (false))
        stopRequested = true;
}

void MidiSequenceRecorder::deleteRecording()
{
    // Declared before the lock, so it is destroyed after it: the reference is dropped with the
    // lock already released.
    std::shared_ptr<juce::MidiMessageSequence> released;
    const juce::SpinLock::ScopedLockType hold (finishedLock);
    std::swap (released, finishedRecording);
}

bool MidiSequenceRecorder::process (juce::MidiBuffer& midi, int numSamples)
{
    if (numSamples <= 0)
        return false;

    if (stopRequested)
    {
        // Without room for the marker the stop waits for a later block.
        if (pushRecord ({ 0.0, endMarker }, nullptr, 0))
        {
            stopRequested = false;
            recordingHasEvents = false;
        }

        return false;
    }

    if (! recording)
        return false;

    if (! timeInfo.getTicksForSamples (numSamples).has_value())
        return false;

    if (! isSameTimeBase (timeInfo, countedTimeBase))
    {
        // The ticks so far are settled at the old rate before the new one is taken over;
        // converting the whole sample count at the new tempo would misplace every later event.
        ticksAtTimeBaseChange += ticksOf (countedTimeBase, samplesSinceTimeBaseChange);
        samplesSinceTimeBaseChange = 0;
        countedTimeBase = timeInfo;
    }

    for (const auto event : midi)
    {
        // Silence before the first event is not recorded.
        if (! recordingHasEvents)
        {
            // The first event keeps its offset within the block: at sample 100 it is stamped with
            // the ticks of 100 samples, however long the silence before that block.
            ticksAtTimeBaseChange = 0.0;
            samplesSinceTimeBaseChange = 0;
        }

        const Record record { ticksAtTimeBaseChange + ticksOf (countedTimeBase, samplesSinceTimeBaseChange + event.samplePosition),
                              event.numBytes };

        // An event must leave room for one more header, so that a stop can still queue its marker
        // when events have filled the queue.
        if (pushRecord (record, event.data, static_cast<int> (sizeof (Record))))
            recordingHasEvents = true;
        else
            eventsDropped = true;
    }

    samplesSinceTimeBaseChange += numSamples;
    return true;
}

bool MidiSequenceRecorder::pushRecord (const Record& record, const juce::uint8* data, int spaceToKeep) noexcept
{
    const auto dataSize = std::max (record.size, 0);
    const auto size = static_cast<int> (sizeof (Record)) + dataSize;

    if (queue.getFreeSpace() < size + spaceToKeep)
        return false;

    // The write is committed when this object goes out of scope, after both copies, so the reader
    // cannot see a header ahead of its bytes.
    const auto write = queue.write (size);
    auto index = write.startIndex1;
    copyToRing (queueStorage, index, &record, static_cast<int> (sizeof (Record)));
    copyToRing (queueStorage, index, data, dataSize);
    return true;
}

void MidiSequenceRecorder::readFromQueue (void* destination, int size) noexcept
{
    const auto read = queue.read (size);
    copyFromRing (queueStorage, read.startIndex1, destination, size);
}

void MidiSequenceRecorder::collectRecordedEvents()
{
    if (eventsDropped.exchange (false) && ! std::exchange (dropLogged, true))
        juce::Logger::writeToLog ("MidiSequenceRecorder::Events Dropped: the recording queue was full");

    // A record is committed whole, so its bytes are there once its header is.
    while (queue.getNumReady() >= static_cast<int> (sizeof (Record)))
    {
        Record record {};
        readFromQueue (&record, static_cast<int> (sizeof (Record)));

        if (record.size == endMarker)
        {
            finalizeMidiSequence();
            continue;
        }

        eventBytes.resize (static_cast<size_t> (record.size));
        readFromQueue (eventBytes.data(), record.size);
        openRecording->addEvent (juce::MidiMessage (eventBytes.data(), record.size, record.ticks));
    }
}

void MidiSequenceRecorder::finalizeMidiSequence()
{
    if (openRecording != nullptr)
    {
        openRecording->updateMatchedPairs();
        // After the swap this pointer holds the previous recording and outlives the inner scope,
        // so that reference is dropped without the lock.
        std::shared_ptr<juce::MidiMessageSequence> finished (std::move (openRecording));

        {
            const juce::SpinLock::ScopedLockType hold (finishedLock);
            std::swap (finished, finishedRecording);
        }
    }

    openRecording = std::make_unique<juce::MidiMessageSequence>();
}

std::shared_ptr<juce::MidiMessageSequence> MidiSequenceRecorder::getMidiSequence()
{
    // Collecting first lets a stop that has reached the queue take effect without waiting for the
    // timer.
    collectRecordedEvents();

    const juce::SpinLock::ScopedLockType hold (finishedLock);
    return finishedRecording != nullptr && finishedRecording->getNumEvents() > 0 ? finishedRecording : nullptr;
}
} // namespace Tonvia
