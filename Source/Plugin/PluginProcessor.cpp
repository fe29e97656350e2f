#include "Plugin/PluginProcessor.h"

#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScalesData.h"
#include "Utilities/FileLocations.h"

namespace Tonvia::Plugin
{
PluginAudioProcessor::PluginAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The phrases' base scales are read from the note, chord and scale catalogues (the chord sets
    // above have loaded them already; they load once, on first use).
    MusicTheory::NotesData::get();
    MusicTheory::ChordTypeData::get();
    MusicTheory::ScalesData::get();
    expressionSets.initExpressionsSets();
}

void PluginAudioProcessor::prepareToPlay (double, int) {}

void PluginAudioProcessor::releaseResources() {}

bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
        && (input.isDisabled() || input == juce::AudioChannelSet::stereo());
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

juce::AudioProcessorEditor* PluginAudioProcessor::createEditor() { return nullptr; }
bool PluginAudioProcessor::hasEditor() const { return false; }

const juce::String PluginAudioProcessor::getName() const { return JucePlugin_Name; }
bool PluginAudioProcessor::acceptsMidi() const { return true; }
bool PluginAudioProcessor::producesMidi() const { return true; }
bool PluginAudioProcessor::isMidiEffect() const { return false; }
double PluginAudioProcessor::getTailLengthSeconds() const { return 0.0; }

int PluginAudioProcessor::getNumPrograms() { return 1; }
int PluginAudioProcessor::getCurrentProgram() { return 0; }
void PluginAudioProcessor::setCurrentProgram (int) {}
const juce::String PluginAudioProcessor::getProgramName (int) { return {}; }
void PluginAudioProcessor::changeProgramName (int, const juce::String&) {}

void PluginAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void PluginAudioProcessor::setStateInformation (const void*, int) {}

juce::File PluginAudioProcessor::getUserChordSetsDirectory()
{
    return Utilities::FileLocations::getUserChordSetsDirectory();
}
} // namespace Tonvia::Plugin

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tonvia::Plugin::PluginAudioProcessor();
}
