#pragma once

#include "Support/FakePluginFormat.h"

namespace Tonvia::Test
{
/** The instance of a fake plug-in, and a host processor for tests. Its buses are stereo
    and may be added and removed; it accepts only layouts whose buses are all stereo. An
    effect passes its input through; an instrument outputs 0.25 in every sample of a block
    that holds a note-on. */
class FakePluginInstance : public juce::AudioPluginInstance
{
public:
    FakePluginInstance (const juce::PluginDescription& description, const FakePluginFormat::Behaviour& behaviour);

    /** A processor with stereo buses to host fake plug-ins; with inputEnabled false its
        main input is disabled. */
    static std::unique_ptr<FakePluginInstance> makeHost (int inputBuses, int outputBuses, bool inputEnabled = true);

    /** The value an instrument writes while a note-on arrives. */
    static constexpr float noteLevel = 0.25f;

    void fillInPluginDescription (juce::PluginDescription& description) const override;
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    /** How many times prepareToPlay was called, and with what. */
    int prepareCount = 0;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

protected:
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    bool canAddBus (bool isInput) const override;
    bool canRemoveBus (bool isInput) const override;

private:
    static BusesProperties makeBuses (int inputBuses, int outputBuses);

    juce::PluginDescription description;
    FakePluginFormat::Behaviour behaviour;
    juce::AudioProcessorParameter* bypass = nullptr;
    juce::MemoryBlock state;
};
} // namespace Tonvia::Test
