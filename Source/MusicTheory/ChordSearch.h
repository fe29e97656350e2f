#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;

/** The catalogue chords that a typed name may mean ("C maj7", "dim", "Am", "Db"), as new chords at octave 2,
    roots in pitch order. Stops after the root whose chords take the count past 299.
*/
std::vector<std::shared_ptr<Chord>> searchChords (const juce::String& query);
} // namespace Tonvia::MusicTheory
