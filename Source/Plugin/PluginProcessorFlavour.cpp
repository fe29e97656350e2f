#include "Plugin/PluginProcessor.h"

// Everything the three bundles differ in, apart from the Arrange page's lower pane.
namespace Tonvia::Plugin
{
namespace
{
bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

juce::AudioProcessor::BusesProperties PluginAudioProcessor::makeBuses (BuildFlavour buildFlavour)
{
    const auto* inputName = buildFlavour == BuildFlavour::Instrument ? "Sidechain" : "Input";
    return BusesProperties()
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput (inputName, juce::AudioChannelSet::stereo(), true);
}

const juce::String PluginAudioProcessor::getName() const
{
    switch (flavour)
    {
        case BuildFlavour::Control: return "Tonvia 3 Control";
        case BuildFlavour::Audio: return "Tonvia 3 Audio";
        case BuildFlavour::Instrument: break;
    }
    return "Tonvia 3";
}

// The LV2 wrapper declares its MIDI ports from these answers, so they are the bundle's own.
bool PluginAudioProcessor::acceptsMidi() const { return true; }
bool PluginAudioProcessor::producesMidi() const { return flavour != BuildFlavour::Audio; }

bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto outputAccepted = isMonoOrStereo (layouts.getMainOutputChannelSet());

    switch (flavour)
    {
        case BuildFlavour::Control: return true;
        case BuildFlavour::Audio: return outputAccepted && isMonoOrStereo (input);
        case BuildFlavour::Instrument: break;
    }
    return outputAccepted && (input.isDisabled() || isMonoOrStereo (input));
}

// An output channel without an input channel holds whatever the host left there, so it is
// cleared even where the input passes through.
void PluginAudioProcessor::clearChannelsNotPassedThrough (juce::AudioBuffer<float>& output) const noexcept
{
    const auto passed = flavour == BuildFlavour::Instrument ? 0 : juce::jmin (getTotalNumInputChannels(), output.getNumChannels());

    if (passed == 0)
        output.clear();
    else
        for (int channel = passed; channel < output.getNumChannels(); ++channel)
            output.clear (channel, 0, output.getNumSamples());
}
} // namespace Tonvia::Plugin
