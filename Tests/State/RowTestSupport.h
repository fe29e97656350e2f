#pragma once

#include "HarmonyTestSupport.h"

#include "MusicTheory/Chord.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Track.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Tonvia::State::Testing
{
using RowRef = std::weak_ptr<Sequencer::Arrangement>;

// The note sequences of the row's master-track clips, by start; empty for an expired row.
inline std::vector<std::shared_ptr<Sequencer::NoteSequence>> sequencesOf (const RowRef& row)
{
    std::vector<std::shared_ptr<Sequencer::NoteSequence>> result;
    const auto arrangement = row.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track != nullptr)
        for (const auto uid : track->getClips())
            result.push_back (arrangement->getClip (uid)->getNoteSequence());

    return result;
}

// The recognised chord of each clip of the row, by start.
inline Utils::ChordList chordsOf (const RowRef& row)
{
    Utils::ChordList result;

    for (const auto& sequence : sequencesOf (row))
    {
        const auto chord = sequence != nullptr ? sequence->getChord() : nullptr;
        const auto internal = chord != nullptr ? chord->getInternalChord (true) : nullptr;
        result.push_back (internal != nullptr ? std::make_shared<MusicTheory::Chord> (*internal) : nullptr);
    }

    return result;
}

inline juce::StringArray rowNames (const RowRef& row)
{
    return namesOf (chordsOf (row));
}

// Each clip's start and length on the master track, in ticks, by start.
inline std::vector<std::pair<double, double>> placementsOf (const RowRef& row)
{
    std::vector<std::pair<double, double>> result;
    const auto arrangement = row.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track != nullptr)
        for (const auto uid : track->getClips())
            result.emplace_back (track->getClipStart (uid), track->getClipLength (uid));

    return result;
}

// The MIDI notes written into each clip, ascending, by start.
inline std::vector<std::vector<int>> keysOf (const RowRef& row)
{
    std::vector<std::vector<int>> result;

    for (const auto& sequence : sequencesOf (row))
    {
        std::vector<int> keys;

        for (const auto& note : sequence->getModelNotes())
            keys.push_back (note->noteKey);

        std::sort (keys.begin(), keys.end());
        result.push_back (keys);
    }

    return result;
}

// The lowest MIDI note written into each clip, by start; -1 for an empty clip.
inline std::vector<int> lowestNotesOf (const RowRef& row)
{
    std::vector<int> result;

    for (const auto& keys : keysOf (row))
        result.push_back (keys.empty() ? -1 : keys.front());

    return result;
}

} // namespace Tonvia::State::Testing
