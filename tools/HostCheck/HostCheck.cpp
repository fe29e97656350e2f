// Usage: TonviaHostCheck VST3 <path to .vst3>
//        TonviaHostCheck LV2 <folder holding the .lv2 bundle> <plug-in URI>
// Exits 0 when the plug-in loaded, accepted 48 kHz / 512 samples and processed audio.

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksToProcess = 16;

std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& name)
{
    if (name == "VST3")
        return std::make_unique<juce::VST3PluginFormat>();
    if (name == "LV2")
        return std::make_unique<juce::LV2PluginFormat>();
    return {};
}

juce::String describeBuses (juce::AudioProcessor& processor, bool isInput)
{
    juce::StringArray names;

    for (int i = 0; i < processor.getBusCount (isInput); ++i)
        if (auto* bus = processor.getBus (isInput, i))
            names.add (bus->getName() + " (" + juce::String (bus->getNumberOfChannels()) + " channels)");

    return names.joinIntoString (", ");
}

int fail (const juce::String& message)
{
    std::cerr << "host check failed: " << message << std::endl;
    return 1;
}

int run (const juce::StringArray& args)
{
    if (args.size() < 2)
        return fail ("usage: TonviaHostCheck VST3 <file> | LV2 <folder> <uri>");

    auto format = makeFormat (args[0]);
    if (format == nullptr)
        return fail ("unknown format " + args[0]);

    auto identifier = args[1];
    if (args[0] == "LV2")
    {
        if (args.size() < 3)
            return fail ("LV2 needs the folder and the plug-in URI");

        format->searchPathsForPlugins (juce::FileSearchPath (args[1]), true, false);
        identifier = args[2];
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
        return fail ("no plug-in found in " + identifier);

    juce::String error;
    auto instance = format->createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        return fail ("could not create the plug-in: " + error);

    std::cout << "plug-in: " << types[0]->name << " by " << types[0]->manufacturerName
              << " (" << types[0]->pluginFormatName << ")\n"
              << "inputs: " << describeBuses (*instance, true) << "\n"
              << "outputs: " << describeBuses (*instance, false) << "\n";

    instance->enableAllBuses();
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    const auto channels = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);

    for (int block = 0; block < blocksToProcess; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        buffer.clear();
        instance->processBlock (buffer, midi);
    }

    instance->releaseResources();
    std::cout << "processed " << blocksToProcess << " blocks of " << blockSize << " samples at "
              << sampleRate << " Hz\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    return run (args);
}
