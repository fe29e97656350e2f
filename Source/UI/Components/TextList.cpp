/*
 * Defines the look that plain and favourite text rows share: eight colours stored under component
 * colour ids, and the row height. The colours are set on the list first, and each row copies them
 * when it is constructed, so a later colour change on the list does not reach rows that already
 * exist.
 */
#include "UI/Components/TextList.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
// Paired by index with the colours in setRowLook. Both arrays must keep the same order and length,
// because the loop there runs over the size of this one.
constexpr int rowColourIds[] = { rowStrokeColourId, rowEdgeColourId, rowSelectedBackgroundColourId, rowHoveredBackgroundColourId,
                                 rowBackgroundColourId, rowHighlightedTextColourId, rowTextColourId, rowDisabledTextColourId };
} // namespace

TextList::TextList (Tonvia::Plugin::PluginAudioProcessor& processorToUse) : processor (processorToUse)
{
    setRowLook (*this, listBox);
}

void TextList::setRowLook (juce::Component& list, juce::ListBox& box)
{
    const juce::Colour colours[] = { Colours::PopUpMenuStroke,
                                     juce::Colours::transparentBlack,
                                     Colours::PopUpMenuSelectedBackground,
                                     Colours::PopUpMenuHoveredBackground,
                                     juce::Colours::transparentBlack,
                                     Colours::LabelBlack,
                                     Colours::LabelActiveDimmed,
                                     Colours::LabelDefaultDisabled };

    for (size_t i = 0; i < std::size (rowColourIds); ++i)
        list.setColour (rowColourIds[i], colours[i]);

    box.setRowHeight (44);
}

void TextList::copyRowColours (const juce::Component& list, juce::Component& row)
{
    for (const auto id : rowColourIds)
        row.setColour (id, list.findColour (id));
}

TextListRow* TextList::createNewListRow (const TextListEntry&)
{
    return new TextListRow (*this);
}
} // namespace Tonvia::UI::Components
