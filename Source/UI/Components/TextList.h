#pragma once

#include "UI/Components/List.h"
#include "UI/Components/TextListRow.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** A list of plain text rows, 44 pixels high. */
class TextList : public List<TextListRow>
{
public:
    explicit TextList (Tonvia::Plugin::PluginAudioProcessor& processor);

    /** Set by the owner, who also disables the list box: unselected rows go grey. */
    bool disabled = false;

    /** A new row on this list. */
    TextListRow* createNewListRow (const TextListEntry& entry) override;

    /** The rows paint themselves. */
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    /** Sets the eight row colours and the row height on a list. */
    static void setRowLook (juce::Component& list, juce::ListBox& listBox);

    /** Copies the eight row colours of a list onto one of its rows. */
    static void copyRowColours (const juce::Component& list, juce::Component& row);

private:
    Tonvia::Plugin::PluginAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextList)
};
} // namespace Tonvia::UI::Components
