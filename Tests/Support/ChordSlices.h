#pragma once

#include "Sequencer/Chord.h"
#include "Sequencer/TransformedNote.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tonvia::Test
{
/** Transformed notes in chord slices as a note sequence hands them to the motions: every
    slice refers to a chord of its own, which the builder keeps alive. */
class ChordSlices
{
public:
    /** Appends one slice: a note per key at `start`, each `length` long, uids counting up. */
    ChordSlices& add (const std::vector<unsigned char>& keys, double start, double length, bool isChord = true, unsigned char velocity = 100)
    {
        auto chord = std::make_shared<Sequencer::Chord> (keys);

        for (const auto key : keys)
        {
            Sequencer::TransformedNote note;
            note.timeStart = start;
            note.timeLength = length;
            note.uid = nextUid++;
            note.noteKey = key;
            note.noteVelocity = velocity;
            note.isChord = isChord;
            note.chord = chord;
            notes.push_back (note);
        }

        chords.push_back (std::move (chord));
        return *this;
    }

    /** The notes added since the last take; the chords stay alive. */
    std::vector<Sequencer::TransformedNote> take() { return std::exchange (notes, {}); }

    std::vector<Sequencer::TransformedNote> notes;
    std::vector<std::shared_ptr<Sequencer::Chord>> chords;
    unsigned int nextUid = 1;
};
} // namespace Tonvia::Test
