/*
 * Turns a stretch of samples into MIDI by converting it to ticks and copying the sequence's events
 * between the old and the new position into the caller's buffer. A block that reaches the loop end
 * is split into two spans, the second starting again at 0. Events pass through `addEvent`, which
 * also notes which pitches are sounding. A swap writes no MIDI itself but raises a flag, and the
 * next `process` adds the missing note-offs before any new event. Swapping and processing share
 * one spin lock.
 */
#include "Playback/MidiSequencePlayer.h"

#include "Playback/TickSequenceRenderer.h"
#include "Utilities/ApproximatelyEqual.h"

#include <algorithm>
#include <cmath>

namespace Tonvia::Playback
{
MidiSequencePlayer::MidiSequencePlayer (const TimeInfo& timeBase) : timeInfo (timeBase) {}

void MidiSequencePlayer::swapMidiSequence (std::unique_ptr<juce::MidiMessageSequence>& newSequence, bool restart)
{
    const juce::SpinLock::ScopedLockType hold (lock);

    std::swap (sequence, newSequence);
    endTime = sequence != nullptr ? sequence->getEndTime() : 0.0;
    // The end time is tested first because `fmod` by 0 gives NaN, which would then stay in the
    // position. When carried over, position 5000 in a sequence ending at 1920 becomes 1160.
    position = restart || sequence == nullptr || endTime == 0.0 ? 0.0 : std::fmod (position, endTime);
    notesOffPending = true;
}

bool MidiSequencePlayer::process (juce::MidiBuffer& buffer,
                                  int numSamples,
                                  int startSample,
                                  std::optional<std::reference_wrapper<juce::MidiBuffer>> notesOffBuffer)
{
    if (numSamples <= 0)
        return false;

    const juce::SpinLock::ScopedLockType hold (lock);

    if (notesOffPending)
    {
        processNotesOffLeft (notesOffBuffer.has_value() ? notesOffBuffer->get() : buffer);
        notesOffPending = false;
    }

    if (sequence == nullptr)
    {
        normalizedElapsed = -1.0f;
        return false;
    }

    const auto ticks = timeInfo.getTicksForSamples (numSamples);

    if (! ticks.has_value())
        return false;

    const Block block { *ticks / numSamples, startSample, numSamples };
    const auto loopEnd = getLoopEnd();
    const auto blockEnd = position + *ticks;

    // Spans are half-open, so an event on a block boundary plays once; the span that reaches the
    // loop end includes it, since the wrap restarts at 0 and a note-off there must still play.
    if (loopEnd > 0.0 && blockEnd >= loopEnd)
    {
        playSpan (buffer, loopEnd, 0.0, true, block);

        // From position 1900 with 50 ticks and a loop end of 1920, the overshoot is 30: the first
        // span covers 20 ticks, and the second plays ticks 0 to 30, placed 20 ticks into the
        // block.
        const auto overshoot = blockEnd - loopEnd;
        position = 0.0;

        if (*ticks - overshoot > 0.0)
            playSpan (buffer, overshoot, *ticks - overshoot, false, block);
    }
    else
    {
        playSpan (buffer, blockEnd, 0.0, false, block);
    }

    if (sequence->getNumEvents() == 0)
    {
        normalizedElapsed = -1.0f;
        return false;
    }

    const auto length = std::max (endTime, loopEnd);

    if (! Utilities::approximatelyEqual (length, 0.0))
        normalizedElapsed = static_cast<float> (position / length);

    if (position > length)
        normalizedElapsed = -1.0f;

    return length >= position;
}

void MidiSequencePlayer::playSpan (juce::MidiBuffer& buffer, double to, double tickOffset, bool includeEnd, const Block& block)
{
    const TickSequenceRenderer::Placement placement { position, tickOffset, block.ticksPerSample, block.startSample, block.numSamples };
    TickSequenceRenderer::renderSpan (*sequence, sequence->getNextIndexAtTime (position), to, includeEnd, placement,
                                      [this, &buffer] (const juce::MidiMessageSequence::MidiEventHolder& event, int sample)
                                      { addEvent (buffer, event.message, sample); });
    position = to;
}

void MidiSequencePlayer::addEvent (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int sample)
{
    buffer.addEvent (message, sample);
    registerNoteMessage (message);
}

void MidiSequencePlayer::registerNoteMessage (const juce::MidiMessage& message)
{
    const auto note = message.getNoteNumber();

    if (! juce::isPositiveAndBelow (note, static_cast<int> (notesOn.size())))
        return;

    // A note-on of velocity 0 counts as a note-off: the first test refuses it and the second
    // accepts it.
    if (message.isNoteOn (false))
        notesOn[static_cast<size_t> (note)] = message.getChannel();
    else if (message.isNoteOff (true))
        notesOn[static_cast<size_t> (note)] = noChannel;
}

void MidiSequencePlayer::processNotesOffLeft (juce::MidiBuffer& buffer)
{
    for (auto note = 0; note < static_cast<int> (notesOn.size()); ++note)
    {
        auto& channel = notesOn[static_cast<size_t> (note)];

        if (channel != noChannel)
            buffer.addEvent (juce::MidiMessage::noteOff (channel, note, static_cast<juce::uint8> (0)), 0);

        channel = noChannel;
    }
}

double MidiSequencePlayer::getLoopEnd() const noexcept
{
    const auto period = timeInfo.loopQuantization;

    // Without a loop period the negative value keeps `process` out of its wrap branch, and the
    // sequence plays once. With a period of 960, an end time of 1000 rounds up to 1920.
    if (period <= 0.0)
        return -1.0;

    // At least one period: a sequence whose events all sit at 0 must not restart every block.
    return std::max (std::ceil (endTime / period), 1.0) * period;
}
} // namespace Tonvia::Playback
