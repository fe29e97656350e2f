/*
 * Builds a chord set once and derives new objects from it without changing it. Voicings are held
 * as shared pointers; getChords makes chords from them on request, and getTransposedSet rebuilds
 * them at a new transposition and hands them to the private constructor, which copies the rest.
 */
#include "Data/ChordSet.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Voicing.h"

namespace Tonvia::Data
{
ChordSet::ChordSet (juce::String nameToUse, Voicings voicingsToUse, juce::String categoryToUse, juce::String subfolderToUse,
                    juce::Uuid uuidToUse, int idToUse, juce::String typeToUse, juce::String entryCategoryToUse,
                    juce::String sourceToUse, juce::String fileNameToUse)
    : name (std::move (nameToUse)),
      voicings (std::move (voicingsToUse)),
      category (std::move (categoryToUse)),
      subfolder (std::move (subfolderToUse)),
      uuid (uuidToUse),
      id (idToUse),
      type (std::move (typeToUse)),
      entryCategory (std::move (entryCategoryToUse)),
      source (std::move (sourceToUse)),
      fileName (std::move (fileNameToUse)),
      transposition (0)
{
}

// The members are const, so the new voicings and transposition have to go in here; the UUID and id
// stay those of the source set.
ChordSet::ChordSet (const ChordSet& other, Voicings newVoicings, int newTransposition)
    : name (other.name),
      voicings (std::move (newVoicings)),
      category (other.category),
      subfolder (other.subfolder),
      uuid (other.uuid),
      id (other.id),
      type (other.type),
      entryCategory (other.entryCategory),
      source (other.source),
      fileName (other.fileName),
      transposition (newTransposition)
{
}

ChordSet::Chords ChordSet::getChords (int octave) const
{
    Chords chords;
    chords.reserve (voicings.size());

    for (const auto& voicing : voicings)
        chords.push_back (std::make_shared<MusicTheory::Chord> (voicing, octave, 0));

    return chords;
}

std::shared_ptr<ChordSet> ChordSet::getTransposedSet (const std::shared_ptr<const ChordSet>& set, int semitones)
{
    if (set == nullptr)
        return nullptr;

    Voicings transposed;
    transposed.reserve (set->voicings.size());

    // The semitones replace an earlier transposition rather than add to it: a copy made at 3 and
    // transposed by 2 records 2, not 5.
    for (const auto& voicing : set->voicings)
        transposed.push_back (std::make_shared<MusicTheory::Voicing> (voicing->intervals, voicing->kind, voicing->rootOffset, semitones));

    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<ChordSet> (new ChordSet (*set, std::move (transposed), semitones));
}
} // namespace Tonvia::Data
