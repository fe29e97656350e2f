/*
 * Reads MIDI notes as one music-theory chord and answers questions about its name, degree and fit
 * to a scale from that reading. setMidiNotes fills internalChord in a fixed order of preference:
 * the built chord if it fits, then recognition, then the rest chord. The getters use the stored
 * reading and never recognise again; those that look inside it need it to be non-null. The scale
 * is held apart from the reading, so either can be replaced without touching the other.
 */
#include "Sequencer/Chord.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"

#include <algorithm>
#include <set>

namespace Tonvia::Sequencer
{
namespace
{
// The set keeps one entry for each distinct getPitch() value, so its size tells how many different
// pitches sound, not how many notes.
std::set<int> pitchClassesOf (const MusicTheory::Chord& chord)
{
    std::set<int> pitchClasses;

    for (const auto& note : chord.getNotes())
        pitchClasses.insert (note->getPitch());

    return pitchClasses;
}
} // namespace

Chord::Chord (const std::vector<unsigned char>& midiNotes, const std::shared_ptr<const MusicTheory::Chord>& builtChord)
{
    setMidiNotes (midiNotes, builtChord);
}

Chord::Chord (const std::vector<unsigned char>& midiNotes, std::shared_ptr<const MusicTheory::Chord> reading, bool asBuilt)
    : givenMidiNotes (midiNotes), internalChord (std::move (reading)), readAsBuilt (asBuilt)
{
}

// The reading is stored as given, so it must not be null. readAsBuilt stays false, which makes
// getName() treat it as a recognised chord.
Chord Chord::asRecognised (const std::vector<unsigned char>& midiNotes, std::shared_ptr<const MusicTheory::Chord> recognised)
{
    return { midiNotes, std::move (recognised), false };
}

void Chord::setMidiNotes (const std::vector<unsigned char>& midiNotes, const std::shared_ptr<const MusicTheory::Chord>& builtChord)
{
    const auto& catalogue = MusicTheory::ChordsData::get();
    const std::vector<int> notes (midiNotes.begin(), midiNotes.end());
    givenMidiNotes = midiNotes;
    internalChord = builtChord != nullptr ? catalogue.readChordOnMidiNotes (*builtChord, notes) : nullptr;
    // Must be taken before the fallbacks below fill internalChord, or a recognised chord would
    // pass for a built one in getName().
    readAsBuilt = internalChord != nullptr;

    if (internalChord == nullptr && ! midiNotes.empty())
        internalChord = catalogue.getActiveChordFromMidiNotes (notes);

    // Covers both an empty note list and notes that recognition could not read.
    if (internalChord == nullptr)
        internalChord = catalogue.getRestChord();
}

void Chord::setScale (const std::shared_ptr<MusicTheory::Scale>& newScale)
{
    scale = newScale;
}

std::string Chord::getName() const
{
    // The music-theory chord would name one pitch class after its interval ("octave").
    if (const auto& notes = internalChord->getNotes(); ! notes.empty() && pitchClassesOf (*internalChord).size() == 1)
        return (notes.front()->getName() + " Unison").toStdString();

    // A recognised chord is named as its notes sound; a built one as it was built.
    if (readAsBuilt)
        return internalChord->getNameInScaleForChord (scale, false, internalChord).toStdString();

    const auto name = scale != nullptr ? internalChord->getNameInScale (scale, false) : internalChord->getName (false);
    return name.toStdString();
}

juce::AttributedString Chord::getDegree() const
{
    return scale != nullptr ? scale->getDegreeForChord (internalChord) : juce::AttributedString();
}

std::shared_ptr<const MusicTheory::Chord> Chord::getInternalChord (bool evenWithoutScale) const
{
    return scale != nullptr || evenWithoutScale ? internalChord : nullptr;
}

std::vector<unsigned char> Chord::getMidiNotes() const
{
    const auto& midiNotes = internalChord->getMidiNotes();
    std::vector<unsigned char> keys;
    keys.reserve (midiNotes.size());

    for (const auto midiNote : midiNotes)
        keys.push_back (static_cast<unsigned char> (midiNote));

    return keys;
}

std::shared_ptr<MusicTheory::Note> Chord::getRoot() const
{
    return internalChord->getRoot();
}

std::shared_ptr<MusicTheory::ChordType> Chord::getType() const
{
    return internalChord->getChordType();
}

bool Chord::isInScale() const
{
    return scale != nullptr && scale->containsChord (internalChord);
}

bool Chord::isRootInScale() const
{
    // A chord without a root counts as having its root outside the scale.
    if (scale == nullptr || internalChord->getRoot() == nullptr)
        return false;

    const auto rootPitch = internalChord->getRoot()->getPitch();
    const auto& scaleNotes = scale->getNotes();

    return std::any_of (scaleNotes.begin(), scaleNotes.end(), [rootPitch] (const auto& note) { return note->getPitch() == rootPitch; });
}

int Chord::countOutOfScaleNotes() const
{
    if (scale == nullptr)
        return 0;

    // Counts distinct pitches, not notes: against C major, a chord of C and two F sharps an octave
    // apart gives 1.
    const auto pitchClasses = pitchClassesOf (*internalChord);
    return static_cast<int> (std::count_if (pitchClasses.begin(), pitchClasses.end(), [this] (int pitch) { return ! scale->containsPitch (pitch); }));
}
} // namespace Tonvia::Sequencer
