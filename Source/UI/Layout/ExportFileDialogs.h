#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Tonvia::UI::Layout
{
/** How the export pages ask for the file to write and tell the user that an export failed. Both
    functions can be replaced (tests write to a given path and record the failures); left empty
    they open the system's save dialog and an alert window. Message thread only. */
struct ExportFileDialogs
{
    /** Hears the chosen file; a default file when the dialog was cancelled. */
    using Chosen = std::function<void (const juce::File&)>;

    /** Asks for a file: title, wildcard pattern, `juce::FileBrowserComponent` flags, and the
        callback. */
    std::function<void (const juce::String& title, const juce::String& pattern, int flags, Chosen chosen)> chooseFile;

    /** Shows a failure message. */
    std::function<void (const juce::String& message)> showFailure;

    /** Asks for a file through `chooseFile`, or else through a new asynchronous native chooser
        kept in `holder` (which replaces and so closes the previous one). */
    void askForFile (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title, const juce::String& pattern, int flags,
                     Chosen chosen) const;

    /** Tells the user that writing the file failed, and why when the reason is known. */
    void reportFailure (const juce::File& file, const juce::String& reason) const;
};
} // namespace Tonvia::UI::Layout
