#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Tonvia::MusicTheory
{
/** A pitch class (C = 0 up to B = 11, -1 for the rest note).

    The note catalogue owns the only instance of each pitch class and hands out shared pointers to it,
    so two notes are the same pitch class exactly when they are the same object.
*/
class Note
{
public:
    Note (int pitch, bool isAccidental, juce::String name, juce::String flatName, juce::String sharpName, juce::Uuid uuid);

    const juce::Uuid& getUuid() const noexcept { return uuid; }
    int getPitch() const noexcept { return pitch; }
    bool isAccidental() const noexcept { return accidental; }

    /** The letter of a natural note ("C"), both spellings of an accidental ("C#/Db"). */
    const juce::String& getName() const noexcept { return name; }

    /** The letter for a natural note, otherwise the flat spelling ("Db"). */
    juce::String getFlatName() const;

    /** The letter for a natural note, otherwise the sharp spelling ("C#"). */
    juce::String getSharpName() const;

    /** The upward distance from this note to the other, 0-11. */
    int getSemitoneIntervalWithNote (const std::shared_ptr<Note>& other) const;

    /** The plain difference of the two pitch classes, 0-11, not folded (B is 11 from C). */
    int getAbsSemitoneIntervalWithNote (const std::shared_ptr<Note>& other) const;

    /** This note spelled on a natural letter: "Eb" for pitch 3 on "E", "B#" for pitch 0 on "B".
        Empty for a letter that is not a note name.
    */
    juce::String getNameAsPitchClass (juce::StringRef naturalLetter) const;

    /** This note spelled as a degree above a root spelled on that letter: a degree of the major
        scale on the root or a lowered one (b2, b3, b6, b7: "Eb" above C, "Cb" above Eb), the tritone
        as the simpler of the raised fourth and the lowered fifth (the flat one on a tie when
        preferFlats is set). A spelling that would need a double flat or sharp gives way to the flat
        name when preferFlats is set, else to the sharp name. */
    juce::String getNameAsDegreeAbove (const Note& root, const juce::String& rootLetter, bool preferFlats) const;

    /** Every spelling of the pitch class with at most one accidental, letters in order: "C" and "B#"
        for C, "C#" and "Db" for C#/Db. */
    juce::StringArray getSpellings() const;

private:
    const juce::Uuid uuid;
    const int pitch;
    const bool accidental;
    const juce::String name;
    const juce::String flatName;
    const juce::String sharpName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Note)
};
} // namespace Tonvia::MusicTheory
