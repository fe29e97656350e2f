#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class Voicing;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Data
{
/** A named, ordered list of voicings, one per chord, with the texts that place it in the Browse menus.

    Held by shared ownership and never changed after construction, so a set handed out stays valid
    and unchanged after the catalogue that held it has been reloaded.
*/
class ChordSet
{
public:
    using Voicings = std::vector<std::shared_ptr<MusicTheory::Voicing>>;
    using Chords = std::vector<std::shared_ptr<MusicTheory::Chord>>;

    /** A set with transposition 0. */
    ChordSet (juce::String name, Voicings voicings, juce::String category, juce::String subfolder, juce::Uuid uuid, int id,
              juce::String type, juce::String entryCategory, juce::String source, juce::String fileName);

    /** One new chord per voicing, in order, at the octave and inversion 0. */
    Chords getChords (int octave) const;

    /** A copy whose voicings are new objects transposed by the semitones; null for a null set. */
    static std::shared_ptr<ChordSet> getTransposedSet (const std::shared_ptr<const ChordSet>& set, int semitones);

    /** Display name. */
    const juce::String name;

    /** One voicing per chord, in playing order. */
    const Voicings voicings;

    /** Catalogue group: "Voicings", "Song Sets", "Artist Sets", "Community", "Uncommon",
        "Common Progressions", "Explore", "User", or empty for a set built for export.
    */
    const juce::String category;

    /** Sub-menu inside the category: genre, artist, progression or user folder; may be empty. */
    const juce::String subfolder;

    const juce::Uuid uuid;

    /** Counted from 0 in load order within the set's id space. */
    const int id;

    /** Entry type, also the source kind of the set's voicings. */
    const juce::String type;

    /** The catalogue entry's own category; the Explore views group their sets by it. */
    const juce::String entryCategory;

    const juce::String source;

    /** The user file's name with its extension, or the export target's; empty for catalogue sets. */
    const juce::String fileName;

    /** Semitones; 0 except in a copy made by getTransposedSet. */
    const int transposition;

private:
    ChordSet (const ChordSet& other, Voicings newVoicings, int newTransposition);

    JUCE_LEAK_DETECTOR (ChordSet)
};
} // namespace Tonvia::Data
