/*
 * Turns four combo choices into a WAV render that reports back to the page. A click leads through
 * exportPressed() to the save dialog and on to startExport(), which packs the choice fields with
 * makeOptions() and gives the processor two callbacks. These end in setProgress() and
 * exportFinished(), which swap the button and the progress bar. The page may be deleted while a
 * dialog or render is open, so the callbacks hold a SafePointer and test it before use.
 */
#include "UI/Layout/ExportAudioComponent.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace Images = Tonvia::Assets::Images;

// The default ids given to the rows equal the initial values of the choice fields (2, 1, 1, 1).
// The combos write those fields asynchronously, so the two sets must stay equal for an export to
// be right before the first write.
ExportAudioComponent::ExportAudioComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      background (juce::ImageCache::getFromMemory (Images::export_audio_bg_png, Images::export_audio_bg_pngSize)),
      bitDepth (*this, "Bit Depth", "BitDepthLabel", "BitDepthCombo", { { "16-bit", 1 }, { "24-bit", 2 }, { "32-bit float", 3 } }, 2, bitDepthId),
      sampleRate (*this, "Sample Rate", "SampleRateLabel", "SampleRateCombo",
                  { { "44.1 kHz", 1 }, { "48 kHz", 2 }, { "88.2 kHz", 3 }, { "96 kHz", 4 } }, 1, sampleRateId),
      antiClip (*this, "Anti-Clip", "AntiClipLabel", "AntiClipCombo", { { "Off", 1 }, { "On", 2 } }, 1, antiClipId),
      range (*this, "Export Range", "ExportRangeLabel", "ExportRangeCombo", { { "Loop", 1 }, { "Arrangement", 2 } }, 1, rangeId)
{
    addAndMakeVisible (exportButton);
    exportButton.onClick = [this] { exportPressed(); };
    progressBar.setLookAndFeel (&progressLookAndFeel);
    addChildComponent (progressBar);
}

ExportAudioComponent::~ExportAudioComponent()
{
    // The bar only borrows the look-and-feel, so it is detached before the members are destroyed.
    progressBar.setLookAndFeel (nullptr);
}

Plugin::PluginAudioProcessor::AudioExportOptions ExportAudioComponent::makeOptions (const juce::File& file, int bitDepthChoice,
                                                                                    int sampleRateChoice, int antiClipChoice, int rangeChoice)
{
    Plugin::PluginAudioProcessor::AudioExportOptions options;
    options.file = file;
    // Ids 1 and 3 are tested and the rest fall to 24, so id 0, a combo without a selection, still
    // gives a valid depth.
    options.bitDepth = bitDepthChoice == 1 ? 16 : bitDepthChoice == 3 ? 32 : 24;
    options.sampleRate = sampleRateChoice == 2 ? 48000.0 : sampleRateChoice == 3 ? 88200.0 : sampleRateChoice == 4 ? 96000.0 : 44100.0;
    options.antiClip = antiClipChoice == 2;
    // The combo id cannot be passed on as it is: Loop is id 1 and range 1, but Arrangement is id 2
    // and range 0.
    options.range = rangeChoice == 2 ? 0 : 1;
    return options;
}

void ExportAudioComponent::exportPressed()
{
    // The framework's chooser never asks before replacing a file on Linux unless told to.
    const auto dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
    dialogs.askForFile (fileChooser, "Set Save Location", "*.wav", dialogFlags,
                        [page = juce::Component::SafePointer<ExportAudioComponent> (this)] (const juce::File& file)
                        {
                            if (page != nullptr && file != juce::File())
                                page->startExport (file);
                        });
}

void ExportAudioComponent::startExport (const juce::File& file)
{
    const juce::Component::SafePointer<ExportAudioComponent> page (this);
    const auto started = processor.exportAudio (
        makeOptions (file, bitDepthId, sampleRateId, antiClipId, rangeId),
        [page] (float fraction)
        {
            if (page != nullptr)
                page->setProgress (fraction);
        },
        [page, file] (const juce::Result& result)
        {
            if (page != nullptr)
                page->exportFinished (file, result);
        });

    // A refused start leaves the button visible, because the swap to the bar waits for the first
    // progress report.
    if (! started)
        dialogs.reportFailure (file, "another export is still running");
}

void ExportAudioComponent::setProgress (double fraction)
{
    // The bar keeps a reference to this field and polls it while visible, so writing the field is
    // enough to move it.
    progress = fraction;
    progressBar.setVisible (fraction < 1.0);
    exportButton.setVisible (fraction >= 1.0);
}

void ExportAudioComponent::exportFinished (const juce::File& file, const juce::Result& result)
{
    // Reporting 1 first brings the button back even when a render fails part-way, say at 0.4.
    setProgress (1.0);
    if (result.failed())
        dialogs.reportFailure (file, result.getErrorMessage());
}

void ExportAudioComponent::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void ExportAudioComponent::resized()
{
    // The block height is four rows of 30 pixels, each followed by a 15 pixel gap: 4 × 45 = 180. A
    // new row needs 45 more.
    const auto button = ExportOptionRow::layOutPage (getLocalBounds(), 180, { &bitDepth, &sampleRate, &antiClip, &range }, exportButton);
    const auto area = getLocalBounds().reduced (30);
    progressBar.setBounds (area.getX(), button.getY(), area.getWidth(), 32);
}

void ExportAudioComponent::ProgressLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height,
                                                                 double fraction, const juce::String& text)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    const auto corner = bounds.getHeight() * 0.5f;

    g.setColour (Stylesheet::Colours::SecHighlight);
    g.fillRoundedRectangle (bounds, corner);

    // A fraction outside 0 to 1 leaves the pill empty; JUCE uses such values for progress of
    // unknown length.
    if (fraction >= 0.0 && fraction <= 1.0)
    {
        juce::Graphics::ScopedSaveState state (g);
        juce::Path outline;
        outline.addRoundedRectangle (bounds, corner);
        // A fill narrower than the corners would stick out of the round left end, so it is clipped
        // to the pill. At 0.25 of a 740 pixel bar the fill is 185 wide.
        g.reduceClipRegion (outline);
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (bounds.withWidth (static_cast<float> (fraction) * bounds.getWidth()), corner);
    }

    if (text.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (Stylesheet::getInterSemiBold().withHeight (24.0f));
        g.drawText (text, bounds, juce::Justification::centred);
    }
}
} // namespace Tonvia::UI::Layout
