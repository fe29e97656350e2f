#pragma once

#include "State/Utils.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <ostream>

namespace Tonvia::State::Testing
{
// "Eb maj": the root in any spelling, a blank, the chord type's name; "null" for no chord.
juce::String nameOf (const Utils::ConstChordPtr& chord);
juce::StringArray namesOf (const Utils::ChordList& chords);

// The same names spelled as nameOf spells them, so expectations may use flats or sharps.
juce::StringArray chordNames (std::initializer_list<const char*> names);

// The scale "<root> Major scale" or "<root> Minor scale".
Utils::ScalePtr majorKey (const juce::String& root);
Utils::ScalePtr minorKey (const juce::String& root);

// The MIDI notes' pitch classes, ascending, each once.
std::vector<int> pitchClassesOf (const std::vector<int>& midiNotes);
} // namespace Tonvia::State::Testing

namespace juce
{
// Readable failures for lists of chord names.
inline void PrintTo (const StringArray& names, std::ostream* stream)
{
    *stream << "{ " << names.joinIntoString (", ") << " }";
}
} // namespace juce
