#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Tonvia::UI::Components
{
/** The two dialogs of a chord tile's menu, behind an interface so that headless tests answer
    them; the framework's own ones need a display. Message thread only. */
class ChordDialogs
{
public:
    virtual ~ChordDialogs() = default;

    /** Asks a warning question with the buttons "Yes" (1) and "No" (0), centred on the editor;
        `done` hears the answer when the window closes. */
    virtual void askYesNo (juce::Component& editor, const juce::String& title, const juce::String& message,
                           std::function<void (int)> done) = 0;

    /** Lets the user name a file to save, starting in the folder and warning about overwriting;
        a new request replaces an open one. `done` hears the file, empty when cancelled. */
    virtual void chooseFileToSave (const juce::String& title, const juce::File& folder, const juce::String& pattern,
                                   std::function<void (const juce::File&)> done) = 0;

    /** Tells the user that something failed, in a warning window with an "OK" button. */
    virtual void showFailure (const juce::String& title, const juce::String& message) = 0;

    /** The framework's alert window and file chooser. */
    static std::unique_ptr<ChordDialogs> createFrameworkDialogs();
};
} // namespace Tonvia::UI::Components
