#pragma once

#include "Analyser/AudioAnalyser.h"
#include "Support/MessagePump.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace Tonvia::Test
{
/** An audio file's samples, every channel; empty when it cannot be read. */
inline juce::AudioBuffer<float> readAudio (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** An audio file mixed to mono, as the processor hands the input to the recorder. */
inline std::vector<float> readMono (const juce::File& file)
{
    const auto audio = readAudio (file);
    std::vector<float> mono (static_cast<size_t> (audio.getNumSamples()));

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] += audio.getSample (channel, static_cast<int> (i)) / static_cast<float> (audio.getNumChannels());

    return mono;
}

/** Feeds the samples to a recording recorder in audio blocks, faster than real time but never
    faster than the analysis (every 4 s of 48 kHz audio it lets the analysis catch up), then
    waits for the analysis to finish and delivers what it found. False on a time-out. */
inline bool recordLive (AudioAnalyser& recorder, const std::vector<float>& samples, int blockSize = 512)
{
    juce::AudioBuffer<float> block (1, blockSize);
    juce::MidiBuffer midi;
    const auto block4s = static_cast<size_t> (192000 / blockSize);
    size_t blocks = 0;

    for (size_t start = 0; start + static_cast<size_t> (blockSize) <= samples.size(); start += static_cast<size_t> (blockSize))
    {
        block.copyFrom (0, 0, samples.data() + start, blockSize);
        recorder.processBlock (block, midi);

        if (++blocks % block4s == 0 && ! pumpMessagesUntil ([&] { return recorder.isLiveAnalysisIdle(); }, 20000))
            return false;
    }

    const auto idle = pumpMessagesUntil ([&] { return recorder.isLiveAnalysisIdle(); }, 20000);
    recorder.timerCallback();
    return idle;
}
} // namespace Tonvia::Test
