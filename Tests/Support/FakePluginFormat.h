#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Tonvia::Test
{
/** A plug-in format for tests whose "files" are text files ending in ".fakeplugin". Each
    line names one behaviour:
    - "name <text>": the plug-in's name (default: the file name)
    - "maker <text>": its manufacturer (default: "Fake Maker")
    - "instrument": an instrument (default: an effect)
    - "inputs <n>", "outputs <n>": stereo buses of each kind (default 1 and 1)
    - "two types": the file holds a second type, named with " 2" and the next unique id
    - "stray types": the listing also holds a type of another format and one without a file
    - "crash", "hang", "chatty", "delay <ms>": listing the file aborts, never returns, first
      writes 256 KiB to standard output, or first waits (the scanner meets these only in
      its probe)
    - "fail to create": instances cannot be created
    - "bypass": the plug-in has a bypass parameter of its own
    - "state": the plug-in keeps the state it is given
    - "impulses": an instrument adds note ÷ 128 at the sample of each note-on instead of
      filling the block
    - "editor": the plug-in has an editor, the framework's generic one */
class FakePluginFormat : public juce::AudioPluginFormat
{
public:
    /** What one fake file asks for. */
    struct Behaviour
    {
        juce::String name;
        juce::String maker { "Fake Maker" };
        bool isInstrument = false;
        int inputBuses = 1;
        int outputBuses = 1;
        bool twoTypes = false;
        bool strayTypes = false;
        int delayMilliseconds = 0;
        bool crash = false;
        bool hang = false;
        bool chatty = false;
        bool failToCreate = false;
        bool bypass = false;
        bool state = false;
        bool impulses = false;
        bool editor = false;

        /** Reads a fake file; a missing file gives the defaults with an empty name. */
        static Behaviour read (const juce::File& file);
    };

    static constexpr const char* formatName = "Fake";
    static constexpr const char* fileExtension = ".fakeplugin";

    /** Writes a fake plug-in file, one behaviour per line, and returns it. */
    static juce::File write (const juce::File& folder, const juce::String& fileName, const juce::StringArray& behaviours);

    /** The types of a fake file without acting out its behaviours (as a probe would report
        them), for tests that write caches. */
    static juce::Array<juce::PluginDescription> describe (const juce::File& file);

    juce::String getName() const override;
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& fileOrIdentifier) override;
    bool fileMightContainThisPluginType (const juce::String& fileOrIdentifier) override;
    juce::String getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier) override;
    bool pluginNeedsRescanning (const juce::PluginDescription&) override;
    bool doesPluginStillExist (const juce::PluginDescription& description) override;
    bool canScanForPlugins() const override;
    bool isTrivialToScan() const override;
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath& directoriesToSearch, bool recursive, bool allowAsync) override;
    juce::FileSearchPath getDefaultLocationsToSearch() override;
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override;

private:
    void createPluginInstance (const juce::PluginDescription& description, double initialSampleRate,
                               int initialBufferSize, PluginCreationCallback callback) override;
};
} // namespace Tonvia::Test
