#pragma once

#include "Sequencer/Serializable.h"
#include "Sequencer/SerializedData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tonvia::Sequencer::Voicing
{
/** A voicing extracted from chords: per interval from the chord root (0 to 11), the octaves
    of the notes of that pitch class, with the lowest and highest note of the source chord. */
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
} // namespace Tonvia::Sequencer::Voicing
