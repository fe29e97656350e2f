#include "Plugin/PluginProcessor.h"

#include "pluginmanager/PluginManager.h"

#include <cmath>

namespace Tonvia::Plugin
{
namespace
{
// Only the output channels are ours: channels past them hold the host's input alone and may be
// read-only. Referring to the host's channels allocates nothing.
juce::AudioBuffer<float> outputChannels (juce::AudioBuffer<float>& buffer, int numOutputs)
{
    return { buffer.getArrayOfWritePointers(), juce::jmin (numOutputs, buffer.getNumChannels()), buffer.getNumSamples() };
}
} // namespace

void PluginAudioProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Kept even when an export holds the lock, so the export's end prepares with the latest.
    sampleRate.store (newSampleRate);
    blockSize.store (newBlockSize);
    reportHostValuesToLv2Host();

    const juce::ScopedTryLock prepare (prepareLock);

    if (prepare.isLocked())
        prepareProcessing (newSampleRate, newBlockSize);
}

void PluginAudioProcessor::prepareProcessing (double newSampleRate, int newBlockSize)
{
    const auto channels = juce::jmax (getMainBusNumInputChannels(), getMainBusNumOutputChannels());
    soundManager.prepareToPlay (newSampleRate, newBlockSize, channels);
    livePlaybackEngine.prepareToPlay (newSampleRate);
    midiRecorder.timeInfo.sampleRate = newSampleRate;
    transport.init (newSampleRate);
    pluginManager->prepareToPlay (newSampleRate, newBlockSize);

    if (analysisBuffer.getNumChannels() != channels || analysisBuffer.getNumSamples() != newBlockSize)
        analysisBuffer.setSize (channels, newBlockSize);

    audioAnalyser.setSampleRate (newSampleRate, newBlockSize);

    const std::lock_guard lock (engineMutex);

    if (engineManager != nullptr)
    {
        engineManager->prepareToPlay (newSampleRate, newBlockSize, channels);
        preparedSampleRate = newSampleRate;
        preparedBlockSize = newBlockSize;
    }
}

void PluginAudioProcessor::releaseResources() {}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A restore, a preparation or an export elsewhere: no sound of ours (the input still passes
    // where the bundle passes it) and no MIDI, since echoing the host's note-ons would leave
    // notes whose note-offs never follow.
    const juce::ScopedTryLock state (stateLock);
    const juce::ScopedTryLock prepare (prepareLock);

    if (! state.isLocked() || ! prepare.isLocked())
    {
        auto output = outputChannels (buffer, getTotalNumOutputChannels());
        clearChannelsNotPassedThrough (output);
        midi.clear();
        return;
    }

    renderBlock (buffer, midi);
}

void PluginAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    if (midiPanicRequested.exchange (false))
    {
        midi.clear();
        for (int channel = 1; channel <= 16; ++channel)
            midi.addEvent (juce::MidiMessage::allNotesOff (channel), 0);

        const std::lock_guard lock (engineMutex);
        if (engineManager != nullptr)
            engineManager->endAllRunningNotes();
    }

    feedAnalyser (buffer, midi);

    const juce::ScopedNoDenormals noDenormals;
    parameterManager.update();
    bindModel.update();

    // The engines mix into what is left: the host's input where it passes through.
    auto output = outputChannels (buffer, getTotalNumOutputChannels());
    const auto numOutputs = output.getNumChannels();
    clearChannelsNotPassedThrough (output);

    followHost (numSamples);

    if (const auto bpm = transport.getBpm(); std::isfinite (bpm) && bpm > 0.0)
        project->bpm.store (bpm);

    if (const auto signature = transport.getTimeSignature(); signature.numerator >= 1 && signature.denominator >= 1)
    {
        project->timeSigNumerator.store (signature.numerator);
        project->timeSigDenominator.store (signature.denominator);
    }

    // A capture is read as ticks of the project at its tempo.
    midiRecorder.timeInfo.bpm = project->bpm.load();

    midiAnalyser.processBlock (midi, numSamples);
    midiKeyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
    livePlaybackEngine.setCurrentPlayhead (transport.getAdjustedPlayhead());

    {
        // Held across both: a clip of a further track goes into the engine manager this block renders.
        const std::lock_guard lock (engineMutex);
        livePlaybackEngine.processBoundKeys (midi, engineManager.get());
        keysLock.process (midi);
        livePlaybackEngine.process (numSamples, midi, engineManager.get());
        midiRecorder.process (midi, numSamples);

        if (engineManager != nullptr)
        {
            if (const auto mute = pendingChordMute.exchange (-1); mute >= 0)
                engineManager->setChordMute (mute == 1);

            engineManager->setCurrentPlayhead (transport.getAdjustedPlayhead());
            engineManager->processBlock (output, midi);
        }
    }

    const auto peak = [&output, numSamples] (int channel)
    { return output.hasBeenCleared() ? 0.0f : output.getMagnitude (channel, 0, numSamples); };
    const auto left = numOutputs > 0 ? peak (0) : 0.0f;
    outputLevelLeft = left;
    outputLevelRight = numOutputs > 1 ? peak (1) : left;

    // Copied, not swapped: the host's buffer keeps its own storage.
    midi.clear();
    const std::lock_guard lock (engineMutex);
    if (engineManager != nullptr)
        midi.addEvents (engineManager->getForwardingMidi(), 0, -1, 0);
}

void PluginAudioProcessor::feedAnalyser (const juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (buffer.getNumChannels() < 1)
        return;

    analysisBuffer.clear();

    if (audioAnalyser.isRecordingOn())
    {
        const auto numSamples = buffer.getNumSamples();
        analysisBuffer.setSize (1, numSamples, false, false, true);

        if (! buffer.hasBeenCleared())
        {
            analysisBuffer.copyFrom (0, 0, buffer, 0, 0, numSamples);

            if (buffer.getNumChannels() > 1)
            {
                analysisBuffer.addFrom (0, 0, buffer, 1, 0, numSamples);
                analysisBuffer.applyGain (0, 0, numSamples, 0.5f);
            }
        }
    }

    audioAnalyser.processBlock (analysisBuffer, midi);
}

void PluginAudioProcessor::followHost (int numSamples)
{
    const auto sync = parameterManager.getValue (playbackParamSet.getParam (Playback::ParamSet::SyncToDaw).paramID) > 0.5f;
    // The export thread renders outside the host's call, where the host's play head must not be read.
    auto* hostPlayHead = standalone || exporting.load() ? nullptr : getPlayHead();
    juce::Optional<juce::AudioPlayHead::PositionInfo> hostNow;

    if (hostPlayHead != nullptr)
    {
        hostNow = hostPlayHead->getPosition();

        if (hostNow.hasValue())
        {
            hostPosition.setBpm (hostNow->getBpm());
            hostPosition.setTimeSignature (hostNow->getTimeSignature());
        }
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> position = hostPosition;

    if (hostPlayHead != nullptr && sync)
        position = hostNow;

    if (exporting.load())
    {
        transport.setPlayheadInfo (position, numSamples, true);
        transport.processUpdateQueue();
    }
    else
    {
        transport.processUpdateQueue();
        transport.setPlayheadInfo (position, numSamples, true);
    }
}

void PluginAudioProcessor::getOutputLevels (float& left, float& right) const noexcept
{
    left = outputLevelLeft;
    right = outputLevelRight;
}
} // namespace Tonvia::Plugin
