#pragma once

#include "Plugin/PluginProcessor.h"

namespace Tonvia::Plugin
{
/** The "Export Thread": renders "arrange" through the processor's own block callback into a WAV
    file, holding the prepare lock so the host's blocks stay silent meanwhile. Blocks are
    streamed to the file; with anti-clip on they go to a 32-bit float file first and are scaled
    on the way to the target. The target is replaced only by a complete file. */
class PluginAudioProcessor::ExportThread : public juce::Thread
{
public:
    /** What to render: `lengthInQuarterNotes` from `startInQuarterNotes`, measured on the
        message thread by `exportAudio`. */
    struct Render
    {
        AudioExportOptions options;
        double startInQuarterNotes = 0.0;
        double lengthInQuarterNotes = 0.0;
    };

    /** Does not start; `progress` must be callable, `completion` may be empty. */
    ExportThread (PluginAudioProcessor& processor, Render render, std::function<void (float)> progress,
                  std::function<void (const juce::Result&)> completion);

    /** Asks a running render to stop and waits for it: nothing is written then. */
    ~ExportThread() override;

    void run() override;

    /** Ok for a loop that holds some time; otherwise the failure every export of the loop reports. */
    static juce::Result checkLoopLength (double lengthInQuarterNotes);

    /** The failure every export reports for a file it could not write. */
    static juce::Result cannotWrite (const juce::File& file);

private:
    juce::Result renderToFile (int blockSize, int numChannels);
    juce::Result renderBlocks (juce::AudioFormatWriter& writer, int blockSize, int numChannels, juce::int64 numSamples, float& peak);
    void post (std::function<void()> call) const;

    PluginAudioProcessor& processor;
    const Render render;
    const std::function<void (float)> progress;
    const std::function<void (const juce::Result&)> completion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportThread)
};
} // namespace Tonvia::Plugin
