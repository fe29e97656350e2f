#pragma once

#include "MusicTheory/Chord.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"
#include "Sequencer/NoteSequence.h"
#include "State/CreateArrangementManager.h"
#include "Support/LaneFixture.h"

#include <vector>

namespace Tonvia::Test
{
/** A processor on the Create page whose Browse scale is C major and whose Main Track holds C, A minor and F, one
    bar each: what the Create rows are built from. */
class CreateRowsFixture : public LaneFixture
{
public:
    using Keys = std::vector<unsigned char>;

    static inline const Keys cMajor { 60, 64, 67 }, aMinor { 57, 60, 64 }, fMajor { 53, 57, 60 };
    static constexpr double bar = 3840.0;

    CreateRowsFixture()
    {
        // The manager rebuilds the scale's rows only while the Create page is the one shown.
        processor().getParameterManager().setValueFloat ("main_tabs", 1.0f, false);
        selectScale (processor().getBrowseState(), "C Major scale");

        for (const auto& [index, keys] : { std::pair { 0, cMajor }, std::pair { 1, aMinor }, std::pair { 2, fMajor } })
            placeKeys (*mainMaster(), keys, index * bar, bar);
    }

    State::CreateArrangementManager& manager() { return *processor().getCreateArrangementManager(); }

    static MusicTheory::ScaleId scaleId (const juce::String& name)
    {
        return MusicTheory::ScalesData::get().getScaleFromName (name)->getScaleId();
    }

    static void selectScale (State::Browse& browse, const juce::String& name) { browse.setSelectedScale (scaleId (name)); }

    /** A chord clip of the keys on the track. */
    ClipPtr placeKeys (Sequencer::Track& track, const Keys& keys, double start, double length)
    {
        auto& arrangement = track.getArrangement();
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
        arrangement.getClip (uid)->getNoteSequence()->setChord (keys, userEdit);
        track.attachClip (uid, start, length, userEdit);
        return arrangement.getClip (uid);
    }

    /** The master track of a Create row. */
    static std::shared_ptr<Sequencer::Track> masterOf (const State::CreateArrangementManager::ArrangementRef& row)
    {
        const auto arrangement = row.lock();
        return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    }

    /** The row's clips in time order. */
    static std::vector<ClipPtr> clipsOf (const State::CreateArrangementManager::ArrangementRef& row)
    {
        std::vector<ClipPtr> clips;
        if (const auto track = masterOf (row))
            for (const auto uid : track->getClips())
                clips.push_back (track->getArrangement().getClip (uid));
        return clips;
    }

    /** The names of the row's chords in time order. */
    static juce::StringArray chordNames (const State::CreateArrangementManager::ArrangementRef& row)
    {
        juce::StringArray names;
        for (const auto& clip : clipsOf (row))
            if (const auto chord = clip->getNoteSequence()->getChord(); chord != nullptr && chord->getInternalChord (false) != nullptr)
                names.add (chord->getInternalChord (false)->getName (false));
        return names;
    }
};
} // namespace Tonvia::Test
