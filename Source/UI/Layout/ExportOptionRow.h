#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Tonvia::UI::Layout
{
/** One choice of an export page: a label and a settings combo whose selected id is kept in the
    page's choice field. */
class ExportOptionRow
{
public:
    /** An item of the combo: its text and id. */
    struct Item
    {
        juce::String text;
        int id;
    };

    /** Builds both on the page; the combo starts at the default id, telling its change handler
        asynchronously, so the choice field is written once after construction. */
    ExportOptionRow (juce::Component& page, const juce::String& labelText, const juce::String& labelName, const juce::String& comboName,
                     const std::vector<Item>& items, int defaultId, int& choice);

    /** The label takes the left 120 pixels of the row, the combo its right-most 150. */
    void setBounds (juce::Rectangle<int> row);

    juce::Label label;
    juce::ComboBox combo;

    /** A page's layout: the button strip (the bottom 60 pixels of the page reduced by 30, the
        200 × 32 button centred in it) and, above it, the rows of 30 pixels 15 apart, centred
        as a block of `blockHeight`. Returns the button's bounds. */
    static juce::Rectangle<int> layOutPage (juce::Rectangle<int> page, int blockHeight, const std::vector<ExportOptionRow*>& rows,
                                            juce::Component& button);

private:
    JUCE_DECLARE_NON_COPYABLE (ExportOptionRow)
};
} // namespace Tonvia::UI::Layout
