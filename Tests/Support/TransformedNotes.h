#pragma once

#include "Sequencer/Chord.h"
#include "Sequencer/TransformedNote.h"

#include <memory>
#include <vector>

namespace Tonvia::Test
{
/** Transformed notes of the keys, in order, all at the velocity. */
inline std::vector<Sequencer::TransformedNote> notesWithKeys (const std::vector<unsigned char>& keys, unsigned char velocity = 100)
{
    std::vector<Sequencer::TransformedNote> notes;

    for (const auto key : keys)
    {
        Sequencer::TransformedNote note;
        note.noteKey = key;
        note.noteVelocity = velocity;
        notes.push_back (note);
    }

    return notes;
}

/** The notes, each now referring to the chord, as a chord sequence's notes do; the caller keeps
    the chord alive. */
inline std::vector<Sequencer::TransformedNote> inChord (std::vector<Sequencer::TransformedNote> notes, const std::shared_ptr<Sequencer::Chord>& chord)
{
    for (auto& note : notes)
    {
        note.chord = chord;
        note.isChord = true;
    }

    return notes;
}
} // namespace Tonvia::Test
