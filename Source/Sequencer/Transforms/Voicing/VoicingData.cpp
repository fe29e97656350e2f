/*
 * Records how a chord's notes lie over its root and lays that layout onto other chords.
 * extractVoicing stores octave numbers, counted from the root, for each interval above it;
 * transposeToRoot moves the intervals onto a new root, and both getPitchToOctavesForRoot and
 * applyVoicingData read its result. The 2 octaves subtracted on extraction must match the 24
 * semitones added when notes are formed again. serialize and deserialize likewise have to agree on
 * keys and value types.
 */
#include "Sequencer/Transforms/Voicing/VoicingData.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Note.h"

#include <algorithm>
#include <array>

namespace Tonvia::Sequencer::Voicing
{
namespace
{
// One voicing entry moved onto a root: its octave values and the octaves its pitch class
// gained by wrapping past B.
struct TransposedEntry
{
    // Points into the Data given to transposeToRoot, which must outlive the entries; null marks a
    // pitch class without notes.
    const std::vector<int32_t>* octaves = nullptr;
    int octaveShift = 0;
};

// Indexed by the pitch class on the new root; an entry of a later key that lands on the same
// pitch class replaces the earlier one, and empty lists take no place.
std::array<TransposedEntry, 12> transposeToRoot (const Data& data, int rootPitch)
{
    std::array<TransposedEntry, 12> entries {};

    for (const auto& [interval, octaves] : data.pitchToOctaves)
    {
        if (octaves.empty())
            continue;

        // Root 7 and interval 7 give 14: pitch class 2, one octave up. The root must not be
        // negative, because the sum becomes an array index.
        const auto shifted = interval + rootPitch;
        entries[static_cast<size_t> (shifted % 12)] = { &octaves, shifted / 12 };
    }

    return entries;
}
} // namespace

int getRootPitchClass (const MusicTheory::Chord& chord)
{
    const auto& root = chord.getRoot();
    return root != nullptr && root->getPitch() >= 0 ? root->getPitch() % 12 : 0;
}

std::vector<uint8_t> toMidiNotes (const std::vector<int>& values)
{
    std::vector<uint8_t> notes;
    notes.reserve (values.size());

    for (const auto value : values)
        if (value >= 0 && value <= 127)
            notes.push_back (static_cast<uint8_t> (value));

    return notes;
}

Data extractVoicing (const std::shared_ptr<const MusicTheory::Chord>& chord)
{
    Data data;
    int lowest = 127;
    int highest = 0;
    const auto root = chord != nullptr ? getRootPitchClass (*chord) : 0;

    for (const auto note : chord != nullptr ? chord->getMidiNotes() : std::vector<int>())
    {
        lowest = std::min (lowest, note);
        highest = std::max (highest, note);

        const auto pitch = ((note % 12) + 12) % 12;
        // Octaves count from the root, so a pitch class below the root belongs to the octave under
        // it. With root 7, note 62 has pitch class 2 and is stored as octave 2 under key 7; 12 *
        // (2 + 2) + 7 + 7 leads back to 62.
        const auto octave = (note - pitch) / 12 - 2 - (pitch < root ? 1 : 0);
        data.pitchToOctaves[static_cast<uint8_t> ((pitch - root + 12) % 12)].push_back (octave);
    }

    // A voicing spans at least an octave; near the top of the keyboard it grows downwards.
    if (highest - lowest < 12)
    {
        // For a chord whose highest note is at most 114, the widened top stays at 126 or lower. 60
        // to 67 becomes 60 to 72, while 116 to 120 becomes 108 to 120.
        if (highest > 114)
            lowest = highest - 12;
        else
            highest = lowest + 12;
    }

    data.lowestNote = static_cast<uint8_t> (lowest);
    data.highestNote = static_cast<uint8_t> (highest);
    return data;
}

std::map<uint8_t, std::vector<uint8_t>> getPitchToOctavesForRoot (const Data& data, uint8_t rootPitch)
{
    std::map<uint8_t, std::vector<uint8_t>> result;
    const auto entries = transposeToRoot (data, rootPitch);

    for (size_t pitch = 0; pitch < entries.size(); ++pitch)
    {
        if (entries[pitch].octaves == nullptr)
            continue;

        auto& octaves = result[static_cast<uint8_t> (pitch)];

        // The new key already contains the root: on root 7, key 7 with octave 2 becomes pitch
        // class 2 with octave 3. A negative octave wraps to 8 bits, so -1 reads as 255.
        for (const auto octave : *entries[pitch].octaves)
            octaves.push_back (static_cast<uint8_t> (octave + entries[pitch].octaveShift));
    }

    return result;
}

std::vector<uint8_t> applyVoicingData (const std::shared_ptr<const MusicTheory::Chord>& chord, const Data& data)
{
    if (chord == nullptr)
        return {};

    const auto midiNotes = chord->getMidiNotes();
    const auto entries = transposeToRoot (data, getRootPitchClass (*chord));
    std::array<bool, 12> inChord {}, placed {};

    for (const auto note : midiNotes)
        inChord[static_cast<size_t> (((note % 12) + 12) % 12)] = true;

    std::vector<uint8_t> result;
    result.reserve (midiNotes.size() + data.pitchToOctaves.size() * 2);

    // Nearest chord pitch class first, the lower one on equal distance.
    static constexpr std::array<int, 11> offsets { 0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5 };

    for (int pitch = 0; pitch < 12; ++pitch)
    {
        const auto& entry = entries[static_cast<size_t> (pitch)];

        if (entry.octaves == nullptr)
            continue;

        for (const auto offset : offsets)
        {
            const auto moved = pitch + offset;
            // Crossing C changes the octave, so that the note moves only by the offset: pitch
            // class 0 in octave 3 is 60, and offset -1 gives class 11 with carry -1, which is 59.
            const auto carry = moved >= 12 ? 1 : (moved < 0 ? -1 : 0);
            const auto target = (moved + 12) % 12;

            if (! inChord[static_cast<size_t> (target)])
                continue;

            auto collided = false;

            for (const auto octave : *entry.octaves)
            {
                const auto note = 12 * (octave + entry.octaveShift + carry) + target + 24;

                if (note < 0 || note > 127)
                    continue;

                // A taken note sends the entry's whole octave list on to the next nearest chord
                // tone. Notes already placed for it stay, and a note beyond the keyboard does not
                // count as a collision.
                if (std::find (result.begin(), result.end(), static_cast<uint8_t> (note)) != result.end())
                {
                    collided = true;
                    continue;
                }

                result.push_back (static_cast<uint8_t> (note));
                placed[static_cast<size_t> (target)] = true;
            }

            if (! collided)
                break;
        }
    }

    for (const auto note : midiNotes)
    {
        const auto pitch = static_cast<size_t> (((note % 12) + 12) % 12);

        // A chord tone with an entry of its own was already tried at offset 0, and a placed one
        // already took in a moved entry. Intervals 0, 4, 7 laid onto 60, 64, 67, 70 with root 0
        // therefore add only 70 here.
        if (entries[pitch].octaves != nullptr || placed[pitch] || note < 0 || note > 127)
            continue;

        result.push_back (static_cast<uint8_t> (note));
        placed[pitch] = true;
    }

    return result;
}

SerializedData Data::serialize() const
{
    std::vector<SerializedData> entries;
    entries.reserve (pitchToOctaves.size());

    for (const auto& [pitch, octaves] : pitchToOctaves)
    {
        SerializedData entry;
        // deserialize accepts exactly an unsigned char here and a vector of int for the octaves;
        // an entry written with other types would be skipped on reading.
        entry.set ("pitch", static_cast<unsigned char> (pitch));
        entry.set ("octaves", std::vector<int> (octaves.begin(), octaves.end()));
        entries.push_back (std::move (entry));
    }

    SerializedData data;
    data.set ("lowestNote", static_cast<unsigned char> (lowestNote));
    data.set ("highestNote", static_cast<unsigned char> (highestNote));
    data.set ("pitchToOctaves", std::move (entries));
    return data;
}

void Data::deserialize (const SerializedData& data)
{
    lowestNote = data.getOrDefault<unsigned char> ("lowestNote", lowestNote);
    highestNote = data.getOrDefault<unsigned char> ("highestNote", highestNote);

    const auto entry = data.getValues().find ("pitchToOctaves");

    if (entry == data.getValues().end())
        return;

    const auto* entries = std::get_if<std::vector<SerializedData>> (&entry->second);

    if (entries == nullptr)
        return;

    // Cleared only once a list of the right type is found, so a document without one leaves the
    // map as it was.
    pitchToOctaves.clear();

    for (const auto& tree : *entries)
    {
        const auto pitch = tree.getValues().find ("pitch");
        const auto octaves = tree.getValues().find ("octaves");

        if (pitch == tree.getValues().end() || octaves == tree.getValues().end())
            continue;

        const auto* pitchValue = std::get_if<unsigned char> (&pitch->second);
        const auto* octaveValues = std::get_if<std::vector<int>> (&octaves->second);

        if (pitchValue != nullptr && octaveValues != nullptr)
            pitchToOctaves[*pitchValue] = { octaveValues->begin(), octaveValues->end() };
    }
}
} // namespace Tonvia::Sequencer::Voicing
