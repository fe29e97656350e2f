#pragma once

#include "Data/ExpressionSets.h"
#include "Data/TonviaData.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Tonvia::Plugin
{
/** The host-facing processor of Tonvia 3: its buses are a stereo output "Output" and
    a stereo side-chain input "Sidechain". */
class PluginAudioProcessor : public juce::AudioProcessor
{
public:
    PluginAudioProcessor();

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The content bundle: chord sets, tunings, chord charts and suggestions. */
    Data::TonviaData& getTonviaData() noexcept { return tonviaData; }

    /** The expression library of the motions, loaded once per process after the music catalogues. */
    const Data::ExpressionSets& getExpressionSets() const noexcept { return expressionSets; }

    /** The user chord-set folder, created when missing. */
    static juce::File getUserChordSetsDirectory();

private:
    Data::TonviaData tonviaData { getUserChordSetsDirectory() };
    Data::ExpressionSets expressionSets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessor)
};
} // namespace Tonvia::Plugin
