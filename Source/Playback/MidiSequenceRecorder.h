#pragma once

#include "Playback/TimeInfo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tonvia
{
/** Records the MIDI of audio blocks into a sequence time-stamped in ticks while recording is on,
    and hands each finished recording to the message thread.

    The audio thread only copies each event's time and bytes into a preallocated lock-free queue,
    followed by an end marker when recording stops. The message thread (a timer, and every
    `getMidiSequence`) builds the sequence from the queue and publishes it at the marker, so
    nothing is allocated or freed on the audio thread. A full queue drops events (logged once). */
class MidiSequenceRecorder : private juce::Timer
{
public:
    /** Idle, with an empty open recording and no finished one. Construct on the message thread. */
    MidiSequenceRecorder();
    ~MidiSequenceRecorder() override;

    /** On: recording starts at once. Off: recording stops at once, and at its next block the
        audio thread closes the recording, which becomes the finished one; off while idle does
        nothing. */
    void setRecordingState (bool on);

    /** Message thread: forgets the finished recording (a pointer handed out stays valid). */
    void deleteRecording();

    /** Audio thread: records the block's events while recording is on, or carries out a
        requested stop. True when the block was recorded. */
    bool process (juce::MidiBuffer& midi, int numSamples);

    /** Message thread: the open recording, its note pairs matched, becomes the finished one;
        a new empty open recording takes its place. */
    void finalizeMidiSequence();

    /** Message thread: the finished recording, or an empty pointer when there is none or it has
        no events. Takes in what the audio thread queued first. */
    std::shared_ptr<juce::MidiMessageSequence> getMidiSequence();

    /** The time base of the recorded ticks: the owner sets the prepared sample rate, and in
        every block the tempo. */
    Playback::TimeInfo timeInfo;

private:
    // A queued event; a negative size marks the end of a recording.
    struct Record
    {
        double ticks;
        int size;
    };

    static constexpr int endMarker = -1;
    static constexpr int queueBytes = 1 << 18;

    void timerCallback() override { collectRecordedEvents(); }

    bool pushRecord (const Record& record, const juce::uint8* data, int spaceToKeep) noexcept;
    void readFromQueue (void* destination, int size) noexcept;
    void collectRecordedEvents();

    std::atomic<bool> recording { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> eventsDropped { false };

    // Audio thread only. Times count whole samples since the time base last changed, so a long
    // recording gathers no rounding error block by block.
    double ticksAtTimeBaseChange = 0.0;
    std::int64_t samplesSinceTimeBaseChange = 0;
    Playback::TimeInfo countedTimeBase;
    bool recordingHasEvents = false;

    juce::AbstractFifo queue { queueBytes };
    std::vector<std::byte> queueStorage;

    // Message thread only.
    std::unique_ptr<juce::MidiMessageSequence> openRecording;
    std::vector<juce::uint8> eventBytes;
    bool dropLogged = false;

    std::shared_ptr<juce::MidiMessageSequence> finishedRecording;
    juce::SpinLock finishedLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSequenceRecorder)
};
} // namespace Tonvia
