#pragma once

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "Sequencer/NoteSequence.h"
#include "Support/ProjectFixture.h"

#include <string>
#include <vector>

namespace Tonvia::Test
{
/** The detectors' target: an "analyse" arrangement with a master track, read back as the
    placed clips with their names and chords. */
class AnalyseArrangement
{
public:
    /** One placed clip: where it lies, its name, and its chord's name and notes. */
    struct PlacedClip
    {
        double start = 0.0, length = 0.0;
        std::string clipName, chordName;
        std::vector<int> midiNotes;
        std::shared_ptr<const MusicTheory::Chord> chord;
    };

    AnalyseArrangement() { fixture.makeTrack (*arrangement, true); }

    /** The master track's clips by ascending start. */
    std::vector<PlacedClip> clips() const
    {
        std::vector<PlacedClip> placed;
        const auto master = arrangement->getMasterTrack();

        for (const auto uid : master->getClips())
        {
            const auto clip = arrangement->getClip (uid);
            const auto chord = clip->getNoteSequence()->getChord()->getInternalChord (true);
            placed.push_back ({ master->getClipStart (uid), master->getClipLength (uid), clip->properties.getOrDefault ("name", std::string()),
                                chord != nullptr ? chord->getName (false).toStdString() : std::string(),
                                chord != nullptr ? chord->getMidiNotes() : std::vector<int>(), chord });
        }

        return placed;
    }

    /** The catalogue's name of the chord of the MIDI notes, the first the bass. */
    static std::string nameOf (const std::vector<int>& midiNotes)
    {
        return MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (midiNotes)->getName (false).toStdString();
    }

    ProjectFixture fixture;
    std::shared_ptr<Sequencer::Arrangement> arrangement = fixture.makeArrangement ({ "analyse", "analyse", false, false });
};
} // namespace Tonvia::Test
