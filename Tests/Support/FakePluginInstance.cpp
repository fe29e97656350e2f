/*
 * Acts out a parsed behaviour as a live processor. The constructor turns the bus counts into
 * stereo buses and adds a bypass parameter if asked; from then on the stored flags alone decide
 * what each block, state call or editor request does. Sound depends only on the current block,
 * while the bytes last given to setStateInformation and the record of prepareToPlay calls stay
 * with the instance.
 */
#include "Support/FakePluginInstance.h"

namespace Tonvia::Test
{
namespace
{
// Stores the value unclamped. Text is read as a plain number, so "0.5" gives 0.5 and text without
// a leading number gives 0.
class BypassParameter : public juce::AudioPluginInstance::HostedParameter
{
public:
    float getValue() const override { return value; }
    void setValue (float newValue) override { value = newValue; }
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int) const override { return "Bypass"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }
    juce::String getParameterID() const override { return "bypass"; }

private:
    float value = 0.0f;
};
} // namespace

// The base class is built before the members, so the buses must come from the argument b;
// behaviour is not yet initialised at that point.
FakePluginInstance::FakePluginInstance (const juce::PluginDescription& desc, const FakePluginFormat::Behaviour& b)
    : juce::AudioPluginInstance (makeBuses (b.inputBuses, b.outputBuses)),
      description (desc),
      behaviour (b)
{
    if (behaviour.bypass)
    {
        auto parameter = std::make_unique<BypassParameter>();
        // The raw pointer is taken before the move empties the unique_ptr. The processor then owns
        // the parameter, so bypass stays valid as long as this instance and is null without the
        // flag.
        bypass = parameter.get();
        addHostedParameter (std::move (parameter));
    }
}

std::unique_ptr<FakePluginInstance> FakePluginInstance::makeHost (int inputBuses, int outputBuses, bool inputEnabled)
{
    FakePluginFormat::Behaviour behaviour;
    behaviour.name = "Host";
    behaviour.inputBuses = inputBuses;
    behaviour.outputBuses = outputBuses;

    auto host = std::make_unique<FakePluginInstance> (juce::PluginDescription(), behaviour);
    // With no input buses there is no bus 0 to call enable on, hence the count check.
    if (! inputEnabled && host->getBusCount (true) > 0)
        host->getBus (true, 0)->enable (false);

    return host;
}

juce::AudioProcessor::BusesProperties FakePluginInstance::makeBuses (int inputBuses, int outputBuses)
{
    BusesProperties buses;
    for (int i = 0; i < inputBuses; ++i)
        buses.addBus (true, "Input " + juce::String (i + 1), juce::AudioChannelSet::stereo());
    for (int i = 0; i < outputBuses; ++i)
        buses.addBus (false, "Output " + juce::String (i + 1), juce::AudioChannelSet::stereo());
    return buses;
}

void FakePluginInstance::fillInPluginDescription (juce::PluginDescription& d) const { d = description; }
// Taken from the behaviour, not the description: a processor from makeHost answers "Host" while
// its description is blank.
const juce::String FakePluginInstance::getName() const { return behaviour.name; }

void FakePluginInstance::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The count grows with each call, but the rate and block size keep only the latest values;
    // releaseResources resets none of them.
    ++prepareCount;
    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumExpectedSamplesPerBlock;
}

void FakePluginInstance::releaseResources() {}

void FakePluginInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Processing is in place, so returning early leaves the input as the output.
    if (! behaviour.isInstrument)
        return;

    if (behaviour.impulses)
    {
        // Clearing comes first because addSample sums onto what is there. Notes at the same sample
        // add up too: 60 and 64 give 0.46875 + 0.5 = 0.96875 on every channel.
        buffer.clear();

        for (const auto event : midi)
            if (const auto message = event.getMessage(); message.isNoteOn())
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    buffer.addSample (channel, event.samplePosition, static_cast<float> (message.getNoteNumber()) / 128.0f);

        return;
    }

    // One note-on anywhere fills the whole block, even the samples before it. A note still held
    // from an earlier block gives silence, as nothing is carried over.
    const auto hasNoteOn = std::any_of (midi.begin(), midi.end(), [] (const auto& event) { return event.getMessage().isNoteOn(); });
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), hasNoteOn ? noteLevel : 0.0f, buffer.getNumSamples());
}

double FakePluginInstance::getTailLengthSeconds() const { return 0.0; }
bool FakePluginInstance::acceptsMidi() const { return behaviour.isInstrument; }
bool FakePluginInstance::producesMidi() const { return false; }
juce::AudioProcessorEditor* FakePluginInstance::createEditor()
{
    return behaviour.editor ? new juce::GenericAudioProcessorEditor (*this) : nullptr;
}

bool FakePluginInstance::hasEditor() const { return behaviour.editor; }
int FakePluginInstance::getNumPrograms() { return 1; }
int FakePluginInstance::getCurrentProgram() { return 0; }
void FakePluginInstance::setCurrentProgram (int) {}
const juce::String FakePluginInstance::getProgramName (int) { return {}; }
void FakePluginInstance::changeProgramName (int, const juce::String&) {}

// Without the state flag destData is left as it arrived, not emptied.
void FakePluginInstance::getStateInformation (juce::MemoryBlock& destData)
{
    // Copying an empty block hands memcpy a null pointer.
    if (behaviour.state)
        destData.replaceAll (state.getData(), state.getSize());
}

void FakePluginInstance::setStateInformation (const void* data, int sizeInBytes)
{
    // Copies the bytes, so the caller's buffer need not outlive the call.
    if (behaviour.state)
        state.replaceAll (data, static_cast<size_t> (sizeInBytes));
}

juce::AudioProcessorParameter* FakePluginInstance::getBypassParameter() const { return bypass; }

bool FakePluginInstance::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto allStereo = [] (const auto& sets)
    {
        return std::all_of (sets.begin(), sets.end(), [] (const auto& set) { return set == juce::AudioChannelSet::stereo(); });
    };

    // A side without buses passes, since all_of is true for an empty list; a single mono bus on
    // either side rejects the whole layout.
    return allStereo (layouts.inputBuses) && allStereo (layouts.outputBuses);
}

bool FakePluginInstance::canAddBus (bool) const { return true; }
bool FakePluginInstance::canRemoveBus (bool) const { return true; }
} // namespace Tonvia::Test
