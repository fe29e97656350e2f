#pragma once

#include "Plugin/PluginProcessor.h"
#include "UI/Components/HelpButton.h"
#include "UI/Layout/ExportFileDialogs.h"
#include "UI/Layout/ExportOptionRow.h"

namespace Tonvia::UI::Layout
{
/** The "Export Audio" page: bit depth, sample rate, anti-clip and range, and the button that asks
    for a WAV file and renders the main arrangement into it. While the render runs a progress bar
    takes the button's place. */
class ExportAudioComponent : public juce::Component
{
public:
    explicit ExportAudioComponent (Plugin::PluginAudioProcessor& processor);
    ~ExportAudioComponent() override;

    /** The options for a file from the four combo ids; an unknown id gives 24 bits, 44.1 kHz,
        no anti-clip or the loop. */
    static Plugin::PluginAudioProcessor::AudioExportOptions makeOptions (const juce::File& file, int bitDepthId, int sampleRateId,
                                                                         int antiClipId, int rangeId);

    /** Asks for the file and starts the render; a refused start is reported. */
    void exportPressed();

    /** Renders into the file with the current choices. */
    void startExport (const juce::File& file);

    /** A progress report: below 1 the bar shows, from 1 on the button returns. */
    void setProgress (double fraction);

    /** The end of a render: the button returns, and a failure is reported. */
    void exportFinished (const juce::File& file, const juce::Result& result);

    /** Replaces how files are asked for and failures shown. */
    void setDialogs (ExportFileDialogs newDialogs) { dialogs = std::move (newDialogs); }

    /** The current choices, as combo ids. */
    int bitDepthId = 2, sampleRateId = 1, antiClipId = 1, rangeId = 1;

    Components::HelpButton& getExportButton() noexcept { return exportButton; }
    juce::ProgressBar& getProgressBar() noexcept { return progressBar; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** The bar as a teal pill filled with black from the left, its percentage in white. */
    class ProgressLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress, const juce::String& text) override;
    };

    ProgressLookAndFeel progressLookAndFeel;
    Plugin::PluginAudioProcessor& processor;
    juce::Image background;
    Components::HelpButton exportButton { "Export Audio" };
    ExportOptionRow bitDepth, sampleRate, antiClip, range;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    std::unique_ptr<juce::FileChooser> fileChooser;
    ExportFileDialogs dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportAudioComponent)
};
} // namespace Tonvia::UI::Layout
