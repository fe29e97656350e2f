#include "Plugin/PluginProcessor.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "Utilities/AtomicFileWriter.h"

namespace Tonvia::Plugin
{
void PluginAudioProcessor::exportChordSet (const juce::File& file, const unsigned int& arrangementUid, std::vector<unsigned int> clipUids)
{
    if (! file.hasWriteAccess())
        return;

    const auto arrangement = project->getArrangement (arrangementUid);

    if (clipUids.empty() && arrangement != nullptr)
        if (const auto master = arrangement->getMasterTrack())
            clipUids = master->getClips();

    std::vector<std::shared_ptr<MusicTheory::Chord>> chords;

    // A chord set holds chords: clips whose notes were not recognised as one are left out.
    for (const auto uid : clipUids)
    {
        const auto clip = arrangement != nullptr ? arrangement->getClip (uid) : nullptr;
        const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
        const auto chord = sequence != nullptr ? sequence->getChord() : nullptr;

        // Whatever the scale: a chord set keeps no scale of its own.
        if (const auto recognised = chord != nullptr ? chord->getInternalChord (true) : nullptr;
            recognised != nullptr && recognised != MusicTheory::ChordsData::get().getRestChord())
            chords.push_back (std::make_shared<MusicTheory::Chord> (recognised));
    }

    auto& chordSets = tonviaData.chordSets;
    const auto xml = Data::ChordSets::createXMLFromChordSet (chordSets.createUserChordSetFromChords (file, chords));

    if (xml != nullptr && Utilities::AtomicFileWriter::write (file, *xml))
        chordSets.initUserChordSetsFromXML (getUserChordSetsDirectory());
}
} // namespace Tonvia::Plugin
