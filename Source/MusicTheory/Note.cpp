/*
 * Measures distances between pitch classes and spells a note on a chosen letter.
 * getNameAsPitchClass does the spelling; getNameAsDegreeAbove picks the letter from the distance
 * to a root, and getSpellings tries all seven letters. These three read the shared note catalogue,
 * so they must not run while that catalogue is being built.
 */
#include "MusicTheory/Note.h"

#include "MusicTheory/Midi.h"
#include "MusicTheory/NotesData.h"

#include <algorithm>
#include <array>

#include <cstdlib>

namespace Tonvia::MusicTheory
{
Note::Note (int pitchToUse, bool isAccidentalToUse, juce::String nameToUse, juce::String flatNameToUse,
            juce::String sharpNameToUse, juce::Uuid uuidToUse)
    : uuid (uuidToUse),
      pitch (pitchToUse),
      accidental (isAccidentalToUse),
      name (std::move (nameToUse)),
      flatName (std::move (flatNameToUse)),
      sharpName (std::move (sharpNameToUse))
{
}

juce::String Note::getFlatName() const
{
    // A one-letter name is a natural note, which has a single plain spelling.
    return name.length() < 2 ? name : flatName;
}

juce::String Note::getSharpName() const
{
    return name.length() < 2 ? name : sharpName;
}

int Note::getSemitoneIntervalWithNote (const std::shared_ptr<Note>& other) const
{
    const auto difference = other->pitch - pitch;
    // From B (11) up to C (0) the difference is -11, which becomes 1.
    return difference < 0 ? difference + 12 : difference;
}

int Note::getAbsSemitoneIntervalWithNote (const std::shared_ptr<Note>& other) const
{
    return std::abs (other->pitch - pitch);
}

juce::String Note::getNameAsPitchClass (juce::StringRef naturalLetter) const
{
    const auto letterNote = NotesData::get().getNoteFromName (naturalLetter);

    if (letterNote == nullptr)
        return {};

    // Pitch 0 on "B" gives -11: the sign flips to "#" and the count becomes 1, hence "B#". A
    // distance of 6 is not flipped.
    const auto difference = pitch - letterNote->pitch;
    auto accidentalSign = difference < 0 ? "b" : "#";
    auto count = std::abs (difference);

    // Seven or more semitones the other way round is the shorter spelling.
    if (count >= 7)
    {
        accidentalSign = difference < 0 ? "#" : "b";
        count = 12 - count;
    }

    return juce::String (naturalLetter) + juce::String::repeatedString (accidentalSign, count);
}

juce::String Note::getNameAsDegreeAbove (const Note& root, const juce::String& rootLetter, bool preferFlats) const
{
    // The letter steps above the root's letter of each semitone distance; the tritone also tries the fifth.
    static constexpr std::array<size_t, 12> letterSteps { 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 };
    constexpr auto tritone = 6;
    const auto& letters = NotesData::get().naturalNoteNames;
    // An unknown letter leaves the index at letters.size(), which is tested before onStep is first
    // called.
    const auto rootIndex = static_cast<size_t> (std::find (letters.begin(), letters.end(), rootLetter) - letters.begin());
    const auto interval = Midi::getPitchClass (pitch - root.pitch);
    const auto onStep = [&] (size_t step) { return getNameAsPitchClass (letters[(rootIndex + step) % letters.size()]); };
    const auto plainName = preferFlats ? getFlatName() : getSharpName();

    if (rootIndex >= letters.size())
        return plainName;

    auto spelled = onStep (letterSteps[static_cast<size_t> (interval)]);

    if (interval == tritone)
    {
        // Above B, F is "E#" on the fourth and "F" on the fifth, so the shorter "F" wins. Above C,
        // "F#" and "Gb" tie and preferFlats decides.
        const auto lowered = onStep (4);

        if (lowered.length() < spelled.length() || (lowered.length() == spelled.length() && preferFlats))
            spelled = lowered;
    }

    // More than two characters means at least two accidentals: a minor third above Gb would be
    // "Bbb", so "A" is returned.
    return spelled.length() > 2 ? plainName : spelled;
}

juce::StringArray Note::getSpellings() const
{
    juce::StringArray spellings;

    for (const auto& letter : NotesData::get().naturalNoteNames)
        if (const auto spelling = getNameAsPitchClass (letter); spelling.length() <= 2)
            spellings.add (spelling);

    return spellings;
}
} // namespace Tonvia::MusicTheory
