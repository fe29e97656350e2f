#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** The browsers' one-line search field: a search icon at its left, a placeholder while it is
    empty and unfocused, and a thin outline. */
class SearchTextEditor : public juce::TextEditor
{
public:
    /** An empty, editable single-line field showing the placeholder while empty. */
    explicit SearchTextEditor (juce::String placeholder);

    /** Draws the search icon into the left indent. */
    void paint (juce::Graphics&) override;
    /** The placeholder (while empty and unfocused) and the outline. */
    void paintOverChildren (juce::Graphics&) override;

private:
    juce::String placeholder;
    juce::Image searchIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchTextEditor)
};
} // namespace Tonvia::UI::Components
