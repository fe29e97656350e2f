/*
 * Converts one event to and from eight consecutive values; only the values go to the stream,
 * without names, so both methods must keep the same field order.
 */
#include "Data/ExpressionEvent.h"

#include "Data/ReadValue.h"

namespace Tonvia::Data
{
ExpressionEvent ExpressionEvent::deserialize (juce::InputStream& in, bool& ok)
{
    ExpressionEvent event;
    readValue (in, event.noteId, ok, "noteId");
    readValue (in, event.noteIndex, ok, "noteIndex");
    readValue (in, event.noteNumber, ok, "noteNumber");
    readValue (in, event.velocity, ok, "velocity");
    readValue (in, event.position, ok, "position");
    readValue (in, event.position_offset, ok, "position_offset");
    readValue (in, event.duration, ok, "duration");
    readValue (in, event.duration_offset, ok, "duration_offset");
    return event;
}

void ExpressionEvent::serialize (juce::OutputStream& out) const
{
    // The braced list needs all eight fields to share one type; a field of another type would have
    // to be written separately.
    for (auto value : { noteId, noteIndex, noteNumber, velocity, position, position_offset, duration, duration_offset })
        writeValue (out, value);
}
} // namespace Tonvia::Data
