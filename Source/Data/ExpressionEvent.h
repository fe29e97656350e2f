#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Tonvia::Data
{
/** One note of a phrase; its cache form is its eight fields as int32, in declaration order. */
struct ExpressionEvent
{
    /** Identity of the event within its set. */
    std::int32_t noteId = 0;
    /** Position of noteNumber in the set's allNotesNumber (0 = lowest). */
    std::int32_t noteIndex = 0;
    /** MIDI note number. */
    std::int32_t noteNumber = 0;
    /** MIDI velocity. */
    std::int32_t velocity = 0;
    /** Start in ticks of the set's ticksPerBeat, from the start of the phrase. */
    std::int32_t position = 0;
    /** Signed tick offset belonging to position. */
    std::int32_t position_offset = 0;
    /** Length in ticks. */
    std::int32_t duration = 0;
    /** Signed tick offset belonging to duration. */
    std::int32_t duration_offset = 0;

    /** Reads the eight fields; a short read clears ok and leaves the rest 0. */
    static ExpressionEvent deserialize (juce::InputStream& in, bool& ok);

    /** Writes the eight fields. */
    void serialize (juce::OutputStream& out) const;

    bool operator== (const ExpressionEvent&) const = default;
};
} // namespace Tonvia::Data
