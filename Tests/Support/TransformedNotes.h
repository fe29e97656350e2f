#pragma once

#include "Sequencer/Chord.h"
#include "Sequencer/TransformedNote.h"

#include <memory>
#include <ostream>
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

/** What a listener hears of a note, for comparing whole note lists in tests. */
struct PlayedNote
{
    double start;
    int key, velocity;
    double length;

    bool operator== (const PlayedNote&) const = default;
};

inline std::ostream& operator<< (std::ostream& stream, const PlayedNote& note)
{
    return stream << "{" << note.start << ", " << note.key << ", " << note.velocity << ", " << note.length << "}";
}

/** The notes as they are heard, in list order. */
inline std::vector<PlayedNote> playedOf (const std::vector<Sequencer::TransformedNote>& notes)
{
    std::vector<PlayedNote> played;

    for (const auto& note : notes)
        played.push_back ({ note.timeStart, note.noteKey, note.noteVelocity, note.timeLength });

    return played;
}
} // namespace Tonvia::Test
