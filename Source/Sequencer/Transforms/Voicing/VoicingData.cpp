#include "Sequencer/Transforms/Voicing/VoicingData.h"

namespace Tonvia::Sequencer::Voicing
{
SerializedData Data::serialize() const
{
    std::vector<SerializedData> entries;
    entries.reserve (pitchToOctaves.size());

    for (const auto& [pitch, octaves] : pitchToOctaves)
    {
        SerializedData entry;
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
