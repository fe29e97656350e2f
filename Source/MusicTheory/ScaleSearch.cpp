/*
 * Tests one scale against typed text, first by its full name, then by each spelling of its root
 * with the type name or a chord suffix.
 */
#include "MusicTheory/ScaleSearch.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"

namespace Tonvia::MusicTheory
{
namespace
{
    // The scale type a chord's quality after its root stands for, or nothing.
    juce::String typeNameOfChordSuffix (const juce::String& suffix)
    {
        // Case counts only for the single letter, where "m" is minor and "M" is major.
        if (suffix == "m" || suffix.equalsIgnoreCase ("min"))
            return "Minor scale";

        if (suffix == "M" || suffix.equalsIgnoreCase ("maj"))
            return "Major scale";

        return {};
    }
} // namespace

bool scaleMatchesSearch (const Scale& scale, const juce::String& text)
{
    const auto& typeName = scale.getType()->name;

    if (text.isEmpty() || scale.getName().containsIgnoreCase (text))
        return true;

    for (const auto& spelling : scale.getNote()->getSpellings())
    {
        if ((spelling + " " + typeName).containsIgnoreCase (text))
            return true;

        // "F# min" with the spelling "F#" leaves "min" after trimming, which stands for "Minor
        // scale".
        if (text.startsWithIgnoreCase (spelling) && typeNameOfChordSuffix (text.substring (spelling.length()).trim()) == typeName)
            return true;
    }

    return false;
}
} // namespace Tonvia::MusicTheory
