/*
 * Wraps the history list in a desktop window that owns it as a member and hides on close, so it
 * can be shown again.
 */
#include "UI/Components/UndoWindow.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
UndoWindow::UndoWindow (Tonvia::Plugin::PluginAudioProcessor& processorToUse)
    : juce::DocumentWindow ("Undo actions", Stylesheet::Colours::MainFill, juce::DocumentWindow::closeButton, true),
      processor (processorToUse), stack (processor)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setDraggable (true);
    setContentNonOwned (&stack, true);
}

UndoWindow::~UndoWindow()
{
    // The stack is destroyed before the base window, so it is detached while both still exist.
    clearContentComponent();
}

void UndoWindow::resized()
{
    juce::DocumentWindow::resized();
    stack.setBounds (getLocalBounds());
}

void UndoWindow::closeButtonPressed()
{
    setVisible (false);
}
} // namespace Tonvia::UI::Components
