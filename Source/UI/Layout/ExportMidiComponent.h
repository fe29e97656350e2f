#pragma once

#include "Plugin/PluginProcessor.h"
#include "UI/Components/HelpButton.h"
#include "UI/Layout/ExportFileDialogs.h"
#include "UI/Layout/ExportOptionRow.h"

namespace Tonvia::UI::Layout
{
/** The "Export MIDI" page: range and file format, and the button that asks for a MIDI file and
    writes the main arrangement into it at once. */
class ExportMidiComponent : public juce::Component
{
public:
    explicit ExportMidiComponent (Plugin::PluginAudioProcessor& processor);
    ~ExportMidiComponent() override;

    /** The options for a file from the two combo ids; an unknown range id gives the loop. */
    static Plugin::PluginAudioProcessor::MidiExportOptions makeOptions (const juce::File& file, int rangeId, int formatId);

    /** Asks for the file and writes it; a failed write is reported. */
    void exportPressed();

    /** Writes the file with the current choices; a refused or failed export is reported. */
    void writeFile (const juce::File& file);

    /** Replaces how files are asked for and failures shown. */
    void setDialogs (ExportFileDialogs newDialogs) { dialogs = std::move (newDialogs); }

    /** The current choices, as combo ids. */
    int rangeId = 1, formatId = 1;

    Components::HelpButton& getExportButton() noexcept { return exportButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    juce::Image background;
    Components::HelpButton exportButton { "Export MIDI" };
    ExportOptionRow range, format;
    std::unique_ptr<juce::FileChooser> fileChooser;
    ExportFileDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportMidiComponent)
};
} // namespace Tonvia::UI::Layout
