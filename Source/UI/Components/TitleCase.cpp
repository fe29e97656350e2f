/*
 * Copies the text in one pass, carrying a flag that says whether the previous character was white
 * space; it starts true so the first character counts.
 */
#include "UI/Components/TitleCase.h"

namespace Tonvia::UI::Components
{
juce::String toTitleCase (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    auto wordStart = true;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        result += wordStart ? juce::CharacterFunctions::toUpperCase (c) : c;
        wordStart = juce::CharacterFunctions::isWhitespace (c);
    }

    return result;
}
} // namespace Tonvia::UI::Components
