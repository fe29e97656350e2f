#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The undo history of the plug-in instance as a list, one row per undoable transaction, newest
    first and numbered ("3. TrackComponent::splitClip" above "2. …"). Follows the history live. */
class UndoStack : public juce::Component, public juce::ChangeListener
{
public:
    /** The rows of the list box, read from the undo manager. */
    class ListBoxModel : public juce::ListBoxModel
    {
    public:
        /** Reads the undo manager's history. */
        explicit ListBoxModel (juce::UndoManager& undoManager);

        /** The number of undo descriptions. */
        int getNumRows() override;

        /** "n. name" for a row, numbered so that the oldest step is 1; empty outside the history. */
        juce::String getRowText (int rowNumber) const;

        /** The row's number and transaction name, centred on a dark row with a separator. */
        void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;

    private:
        juce::UndoManager& undoManager;
    };

    /** Lists the processor's undo history and follows its changes. */
    explicit UndoStack (Tonvia::Plugin::PluginAudioProcessor& processor);
    ~UndoStack() override;

    /** The list box, for whoever shows or inspects the rows. */
    juce::ListBox& getListBox() noexcept { return listBox; }

    /** The list box fills the component. */
    void resized() override;

    /** The history changed: the list updates its rows. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    Tonvia::Plugin::PluginAudioProcessor& processor;
    ListBoxModel model;
    juce::ListBox listBox { {}, &model };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoStack)
};
} // namespace Tonvia::UI::Components
