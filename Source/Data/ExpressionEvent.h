#pragma once

#include <cstdint>

namespace Tonvia::Data
{
/** One note of an expression phrase, copied by value. Times are in ticks of its set's own
    resolution, counted from the start of the phrase; its stream form is the eight integers in
    field order. */
struct ExpressionEvent
{
    int32_t noteId = 0;          ///< identifier of the event within its set
    int32_t noteIndex = 0;       ///< position of its note number in the set's list of note numbers (0: lowest)
    int32_t noteNumber = 0;      ///< MIDI note number
    int32_t velocity = 0;        ///< MIDI velocity
    int32_t position = 0;        ///< start of the note
    int32_t position_offset = 0; ///< signed offset belonging to `position`
    int32_t duration = 0;        ///< length of the note
    int32_t duration_offset = 0; ///< signed offset belonging to `duration`
};
} // namespace Tonvia::Data
