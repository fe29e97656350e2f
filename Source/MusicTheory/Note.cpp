#include "MusicTheory/Note.h"

#include "MusicTheory/NotesData.h"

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
    return name.length() < 2 ? name : flatName;
}

juce::String Note::getSharpName() const
{
    return name.length() < 2 ? name : sharpName;
}

int Note::getSemitoneIntervalWithNote (const std::shared_ptr<Note>& other) const
{
    const auto difference = other->pitch - pitch;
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

juce::StringArray Note::getSpellings() const
{
    juce::StringArray spellings;

    for (const auto& letter : NotesData::get().naturalNoteNames)
        if (const auto spelling = getNameAsPitchClass (letter); spelling.length() <= 2)
            spellings.add (spelling);

    return spellings;
}
} // namespace Tonvia::MusicTheory
