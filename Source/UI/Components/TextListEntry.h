#pragma once

#include <juce_core/juce_core.h>

#include <any>

namespace Tonvia::UI::Components
{
/** One entry of a text list. */
struct TextListEntry
{
    /** The main text: shown, matched by the search text, and a favourites list's key. */
    juce::String text;
    /** Shown instead of `text` while a favourites list's primary text is off. */
    juce::String secondaryText;
    /** The owner's payload (the preset or chord set the row stands for); the list never looks in. */
    std::any data;
    /** A final choice rather than a folder: no arrow, and the only rows with a favourite star. */
    bool isFinal = true;
};

/** The entries of a favourites text list have the same fields. */
using TextFavoriteListEntry = TextListEntry;
} // namespace Tonvia::UI::Components
