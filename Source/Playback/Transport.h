#pragma once

#include "Sequencer/ISubject.h"
#include "Sequencer/Serializable.h"
#include "Utilities/CallbackFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace Tonvia::Playback
{
/** The playback clock of one plug-in instance. Once per audio block it takes the host's position
    and turns it into the adjusted position the engines play from; while the host is not playing
    it runs its own clock, which the editor starts, stops and relocates. It owns the loop, the
    tempo and the time signature. Positions are in quarter notes.

    Control operations that must take effect between blocks and in order are queued to the audio
    thread. The audio thread never posts messages: it raises flags, which a message-thread timer
    turns into observer calls carrying the values of that moment. */
class Transport : public Sequencer::ISubject,
                  public Sequencer::Serializable,
                  private juce::Timer
{
public:
    /** A loop region in quarter notes; always 0 ≤ start ≤ end. */
    struct LoopPoints
    {
        /** Clamps the start to at least 0 and the end to at least the start (NaN counts as 0). */
        LoopPoints (float loopStart, float loopEnd) noexcept;

        bool operator== (const LoopPoints&) const = default;

        float start;
        float end;
    };

    /** Hears of the transport's changes, on the message thread. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** The internal clock or the host started or stopped. */
        virtual void runningStateChanged (bool /*running*/) {}

        /** The host's (or the standalone) time signature changed. */
        virtual void timeSignatureChanged (juce::AudioPlayHead::TimeSignature) {}

        /** The tempo changed. */
        virtual void bpmChanged (double /*bpm*/) {}

        /** The recording flag changed. */
        virtual void recordingStateChanged (bool /*recording*/) {}

        /** `setLoopPoint` ran. */
        virtual void loopPointsChanged (LoopPoints) {}

        /** `setIsLooping` ran. */
        virtual void loopStateChanged (bool /*looping*/) {}
    };

    /** In a standalone application there is no host tempo or time signature, and `setBpm` and
        `setTimeSignature` act. Construct on the message thread. */
    explicit Transport (bool isStandalone);
    /** Notifications still pending are never sent. */
    ~Transport() override;

    //==============================================================================
    /** Audio thread, once per block: takes the host's position (or reuses the last one when
        none is given), follows a playing host or steps the internal clock by the previous
        block's samples. Does nothing before `init`. */
    void setPlayheadInfo (juce::Optional<juce::AudioPlayHead::PositionInfo> position, int numSamples, bool notify);

    /** Audio thread: applies the locate of a stopped host seen in the previous block, then runs
        every queued control operation, oldest first. */
    void processUpdateQueue();

    /** Audio thread: the position of the current block for the engines. */
    juce::AudioPlayHead::PositionInfo getAdjustedPlayhead() const;

    /** Stores the sample rate of the host's preparation. */
    void init (double newSampleRate);

    //==============================================================================
    /** Queues the start of the internal clock; ignored while it or the host runs. */
    void start();

    /** Stops the internal clock: queued on the message thread, at once on any other. */
    void stop();

    /** Queues a jump of the internal clock to 0. */
    void rewindToStart();

    /** Queues a jump to the position (at least 0); ignored while the host plays, and for a
        position that is not a finite number. */
    void setTransportPosition (double ppq);

    /** Standalone only: queues the tempo. */
    void setBpm (float bpm);

    /** Standalone only: stores the time signature (each number at least 1) and, when asked,
        tells the observers. */
    void setTimeSignature (int numerator, int denominator, bool notify);

    /** Switches loop playback; the observers always hear of it. */
    void setIsLooping (bool shouldLoop);

    /** Stores the loop points, clamped; the observers always hear of it. */
    void setLoopPoint (float start, float end);

    //==============================================================================
    /** The internal clock runs or the host plays. */
    bool isRunning() const noexcept;

    /** Always false: nothing in the system records through the transport. */
    bool isRecording() const noexcept { return recording.load(); }

    /** Loop playback is on. */
    bool isLooping() const noexcept { return looping.load(); }

    /** The loop region in quarter notes (0 to 16 until set). */
    LoopPoints getLoopPointsPPQ() const noexcept { return loopPoints.load(); }

    /** Quarter notes per minute; 0 until the host or `setBpm` supplies one. */
    double getBpm() const noexcept { return tempo.load(); }

    /** The host's time signature, or the standalone one; 4/4 until either is known. */
    juce::AudioPlayHead::TimeSignature getTimeSignature() const noexcept { return timeSignature.load(); }

    /** The playhead estimated for the present moment, for drawing; not folded into the loop. */
    double getPpqForCurrentTime() const;

    //==============================================================================
    /** The loop settings as "loop_start", "loop_end" and "is_looping". */
    Sequencer::SerializedData serialize() const override;

    /** Reads the loop settings (defaults 0 to 16, off) through `setLoopPoint` and `setIsLooping`. */
    void deserialize (const Sequencer::SerializedData& data) override;

    /** Message thread: tells the observers of every change raised since the last call (the
        timer calls it). */
    void dispatchPendingNotifications();

private:
    enum Notification : std::uint32_t
    {
        runningNotification = 1 << 0,
        timeSignatureNotification = 1 << 1,
        bpmNotification = 1 << 2,
        recordingNotification = 1 << 3,
        loopPointsNotification = 1 << 4,
        loopStateNotification = 1 << 5
    };

    void timerCallback() override { dispatchPendingNotifications(); }

    void raise (Notification notification) noexcept;
    bool isPrepared() const noexcept;
    void followHostTempoAndTimeSignature (bool notify);
    void followPlayingHost();
    void followStoppedHost();
    void calcAdjustedPlayhead();
    void jumpTo (double ppq) noexcept;

    const bool standalone;
    std::atomic<double> sampleRate;

    // Audio thread only.
    juce::AudioPlayHead::PositionInfo hostPosition;
    juce::AudioPlayHead::PositionInfo adjustedPosition;
    bool lastReportedRunning = false;
    bool lastReportedRecording = false;
    bool positionJumped = false;
    double lastHostPpq = 0.0;
    std::optional<double> pendingLocate;

    std::atomic<bool> hostPlaying { false };
    std::atomic<bool> running { false };
    std::atomic<bool> looping { false };
    std::atomic<bool> recording { false };
    std::atomic<LoopPoints> loopPoints;
    std::atomic<double> currentPpq { 0.0 };
    std::atomic<double> tempo { 0.0 };
    std::atomic<juce::AudioPlayHead::TimeSignature> timeSignature;
    std::atomic<std::chrono::steady_clock::time_point> lastBlockTime {};
    std::atomic<std::int32_t> samplesOfLastBlock { 0 };
    std::atomic<std::uint32_t> pendingNotifications { 0 };

    Utilities::CallbackFifo updateQueue;

    static_assert (std::atomic<LoopPoints>::is_always_lock_free);
    static_assert (std::atomic<juce::AudioPlayHead::TimeSignature>::is_always_lock_free);
    static_assert (std::atomic<std::chrono::steady_clock::time_point>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Transport)
};
} // namespace Tonvia::Playback
