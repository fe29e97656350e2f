/*
 * Saves the chord set in one step on the message thread, without options or a progress display.
 * The button opens the save dialog, and its callback calls the processor and reports a failed
 * result.
 */
#include "UI/Layout/ExportChordSetComponent.h"

namespace Tonvia::UI::Layout
{
ExportChordSetComponent::ExportChordSetComponent (Plugin::PluginAudioProcessor& processorToUse) : processor (processorToUse)
{
    addAndMakeVisible (exportButton);
    exportButton.onClick = [this] { exportPressed(); };
}

ExportChordSetComponent::~ExportChordSetComponent() = default;

void ExportChordSetComponent::exportPressed()
{
    const auto dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;
    dialogs.askForFile (fileChooser, "Please select the location to save the chord set", "*.xml", dialogFlags,
                        [page = juce::Component::SafePointer<ExportChordSetComponent> (this)] (const juce::File& file)
                        {
                            // The page pointer is tested first because the lines below dereference
                            // it; a default file means the dialog was cancelled.
                            if (page == nullptr || file == juce::File())
                                return;

                            if (const auto result = page->processor.exportChordSet (file, page->source); result.failed())
                                page->dialogs.reportFailure (file, result.getErrorMessage());
                        });
}

void ExportChordSetComponent::resized()
{
    // The same margins and strip as ExportOptionRow::layOutPage(), so the button keeps its place
    // when the user switches pages.
    const auto strip = getLocalBounds().reduced (30).removeFromBottom (60);
    exportButton.setBounds (strip.withSizeKeepingCentre (200, 32));
}
} // namespace Tonvia::UI::Layout
