#pragma once

#include "UI/Components/UndoStack.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** The desktop window "Undo actions" around the undo history list. Built hidden; whoever shows
    it sets its size, and its close button only hides it. */
class UndoWindow : public juce::DocumentWindow
{
public:
    /** A hidden, resizable window with a native title bar showing the processor's history. */
    explicit UndoWindow (Tonvia::Plugin::PluginAudioProcessor& processor);
    ~UndoWindow() override;

    /** The history list the window shows. */
    UndoStack& getUndoStack() noexcept { return stack; }

    /** The stack fills the window. */
    void resized() override;

    /** Hides the window. */
    void closeButtonPressed() override;

private:
    Tonvia::Plugin::PluginAudioProcessor& processor;
    UndoStack stack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoWindow)
};
} // namespace Tonvia::UI::Components
