#pragma once

#include "MusicTheory/Chord.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"

#include <memory>

namespace Tonvia::UI::Layout
{
/** A copy of the music-theory chord a clip shows: the chord of its note sequence when that is
    marked "isChord"; null for plain notes or an unrecognised chord. The copy can be handed to
    the Create rows, which keep what they are given. */
inline std::shared_ptr<MusicTheory::Chord> copyChordOfClip (const Sequencer::Clip& clip)
{
    const auto& sequence = clip.getNoteSequence();

    if (sequence == nullptr || ! sequence->properties.getOrDefault ("isChord", false))
        return nullptr;

    const auto chord = sequence->getChord();
    const auto internal = chord != nullptr ? chord->getInternalChord (false) : nullptr;
    return internal != nullptr ? std::make_shared<MusicTheory::Chord> (internal) : nullptr;
}
} // namespace Tonvia::UI::Layout
