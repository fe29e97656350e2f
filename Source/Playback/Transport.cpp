/*
 * Keeps the playback position in quarter notes, taking it from the host while that plays and
 * otherwise advancing its own clock by the length of the previous block. setPlayheadInfo does this
 * once per call and leaves the result in adjustedPosition. Start, rewind, locate and tempo
 * requests wait in a queue until processUpdateQueue runs them, while loop and time signature
 * settings are stored at once. Changes only set bits in pendingNotifications, which
 * dispatchPendingNotifications later turns into observer calls.
 */
#include "Playback/Transport.h"

#include "Sequencer/SerializedData.h"
#include "Utilities/ApproximatelyEqual.h"
#include "Utilities/Constants.h"

#include <cmath>

namespace Tonvia::Playback
{
namespace
{
using PositionInfo = juce::AudioPlayHead::PositionInfo;

constexpr int updateQueueCapacity = 1024;
constexpr int notificationIntervalMs = 25;

const Transport::LoopPoints defaultLoopPoints { 0.0f, 16.0f };
const juce::AudioPlayHead::TimeSignature commonTime { 4, 4 };

// A tempo the clock can run at; at any other the time in samples and seconds is not finite.
bool isUsableTempo (double bpm) noexcept
{
    return bpm > 0.0 && std::isfinite (bpm);
}

// A host value that is not finite counts as absent.
PositionInfo withoutNonFiniteTiming (PositionInfo position)
{
    if (const auto bpm = position.getBpm(); bpm.hasValue() && ! std::isfinite (*bpm))
        position.setBpm ({});

    if (const auto ppq = position.getPpqPosition(); ppq.hasValue() && ! std::isfinite (*ppq))
        position.setPpqPosition ({});

    return position;
}

// Until a host reports a position, setPlayheadInfo works from this one, which is stopped at
// quarter 0.
PositionInfo makeInitialPosition()
{
    PositionInfo position;
    position.setTimeSignature (commonTime);
    position.setBpm (Constants::DEFAULT_BPM);
    position.setPpqPosition (0.0);
    position.setPpqPositionOfLastBarStart (0.0);
    position.setTimeInSamples (0);
    position.setTimeInSeconds (0.0);
    position.setBarCount (1);
    return position;
}
} // namespace

// The end is bounded by the start already clamped, so start must be initialised first. The pair
// (4, 2) becomes 4 to 4, an empty loop that followPlayingHost does not wrap into.
Transport::LoopPoints::LoopPoints (float loopStart, float loopEnd) noexcept
    : start (std::max (0.0f, loopStart)), end (std::max (start, loopEnd)) // a NaN gives way to the bound
{
}

Transport::Transport (bool isStandalone)
    : standalone (isStandalone),
      sampleRate (Constants::UNPREPARED_SAMPLE_RATE),
      hostPosition (makeInitialPosition()),
      adjustedPosition (hostPosition),
      loopPoints (defaultLoopPoints),
      timeSignature (commonTime),
      updateQueue (updateQueueCapacity)
{
    startTimer (notificationIntervalMs);
}

Transport::~Transport() = default;

//==============================================================================
void Transport::setPlayheadInfo (juce::Optional<PositionInfo> position, int numSamples, bool notify)
{
    // Until init supplies a real rate there is nothing to convert samples with, so the clock and
    // the reported states stay untouched.
    if (! isPrepared())
        return;

    if (position.hasValue())
    {
        hostPosition = withoutNonFiniteTiming (*position);

        // Standalone, the tempo and time signature belong to setBpm and setTimeSignature;
        // otherwise those two ignore their callers and the host decides.
        if (! standalone)
            followHostTempoAndTimeSignature (notify);
    }

    if (hostPosition.getIsPlaying())
    {
        followPlayingHost();
    }
    else
    {
        followStoppedHost();
        calcAdjustedPlayhead();
    }

    // getPpqForCurrentTime measures from this moment to estimate the position between blocks.
    lastBlockTime = std::chrono::steady_clock::now();

    const auto nowRunning = isRunning();
    const auto nowRecording = recording.load();

    if (notify && nowRunning != lastReportedRunning)
        raise (runningNotification);

    if (notify && nowRecording != lastReportedRecording)
        raise (recordingNotification);

    // The states are remembered even when notify is false, so a change seen in a silent call is
    // not announced by a later one.
    lastReportedRunning = nowRunning;
    lastReportedRecording = nowRecording;
    // Stored last, because the clock advances by the block before: at 120 bpm and 48000 Hz, a
    // block of 512 samples moves the next one on by 512 * 2 / 48000, about 0.0213 quarters.
    samplesOfLastBlock = numSamples;
}

void Transport::processUpdateQueue()
{
    // The host's jump goes first, so a locate waiting in the queue overrides it. One that meets a
    // playing host is dropped, since jumpTo ignores it and it is cleared all the same.
    if (pendingLocate.has_value())
    {
        jumpTo (*pendingLocate);
        pendingLocate.reset();
    }

    updateQueue.drain();
}

PositionInfo Transport::getAdjustedPlayhead() const
{
    return adjustedPosition;
}

void Transport::init (double newSampleRate)
{
    sampleRate = newSampleRate;
}

void Transport::followHostTempoAndTimeSignature (bool notify)
{
    // The exchange stores the new tempo in any case; only a noticeable difference from the old one
    // is announced.
    if (const auto bpm = hostPosition.getBpm())
        if (! Utilities::approximatelyEqual (tempo.exchange (*bpm), *bpm) && notify)
            raise (bpmNotification);

    if (const auto signature = hostPosition.getTimeSignature())
        if (timeSignature.exchange (*signature) != *signature && notify)
            raise (timeSignatureNotification);
}

void Transport::followPlayingHost()
{
    adjustedPosition = hostPosition;
    hostPlaying = true;

    const auto ppq = hostPosition.getPpqPosition();

    // Without a position from the host, the stored position stays where it was.
    if (! ppq.hasValue())
        return;

    auto p = *ppq;

    if (looping)
    {
        const auto loop = loopPoints.load();

        // The remainder handles a host any number of loops past the end: in a loop from 4 to 16,
        // position 20 becomes 4 + fmod (16, 12) = 8. An empty loop is left out because its length
        // of 0 would make the remainder NaN. Positions before the loop play up to it unchanged.
        if (p >= loop.end && loop.end > loop.start)
        {
            // In double: an hour into a host's timeline a float keeps whole samples no longer.
            const auto start = static_cast<double> (loop.start);
            p = start + std::fmod (p - start, static_cast<double> (loop.end) - start);
        }

        adjustedPosition.setLoopPoints (juce::AudioPlayHead::LoopPoints { loop.start, loop.end });
        adjustedPosition.setIsLooping (true);
    }

    adjustedPosition.setPpqPosition (p);
    currentPpq = p;
    lastHostPpq = p;
}

void Transport::followStoppedHost()
{
    // A stopped host that jumps moves the stopped clock one block later, as a queued locate would.
    if (const auto ppq = hostPosition.getPpqPosition();
        ppq.hasValue() && ! Utilities::approximatelyEqual (*ppq, lastHostPpq) && ! running && ! hostPlaying)
    {
        // The host's own value is kept, even a negative one, so the same position is not taken for
        // a new jump at the next block; only the locate is held at 0 or above.
        lastHostPpq = *ppq;
        pendingLocate = std::max (*ppq, 0.0);
        samplesOfLastBlock = 0;
    }

    // Cleared after the jump test, so the first block after the host stops does not count as a
    // jump. Clearing running too keeps the transport's own clock from carrying on once the host
    // has stopped.
    if (hostPlaying)
    {
        hostPlaying = false;
        running = false;
    }
}

void Transport::calcAdjustedPlayhead()
{
    const auto bpm = tempo.load();
    const auto clockRuns = isUsableTempo (bpm);
    const auto quartersPerSecond = bpm / 60.0;
    const auto quartersPerSample = quartersPerSecond / sampleRate;

    if (! isRunning())
        samplesOfLastBlock = 0;

    auto p = currentPpq.load();

    // After a jump the block begins exactly at the target; adding the previous block's length
    // would skip the first notes there.
    if (clockRuns && ! positionJumped)
        p += samplesOfLastBlock * quartersPerSample;

    positionJumped = false;

    const auto loop = loopPoints.load();

    // The overshoot is carried into the next round: moving from 15.99 to 16.01 in a loop from 0 to
    // 16 gives 0.01. A clock placed beyond the end plays on without wrapping.
    if (looping && loop.end > currentPpq && p > loop.end)
        p = p - loop.end + loop.start;

    currentPpq = p;

    adjustedPosition.setBpm (bpm);
    adjustedPosition.setIsPlaying (running);
    adjustedPosition.setIsLooping (looping);
    adjustedPosition.setLoopPoints (juce::AudioPlayHead::LoopPoints { loop.start, loop.end });
    adjustedPosition.setPpqPosition (p);
    adjustedPosition.setTimeSignature (timeSignature.load());

    // Without a usable tempo the clock holds and keeps its last finite times.
    if (clockRuns)
    {
        // Both times are derived from the position as if the present tempo had held since quarter
        // 0: quarter 4 at 120 bpm and 48000 Hz is sample 96000, or 2 seconds. A tempo change
        // therefore shifts them even when the position stands still.
        adjustedPosition.setTimeInSamples (std::llround (p / quartersPerSample));
        adjustedPosition.setTimeInSeconds (p / quartersPerSecond);
    }
}

void Transport::jumpTo (double ppq) noexcept
{
    // A playing host dictates the position, and followPlayingHost would overwrite the jump anyway.
    if (hostPlaying)
        return;

    currentPpq = ppq;
    positionJumped = true;
}

bool Transport::isPrepared() const noexcept
{
    const auto rate = sampleRate.load();
    return rate > 0.0 && std::isfinite (rate) && ! Utilities::approximatelyEqual (rate, Constants::UNPREPARED_SAMPLE_RATE);
}

//==============================================================================
void Transport::start()
{
    updateQueue.push ([this]
                      {
                          // Tested when the queue is drained, not when start is called, so a
                          // second start in the queue changes nothing.
                          if (isRunning())
                              return;

                          // Stopped blocks record their length too; without this the first running
                          // block would begin one block late.
                          samplesOfLastBlock = 0;
                          running = true;
                      });
}

void Transport::stop()
{
    // On the message thread the stop is queued, so it stays behind a start requested just before
    // it. From another thread it takes effect immediately.
    if (juce::MessageManager::existsAndIsCurrentThread())
        updateQueue.push ([this] { running = false; });
    else
        running = false;
}

void Transport::rewindToStart()
{
    updateQueue.push ([this]
                      {
                          // With no samples to add, the next calculation begins at exactly 0,
                          // which jumpTo achieves with positionJumped.
                          samplesOfLastBlock = 0;
                          currentPpq = 0.0;
                      });
}

void Transport::setTransportPosition (double ppq)
{
    if (! std::isfinite (ppq))
        return;

    updateQueue.push ([this, target = std::max (ppq, 0.0)] { jumpTo (target); });
}

void Transport::setBpm (float bpm)
{
    // A tempo that is not finite counts as absent, as from a host.
    if (standalone && std::isfinite (bpm))
        updateQueue.push ([this, bpm] { tempo = bpm; });
}

void Transport::setTimeSignature (int numerator, int denominator, bool notify)
{
    if (! standalone)
        return;

    // Both parts are raised to at least 1, so a denominator of 0 cannot reach code that divides by
    // it.
    timeSignature = juce::AudioPlayHead::TimeSignature { std::max (numerator, 1), std::max (denominator, 1) };

    if (notify)
        raise (timeSignatureNotification);
}

void Transport::setIsLooping (bool shouldLoop)
{
    looping = shouldLoop;
    raise (loopStateNotification);
}

void Transport::setLoopPoint (float start, float end)
{
    // Start and end are stored as one value, so a block does not pair the start of one loop with
    // the end of another.
    loopPoints = LoopPoints { start, end };
    raise (loopPointsNotification);
}

//==============================================================================
bool Transport::isRunning() const noexcept
{
    return running || hostPlaying;
}

double Transport::getPpqForCurrentTime() const
{
    const auto ppq = currentPpq.load();
    const auto bpm = tempo.load();

    // A held clock reports its stored position, as adding elapsed time would make it drift.
    if (! isRunning() || ! isUsableTempo (bpm))
        return ppq;

    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now() - lastBlockTime.load());
    // At 120 bpm, 10 ms after the last block adds 0.01 * 120 / 60 = 0.02 quarters.
    return ppq + static_cast<double> (elapsed.count()) / 1'000'000.0 * bpm / 60.0;
}

//==============================================================================
Sequencer::SerializedData Transport::serialize() const
{
    const auto loop = getLoopPointsPPQ();

    Sequencer::SerializedData data;
    data.set ("loop_start", loop.start);
    data.set ("loop_end", loop.end);
    data.set ("is_looping", isLooping());
    return data;
}

void Transport::deserialize (const Sequencer::SerializedData& data)
{
    // Going through the setters clamps the loaded points and notifies observers; missing entries
    // give a loop from 0 to 16, switched off.
    setLoopPoint (data.getOrDefault ("loop_start", defaultLoopPoints.start), data.getOrDefault ("loop_end", defaultLoopPoints.end));
    setIsLooping (data.getOrDefault ("is_looping", false));
}

//==============================================================================
void Transport::raise (Notification notification) noexcept
{
    // Setting a bit neither locks nor allocates, so this can be called within a block. Repeated
    // raises of one kind merge into a single call.
    pendingNotifications.fetch_or (notification);
}

void Transport::dispatchPendingNotifications()
{
    // Reading and clearing in one step keeps a notification raised during the calls below for the
    // next dispatch.
    const auto pending = pendingNotifications.exchange (0);

    const auto tell = [this, pending] (Notification notification, auto&& call)
    {
        if ((pending & notification) != 0)
            notify<Observer> (call);
    };

    // The values are read now, not when the change was raised, so a start and stop between two
    // dispatches reach observers as one call with false.
    tell (runningNotification, [running = isRunning()] (Observer* observer) { observer->runningStateChanged (running); });
    tell (timeSignatureNotification, [signature = getTimeSignature()] (Observer* observer) { observer->timeSignatureChanged (signature); });
    tell (bpmNotification, [bpm = getBpm()] (Observer* observer) { observer->bpmChanged (bpm); });
    tell (recordingNotification, [state = isRecording()] (Observer* observer) { observer->recordingStateChanged (state); });
    tell (loopPointsNotification, [loop = getLoopPointsPPQ()] (Observer* observer) { observer->loopPointsChanged (loop); });
    tell (loopStateNotification, [state = isLooping()] (Observer* observer) { observer->loopStateChanged (state); });
}
} // namespace Tonvia::Playback
