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

namespace
{
// A recognised chord names itself; one key sounds a unison, which recognition does not name.
std::string nameOfRecognised (const std::shared_ptr<const MusicTheory::Chord>& chord)
{
    const auto name = chord->getMidiNotes().size() > 1 ? chord->getNameInScaleForChord (nullptr, false, chord) : chord->getName (false);
    return name.toStdString();
}

template <class GiveChord>
unsigned int appendClip (Sequencer::Arrangement& arrangement, const std::string& name, GiveChord&& giveChord)
{
    const auto master = arrangement.getMasterTrack();

    if (master == nullptr)
        return 0;

    // The chord first: attaching equips the clip with its track's transforms, which then
    // derive its notes once instead of twice.
    const auto uid = arrangement.createNoteSequenceClip (name, true, DetectedChordClips::userEdit);
    giveChord (*arrangement.getClip (uid)->getNoteSequence());
    master->attachClip (uid, static_cast<double> (master->getNumClips()) * DetectedChordClips::barLength, DetectedChordClips::barLength,
                        DetectedChordClips::userEdit);
    return uid;
}
} // namespace

unsigned int DetectedChordClips::append (Sequencer::Arrangement& arrangement, const std::shared_ptr<MusicTheory::Chord>& chord)
{
    return appendClip (arrangement, chord->getName (false).toStdString(),
                       [&chord] (Sequencer::NoteSequence& sequence) { sequence.setChord (chord, userEdit); });
}

unsigned int DetectedChordClips::appendRecognised (Sequencer::Arrangement& arrangement, const std::shared_ptr<const MusicTheory::Chord>& chord)
{
    return appendClip (arrangement, nameOfRecognised (chord),
                       [&chord] (Sequencer::NoteSequence& sequence) { sequence.setRecognisedChord (chord, userEdit); });
}

void DetectedChordClips::setChord (Sequencer::Arrangement& arrangement, unsigned int clipUid, const std::shared_ptr<const MusicTheory::Chord>& chord)
{
    if (const auto clip = arrangement.getClip (clipUid))
        if (const auto& sequence = clip->getNoteSequence())
        {
            // A clip is named after the chord it holds, not after the first key played.
            clip->properties.set ("name", nameOfRecognised (chord), userEdit);
            sequence->setRecognisedChord (chord, userEdit);
        }
}
} // namespace Tonvia::Analysis
