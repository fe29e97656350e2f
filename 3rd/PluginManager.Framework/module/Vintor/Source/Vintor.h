#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

namespace pluginmanager
{
/** Adds the formats the probe can list: the framework's defaults. A test build of the
    probe links another definition that adds its own format too. */
void addProbeFormats (juce::AudioPluginFormatManager& formatManager);

/** The probe: lists the plug-in types of one file or identifier of one format, writes them
    to the answer file ("probecon.con" unless told another) and quits, all inside initialise
    and without a window.
    The scanner runs it in a process of its own, so a plug-in that crashes or hangs while it
    is being listed takes only the probe down. */
class Vintor : public juce::JUCEApplication
{
public:
    Vintor() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    /** Every start is an independent probe. */
    bool moreThanOneInstanceAllowed() override;

    /** The whole probe. Its arguments are the format name and the file or identifier,
        each possibly in one pair of double quotes, optionally followed by the scanner's
        probeAnswerOption and the absolute path of the answer file to write instead of
        "probecon.con". The answer names the format and the file it lists ("format" and
        "file" on its root). With any other arguments nothing is probed and the answer has
        no types. */
    void initialise (const juce::String& commandLine) override;

    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** Ignored: the probe ends by itself or is killed. */
    void systemRequestedQuit() override;

    /** Appends the types of the file in the first format of this name; false when no
        format has the name. */
    bool loadPlugin (const juce::String& formatName, const juce::String& fileOrIdentifier,
                     juce::OwnedArray<juce::PluginDescription>& results);

private:
    juce::AudioPluginFormatManager formatManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vintor)
};
} // namespace pluginmanager
