#pragma once

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::State::Utils
{
/** The chord reduced to a major or minor triad in root position on the same root, octave and
    inversion: the first root, third and fifth of its formula are kept, a missing third becomes
    the minor third when the formula holds "#9" and the major third otherwise. */
std::shared_ptr<MusicTheory::Chord> getMajorOrMinorBasicTriad (const std::shared_ptr<const MusicTheory::Chord>& chord);

/** The previous notes moved as little as possible onto the next notes' pitch classes: a shared
    pitch class stays, every other note steps the shorter way to the nearest pitch class only the
    next notes have (the lower on a tie), or is dropped when there is none. In the previous
    notes' order; empty when either list is. */
std::vector<int> preserveMidiNotes (const std::vector<int>& previous, const std::vector<int>& next);

/** Gives the chord exactly these notes as its voicing (relative to its octave), inversion 0. */
void applyMidiNotesToChord (MusicTheory::Chord& chord, const std::vector<int>& midiNotes);

/** Revoices the next chord with preserveMidiNotes of the two chords' notes. */
void preserveVoices2 (const MusicTheory::Chord& previous, MusicTheory::Chord& next);
} // namespace Tonvia::State::Utils
