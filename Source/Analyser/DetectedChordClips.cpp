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

unsigned int DetectedChordClips::append (Sequencer::Arrangement& arrangement, const std::shared_ptr<MusicTheory::Chord>& chord)
{
    const auto master = arrangement.getMasterTrack();

    if (master == nullptr)
        return 0;

    // The chord first: attaching equips the clip with its track's transforms, which then
    // derive its notes once instead of twice.
    const auto uid = arrangement.createNoteSequenceClip (chord->getName (false).toStdString(), true, userEdit);
    arrangement.getClip (uid)->getNoteSequence()->setChord (chord, userEdit);
    master->attachClip (uid, static_cast<double> (master->getNumClips()) * barLength, barLength, userEdit);
    return uid;
}

void DetectedChordClips::setChord (Sequencer::Arrangement& arrangement, unsigned int clipUid, const std::shared_ptr<MusicTheory::Chord>& chord)
{
    if (const auto clip = arrangement.getClip (clipUid))
        if (const auto& sequence = clip->getNoteSequence())
        {
            // A clip is named after the chord it holds, not after the first key played.
            clip->properties.set ("name", chord->getName (false).toStdString(), userEdit);
            sequence->setChord (chord, userEdit);
        }
}
} // namespace Tonvia::Analysis
