#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class ChordType;
class Note;
class Scale;
class Voicing;

/** A root note and a chord type with the notes they give, a voicing and the MIDI notes of that
    voicing at an octave and an inversion. A chord without notes is the rest chord.

    Root, chord type, notes and voicing notes are fixed at construction; the MIDI notes are recomputed
    whenever the octave, the inversion index or the voicing is set. A chord takes no locks, so it must
    not be changed while another thread reads it.
*/
class Chord
{
public:
    using Notes = std::vector<std::shared_ptr<Note>>;

    /** The octaves whose base lies in the MIDI range (octave -2 starts at MIDI 0). Octaves and inversion
        indices come from documents and presets, so every constructor and setter clamps them.
    */
    static constexpr int lowestOctave = -2;
    static constexpr int highestOctave = 8;

    /** Enough inversions to carry a twelve-note voicing across the whole MIDI range, either way. */
    static constexpr int maximumInversion = 127;

    /** The chord type on a root, voiced on the type's own intervals. At octave 3 C sounds at MIDI 60. */
    Chord (std::shared_ptr<Note> root, std::shared_ptr<ChordType> chordType, int octave = 3, int inversionIdx = 0);

    /** The chord of a voicing, fitted into the scale unless the voicing's kind is absolute. */
    Chord (const std::shared_ptr<Scale>& scale, std::shared_ptr<Voicing> voicing, int octave, int inversionIdx);

    /** The chord of a voicing's intervals taken as they are. */
    explicit Chord (std::shared_ptr<Voicing> voicing, int octave = 3, int inversionIdx = 0);

    Chord (std::shared_ptr<Note> root, std::shared_ptr<ChordType> chordType, Notes notes, Notes voicingNotes,
           std::shared_ptr<Voicing> voicing, std::vector<int> intervals, int octave, int inversionIdx);

    /** A full copy, MIDI notes included; the voicing object is shared. */
    explicit Chord (const std::shared_ptr<const Chord>& other);

    /** Copies everything but the MIDI notes, which stay empty until the octave, inversion or voicing is next set. */
    Chord (const Chord& other);

    Chord& operator= (const Chord&) = delete;

    const std::shared_ptr<Note>& getRoot() const noexcept { return root; }
    const std::shared_ptr<ChordType>& getChordType() const noexcept { return chordType; }

    /** Whether the other chord has the same root pitch class and the same chord type: the same
        name, whatever its voicing, octave or inversion. */
    bool hasSameRootAndType (const Chord& other) const noexcept;

    /** The chord's notes: distinct notes for a voicing, one per formula item for a chord type. */
    const Notes& getNotes() const noexcept { return notes; }

    /** One note per voicing interval, in voicing order, duplicates kept. */
    const Notes& getVoicingNotes() const noexcept { return voicingNotes; }

    const std::shared_ptr<Voicing>& getVoicing() const noexcept { return voicing; }

    /** The voicing's intervals, ascending. */
    const std::vector<int>& getIntervals() const noexcept { return intervals; }

    /** Ascending; not limited to 0-127. Read in place: they change when the octave, the inversion
        or the voicing is next set. */
    const std::vector<int>& getMidiNotes() const noexcept { return midiNotes; }

    /** What the chord would sound at another octave (clamped like setOctave); the chord is not changed. */
    std::vector<int> getMidiNotesAtOctave (int octaveToUse) const;

    /** Takes the voicing's intervals; root, chord type and notes stay. For the kind "chord", interval 0
        sounds the root in the octave's base. */
    void setVoicing (std::shared_ptr<Voicing> newVoicing);

    /** Clamped to lowestOctave..highestOctave. */
    void setOctave (int newOctave);
    int getOctave() const noexcept { return octave; }

    /** 0 plays the voicing unchanged, positive values move the lowest notes up, negative ones the highest down;
        clamped to plus or minus maximumInversion.
    */
    void setInversionIdx (int newInversionIdx);
    int getInversionIdx() const noexcept { return inversionIdx; }

    /** The root's name, spelled as the scale spells it when one is given. */
    juce::String getPitchName (const std::shared_ptr<Scale>& scale) const;

    /** The name of what sounds: "C maj", "C maj / E" with the bass shown, "C Unison", "Rest". */
    juce::String getName (bool showBass) const;
    juce::String getNameInScale (const std::shared_ptr<Scale>& scale, bool showBass) const;
    juce::String getNameInScaleForChord (const std::shared_ptr<Scale>& scale, bool showBass,
                                         const std::shared_ptr<const Chord>& recognisedChord) const;

private:
    struct Content;

    Chord (Content content, int octave, int inversionIdx);

    static Content fromChordType (std::shared_ptr<Note> root, std::shared_ptr<ChordType> chordType);
    static Content fromVoicingIntervals (std::shared_ptr<Voicing> voicing);
    static Content fromVoicing (std::shared_ptr<Voicing> voicing, int octave, int inversionIdx);
    static Content fromVoicingInScale (const std::shared_ptr<Scale>& scale, std::shared_ptr<Voicing> voicing, int octave,
                                       int inversionIdx);

    static std::vector<int> fittedIntervals (const Voicing& voicing, const Scale& scale);
    static void identify (Content& content, const std::shared_ptr<Chord>& match, int octave, int inversionIdx, bool inScale);
    static std::vector<int> computeMidiNotes (const std::vector<int>& sortedIntervals, const Voicing& voicing, int octave,
                                              int inversionIdx);
    void update();

    std::shared_ptr<Note> root;
    std::shared_ptr<ChordType> chordType;
    Notes notes;
    Notes voicingNotes;
    std::shared_ptr<Voicing> voicing;
    std::vector<int> midiNotes;
    std::vector<int> intervals;
    int inversionIdx = 0;
    int octave = 3;

    JUCE_LEAK_DETECTOR (Chord)
};
} // namespace Tonvia::MusicTheory
