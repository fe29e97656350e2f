#pragma once

#include "Plugin/PluginProcessor.h"
#include "UI/Components/HelpButton.h"
#include "UI/Layout/ExportFileDialogs.h"

namespace Tonvia::UI::Layout
{
/** The "Export Chord Set" page: one button that asks for a file and saves the chords of the main
    arrangement's master track as a user chord set. */
class ExportChordSetComponent : public juce::Component
{
public:
    explicit ExportChordSetComponent (Plugin::PluginAudioProcessor& processor);
    ~ExportChordSetComponent() override;

    /** Asks for the file and writes the chord set; a failure is reported with its reason. */
    void exportPressed();

    /** Replaces how files are asked for. */
    void setDialogs (ExportFileDialogs newDialogs) { dialogs = std::move (newDialogs); }

    Components::HelpButton& getExportButton() noexcept { return exportButton; }

    /** Draws nothing. */
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    /** The main arrangement. */
    const Plugin::PluginAudioProcessor::ChordSetExportSources source = Plugin::PluginAudioProcessor::ArrangeSource;
    Components::HelpButton exportButton { "Export Main Chord Set" };
    std::unique_ptr<juce::FileChooser> fileChooser;
    ExportFileDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportChordSetComponent)
};
} // namespace Tonvia::UI::Layout
