/*
 * Writes a MIDI file from two combo choices. The button opens the save dialog, whose callback
 * passes the file to writeFile(); that builds the options with makeOptions() and calls the
 * processor. The export returns its result directly, so unlike the audio page there is no progress
 * bar and no completion callback.
 */
#include "UI/Layout/ExportMidiComponent.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace Images = Tonvia::Assets::Images;

// The default ids equal the initial values of rangeId and formatId, so the options are right
// before the combos have sent their first change.
ExportMidiComponent::ExportMidiComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      background (juce::ImageCache::getFromMemory (Images::export_midi_bg_png, Images::export_midi_bg_pngSize)),
      range (*this, "Export Range", "ExportRangeLabel", "ExportRangeCombo", { { "Loop", 1 }, { "Arrangement", 2 } }, 1, rangeId),
      format (*this, "MIDI File Format", "TrackFormatLabel", "TrackFormatCombo", { { "Single Track", 1 }, { "Multi Track", 2 } }, 1, formatId)
{
    addAndMakeVisible (exportButton);
    exportButton.onClick = [this] { exportPressed(); };
}

ExportMidiComponent::~ExportMidiComponent() = default;

Plugin::PluginAudioProcessor::MidiExportOptions ExportMidiComponent::makeOptions (const juce::File& file, int rangeChoice, int formatChoice)
{
    Plugin::PluginAudioProcessor::MidiExportOptions options;
    options.file = file;
    // Id 2, Arrangement, becomes range 0 and other ids become range 1, the loop.
    options.range = rangeChoice == 2 ? 0 : 1;
    // Any id but 1 gives a multi-track file, including 0 for no selection.
    options.singleTrack = formatChoice == 1;
    return options;
}

void ExportMidiComponent::exportPressed()
{
    // The framework's chooser never asks before replacing a file on Linux unless told to.
    const auto dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
    dialogs.askForFile (fileChooser, "Save MIDI location:", "*.mid", dialogFlags,
                        [page = juce::Component::SafePointer<ExportMidiComponent> (this)] (const juce::File& file)
                        {
                            // Cancelling gives a default file, which must not reach the export.
                            if (page != nullptr && file != juce::File())
                                page->writeFile (file);
                        });
}

void ExportMidiComponent::writeFile (const juce::File& file)
{
    if (const auto result = processor.exportMidi (makeOptions (file, rangeId, formatId)); result.failed())
        dialogs.reportFailure (file, result.getErrorMessage());
}

void ExportMidiComponent::paint (juce::Graphics& g)
{
    // The image is scaled to fit and keeps its proportions, so a page of another shape shows
    // uncovered edges.
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void ExportMidiComponent::resized()
{
    // Two rows of 30 pixels with a 15 pixel gap after each make the block 90 high.
    ExportOptionRow::layOutPage (getLocalBounds(), 90, { &range, &format }, exportButton);
}
} // namespace Tonvia::UI::Layout
