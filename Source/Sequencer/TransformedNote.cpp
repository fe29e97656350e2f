/*
 * Copies a model note into a value that transforms can edit without touching the original, with
 * both flags left at 0; serialising yields nothing.
 */
#include "Sequencer/TransformedNote.h"

namespace Tonvia::Sequencer
{
TransformedNote::TransformedNote (const Note& note, bool belongsToChord)
    : TimeInterval (note.timeStart, note.timeLength),
      uid (note.getUid()),
      noteKey (note.noteKey),
      noteVelocity (note.noteVelocity),
      isChord (belongsToChord),
      chord (note.chord)
{
}

SerializedData TransformedNote::serialize() const
{
    return {};
}

void TransformedNote::deserialize (const SerializedData&)
{
}
} // namespace Tonvia::Sequencer
