#pragma once

#include "Sequencer/Note.h"
#include "Sequencer/TransformedNote.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class ChordType;
class Note;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Sequencer
{
/** The chord a note sequence shows for its notes: the MIDI notes recognised once as a
    music-theory chord (the rest chord when they form none), judged in a scale when one is set.

    A chord known beforehand (the one a row built) names the notes instead of recognition while they
    sound its pitch classes, or all of them moved by the same interval: the notes alone cannot tell an
    inverted E min7 from a G 6.
*/
class Chord
{
public:
    explicit Chord (const std::vector<unsigned char>& midiNotes, const std::shared_ptr<const MusicTheory::Chord>& builtChord = nullptr);

    /** The chord of the notes with their recognition made already: `recognised` is what
        recognising exactly these notes reads, kept instead of recognising them again. */
    static Chord asRecognised (const std::vector<unsigned char>& midiNotes, std::shared_ptr<const MusicTheory::Chord> recognised);

    /** Reads the notes again, as the built chord when it fits them (see the class); the scale stays. */
    void setMidiNotes (const std::vector<unsigned char>& midiNotes, const std::shared_ptr<const MusicTheory::Chord>& builtChord = nullptr);

    /** An empty pointer removes the scale. */
    void setScale (const std::shared_ptr<MusicTheory::Scale>& newScale);

    /** The scale the chord is judged in; empty when none is set. */
    const std::shared_ptr<MusicTheory::Scale>& getScale() const noexcept { return scale; }

    /** "C Unison" for one pitch class, the name in the scale when there is one, "Rest" for none. */
    std::string getName() const;

    /** The degree in the scale (roman numeral and suffix); empty without a scale. */
    juce::AttributedString getDegree() const;

    /** The recognised chord when a scale is set or `evenWithoutScale` is true, else empty. */
    std::shared_ptr<const MusicTheory::Chord> getInternalChord (bool evenWithoutScale) const;

    /** The recognised chord's MIDI notes in its own order; empty for the rest chord. */
    std::vector<unsigned char> getMidiNotes() const;

    /** The MIDI notes the chord was recognised from, as they were given. */
    const std::vector<unsigned char>& getGivenMidiNotes() const noexcept { return givenMidiNotes; }

    std::shared_ptr<MusicTheory::Note> getRoot() const;
    std::shared_ptr<MusicTheory::ChordType> getType() const;

    /** These three answer false, false and 0 without a scale. */
    bool isInScale() const;
    bool isRootInScale() const;
    int countOutOfScaleNotes() const;

    /** The keys of the notes in their order, duplicates kept: what note sequences recognise. */
    template <class NoteList>
    static std::vector<unsigned char> getMidiNotes (const NoteList& notes)
    {
        std::vector<unsigned char> keys;
        keys.reserve (notes.size());

        for (const auto& note : notes)
        {
            if constexpr (std::is_same_v<std::decay_t<decltype (note)>, TransformedNote>)
                keys.push_back (note.noteKey);
            else
                keys.push_back (note->noteKey);
        }

        return keys;
    }

private:
    Chord (const std::vector<unsigned char>& midiNotes, std::shared_ptr<const MusicTheory::Chord> reading, bool asBuilt);

    std::vector<unsigned char> givenMidiNotes;
    std::shared_ptr<const MusicTheory::Chord> internalChord;
    std::shared_ptr<MusicTheory::Scale> scale;
    bool readAsBuilt = false;
};
} // namespace Tonvia::Sequencer
