#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace Tonvia::Playback
{
/** The rules by which a sequence stamped in ticks becomes the sample-stamped MIDI of a block,
    shared by every player of sequences: the events of a span of ticks are walked from an index;
    the events of one tick form a group placed on one sample; within a group the note-offs come
    before the note-ons, so that a note ending and starting again on one tick is struck again.
    Only note events are rendered. Nothing here allocates. */
class TickSequenceRenderer
{
public:
    /** Where the ticks of a span land in the block. */
    struct Placement
    {
        /** The tick at which the span starts. */
        double spanStart;
        /** The ticks of the block rendered before the span (after a wrap). */
        double tickOffset;
        /** Ticks per sample, above 0. */
        double ticksPerSample;
        /** The block sample of the block's first tick. */
        int startSample;
        /** The block's length in samples. */
        int numSamples;
    };

    /** The block sample of a tick of the span: floor ((tick - spanStart + tickOffset) / ticksPerSample)
        after startSample, held inside the block. */
    static int sampleOf (double tick, const Placement& placement) noexcept
    {
        const auto offset = std::floor ((tick - placement.spanStart + placement.tickOffset) / placement.ticksPerSample);
        const auto last = std::max (0, placement.numSamples - 1);
        return placement.startSample + static_cast<int> (std::clamp (offset, 0.0, static_cast<double> (last)));
    }

    /** Walks the events from index while their time lies before spanEnd (or on it, with
        includeEnd) and calls render (event holder, sample) for each note-off (velocity-0 note-ons
        included) and then each note-on of every group. Returns the index of the first event
        left. */
    template <class Render>
    static int renderSpan (const juce::MidiMessageSequence& sequence, int index, double spanEnd, bool includeEnd,
                           const Placement& placement, Render&& render)
    {
        const auto numEvents = sequence.getNumEvents();
        const auto isInSpan = [spanEnd, includeEnd] (double time) { return includeEnd ? time <= spanEnd : time < spanEnd; };

        while (index < numEvents && isInSpan (sequence.getEventTime (index)))
        {
            const auto time = sequence.getEventTime (index);
            auto groupEnd = index;

            while (groupEnd < numEvents && sequence.getEventTime (groupEnd) == time)
                ++groupEnd;

            const auto sample = sampleOf (time, placement);

            for (auto i = index; i < groupEnd; ++i)
                if (auto* event = sequence.getEventPointer (i); event->message.isNoteOff (true))
                    render (*event, sample);

            for (auto i = index; i < groupEnd; ++i)
                if (auto* event = sequence.getEventPointer (i); event->message.isNoteOn (false))
                    render (*event, sample);

            index = groupEnd;
        }

        return index;
    }
};
} // namespace Tonvia::Playback
