/*
 * Routes file choice and failure messages either to the replaceable functions or to JUCE's own
 * dialogs.
 */
#include "UI/Layout/ExportFileDialogs.h"

namespace Tonvia::UI::Layout
{
void ExportFileDialogs::askForFile (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title, const juce::String& pattern,
                                    int flags, Chosen chosen) const
{
    // With a replacement set, the holder is left untouched and the callback may run before this
    // returns.
    if (chooseFile)
    {
        chooseFile (title, pattern, flags, std::move (chosen));
        return;
    }

    holder = std::make_unique<juce::FileChooser> (title, juce::File(), pattern, true);
    // launchAsync() returns at once, so the chooser has to live on in the holder until the
    // callback runs.
    holder->launchAsync (flags, [chosen = std::move (chosen)] (const juce::FileChooser& chooser) { chosen (chooser.getResult()); });
}

void ExportFileDialogs::reportFailure (const juce::File& file, const juce::String& reason) const
{
    // The message names the file without its folder, as in: Could not export "song.wav": disk
    // full.
    auto message = "Could not export \"" + file.getFileName() + "\"";
    if (reason.isNotEmpty())
        message << ": " << reason;

    if (showFailure)
        showFailure (message);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Export", message);
}
} // namespace Tonvia::UI::Layout
