#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::UI::Components
{
/** The text with the first letter of every word upper-cased; a letter starts a word when it
    starts the text or follows white space. Other characters stay as they are, so the catalogue's
    lower-case family names read "Double Harmonic Major". */
juce::String toTitleCase (const juce::String& text);
} // namespace Tonvia::UI::Components
