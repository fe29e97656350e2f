#pragma once

#include "Sequencer/Serializable.h"
#include "Sequencer/SerializedData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::Sequencer::Voicing
{
/** A voicing extracted from chords: per interval from the chord root (0 to 11), the octaves
    of the notes of that pitch class, with the lowest and highest note of the source chord.
    An octave value v under key k stands for the note 12 * (v + 2) + root + k. */
struct Data : public Serializable
{
    /** "lowestNote", "highestNote" and "pitchToOctaves" (ascending pitch, "pitch" and "octaves"). */
    SerializedData serialize() const override;

    /** Reads each present key of the right type; a present list replaces the whole map and
        skips malformed entries. */
    void deserialize (const SerializedData& data) override;

    std::map<uint8_t, std::vector<int32_t>> pitchToOctaves;
    uint8_t lowestNote = 255;
    uint8_t highestNote = 255;
};

/** The layout of the chord's MIDI notes relative to its root. The bounds are widened to span
    at least an octave; a chord without notes gives an empty map and bounds 127 and 139. */
Data extractVoicing (const std::shared_ptr<const MusicTheory::Chord>& chord);

/** The voicing moved onto a root pitch class: pitch class to 8-bit octave values (MIDI octave
    minus 2 of the nearest root at or below), in the order the notes were extracted. */
std::map<uint8_t, std::vector<uint8_t>> getPitchToOctavesForRoot (const Data& data, uint8_t rootPitch);

/** The voicing laid onto the chord: every voicing pitch class moves to the nearest pitch class
    of the chord (lower first, at most five semitones) in the octave the voicing gives it, then
    the chord tones the voicing had no place for follow once, each at its own note. In the
    order of placing, not sorted; notes beyond 0 to 127 are left out. */
std::vector<uint8_t> applyVoicingData (const std::shared_ptr<const MusicTheory::Chord>& chord, const Data& data);

/** The pitch class of the chord's root; 0 for a chord without one. */
int getRootPitchClass (const MusicTheory::Chord& chord);

/** The values that are MIDI notes, in order; those outside 0 to 127 are left out, so that
    arithmetic past the keyboard drops a note instead of wrapping it onto another. */
std::vector<uint8_t> toMidiNotes (const std::vector<int>& values);
} // namespace Tonvia::Sequencer::Voicing
