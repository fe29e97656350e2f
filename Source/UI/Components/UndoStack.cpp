/*
 * Fills a list box from the undo manager's descriptions. The model keeps no copy of the history:
 * the row count and each row's text are asked for afresh, so when the manager broadcasts a change
 * the component only has to make the list box read again.
 */
#include "UI/Components/UndoStack.h"

#include "Plugin/PluginProcessor.h"

namespace Tonvia::UI::Components
{
UndoStack::ListBoxModel::ListBoxModel (juce::UndoManager& manager) : undoManager (manager) {}

int UndoStack::ListBoxModel::getNumRows()
{
    return undoManager.getUndoDescriptions().size();
}

juce::String UndoStack::ListBoxModel::getRowText (int rowNumber) const
{
    const auto descriptions = undoManager.getUndoDescriptions();
    const auto count = descriptions.size();

    if (rowNumber < 0 || rowNumber >= count)
        return {};

    // The descriptions come newest first, so the number counts down: with three steps, row 0 gives
    // 3 - 0 = "3. " and row 2 gives "1. ".
    return juce::String (count - rowNumber) + ". " + descriptions[rowNumber];
}

void UndoStack::ListBoxModel::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool)
{
    const auto text = getRowText (rowNumber);

    if (text.isEmpty())
        return;

    g.fillAll (juce::Colour::fromString ("#FF262626"));
    g.setColour (juce::Colour::fromString ("#FFFFFFFF"));
    g.drawText (text, 0, 0, width, height, juce::Justification::centred, true);
    g.setColour (juce::Colour::fromString ("#7FFFFFFF"));
    g.fillRect (0, height - 1, width, 1);
}

UndoStack::UndoStack (Tonvia::Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse), model (processor.getUndoManager())
{
    addAndMakeVisible (listBox);
    processor.getUndoManager().addChangeListener (this);
}

UndoStack::~UndoStack()
{
    processor.getUndoManager().removeChangeListener (this);
}

void UndoStack::resized()
{
    listBox.setBounds (getLocalBounds());
}

void UndoStack::changeListenerCallback (juce::ChangeBroadcaster*)
{
    listBox.updateContent();
    // Updating the content is not enough when the texts change but the row count stays the same,
    // so the rows are also redrawn.
    listBox.repaint();
}
} // namespace Tonvia::UI::Components
