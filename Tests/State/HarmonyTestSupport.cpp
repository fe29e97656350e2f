/*
 * Turns chords and notes into plain names and numbers that tests can compare. Both actual and
 * expected names take the root's spelling from the note catalogue, so "Eb maj" and "D# maj" in an
 * expectation mean the same.
 */
#include "HarmonyTestSupport.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/Note.h"

#include <algorithm>

namespace Tonvia::State::Testing
{
juce::String nameOf (const Utils::ConstChordPtr& chord)
{
    if (chord == nullptr || chord->getRoot() == nullptr || chord->getChordType() == nullptr)
        return "null";

    return chord->getRoot()->getName() + " " + chord->getChordType()->name;
}

juce::StringArray namesOf (const Utils::ChordList& chords)
{
    juce::StringArray result;

    for (const auto& chord : chords)
        result.add (nameOf (chord));

    return result;
}

juce::StringArray chordNames (std::initializer_list<const char*> names)
{
    juce::StringArray result;

    for (const juce::String name : names)
    {
        // "Eb maj" splits into the root "Eb" and the rest " maj", which keeps its blank; an
        // unknown root becomes "?", which matches no real chord.
        const auto blank = name.indexOfChar (' ');
        const auto root = MusicTheory::Testing::note (name.substring (0, blank));
        result.add ((root != nullptr ? root->getName() : juce::String ("?")) + name.substring (blank));
    }

    return result;
}

Utils::ScalePtr majorKey (const juce::String& root)
{
    // The root must be a known note, as it is dereferenced unchecked.
    return MusicTheory::Testing::scale (MusicTheory::Testing::note (root)->getName() + " Major scale");
}

Utils::ScalePtr minorKey (const juce::String& root)
{
    return MusicTheory::Testing::scale (MusicTheory::Testing::note (root)->getName() + " Minor scale");
}

std::vector<int> pitchClassesOf (const std::vector<int>& midiNotes)
{
    std::vector<int> result;

    for (const auto midiNote : midiNotes)
        result.push_back (Midi::getPitchClass (midiNote));

    // std::unique removes only neighbouring duplicates, hence the sort first.
    std::sort (result.begin(), result.end());
    result.erase (std::unique (result.begin(), result.end()), result.end());
    return result;
}
} // namespace Tonvia::State::Testing
