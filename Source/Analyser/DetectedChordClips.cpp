#include "Analyser/DetectedChordClips.h"

#include "MusicTheory/Chord.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/NoteSequence.h"

namespace Tonvia::Analysis
{
void DetectedChordClips::deleteAll (Sequencer::Arrangement& arrangement)
{
    std::vector<unsigned int> uids;

    for (const auto& track : arrangement.getTracks())
        for (const auto uid : track->getClips())
            uids.push_back (uid);

    for (const auto uid : uids)
        arrangement.deleteClip (uid, userEdit);
}

unsigned int DetectedChordClips::append (Sequencer::Arrangement& arrangement, const MusicTheory::Chord& named,
                                         const std::shared_ptr<MusicTheory::Chord>& chord)
{
    const auto master = arrangement.getMasterTrack();

    if (master == nullptr)
        return 0;

    const auto uid = arrangement.createNoteSequenceClip (named.getName (false).toStdString(), true, userEdit);
    const auto existing = static_cast<double> (master->getNumClips());
    master->attachClip (uid, existing * barLength, barLength, userEdit);
    setChord (arrangement, uid, chord);
    return uid;
}

void DetectedChordClips::setChord (Sequencer::Arrangement& arrangement, unsigned int clipUid, const std::shared_ptr<MusicTheory::Chord>& chord)
{
    if (const auto clip = arrangement.getClip (clipUid))
        if (const auto& sequence = clip->getNoteSequence())
            sequence->setChord (chord, userEdit);
}
} // namespace Tonvia::Analysis
