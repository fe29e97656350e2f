#pragma once

#include "UI/Components/ListRow.h"
#include "UI/Components/TextListEntry.h"

#include <memory>

namespace Tonvia::UI::Components
{
class TextList;

/** A plain text row with an arrow on hover for entries that lead further. */
class TextListRow : public ListRow<TextListEntry>
{
public:
    /** Takes its colours from the list. */
    explicit TextListRow (TextList& list);
    ~TextListRow() override;

    /** Background, edges, text, and the arrow on a selected or hovered folder row. */
    void paint (juce::Graphics&) override;

    /** A text row's background, edges and text in the row's colours; a greyed row (unselected
        in a disabled list) keeps the plain background and the disabled text colour. */
    static void paintTextRow (juce::Graphics&, const juce::Component& row, const juce::String& text, bool selected, bool hovered,
                              bool greyed);

private:
    TextList& list;
    std::unique_ptr<juce::Drawable> arrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextListRow)
};
} // namespace Tonvia::UI::Components
