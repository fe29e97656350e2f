#pragma once

#include "Sequencer/Arrangement.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

namespace Tonvia
{
/** Detects chords in the host's input. Minimal for now: its recording switch, target and format. */
class AudioAnalyserManager
{
public:
    /** The host's sample rate and block size. */
    void setSampleRate (double newSampleRate, int newBlockSize) noexcept
    {
        sampleRate = newSampleRate;
        blockSize = newBlockSize;
    }

    /** Audio thread, every block: one block of mono analysis input. */
    void processBlock (juce::AudioBuffer<float>& input, juce::MidiBuffer&) noexcept { lastBlockSamples = input.getNumSamples(); }

    /** Message thread: starts or stops recording. */
    void setRecordingState (bool on) noexcept { recording = on; }

    /** Whether it records; read by the audio thread. */
    bool isRecording() const noexcept { return recording; }

    /** The arrangement detected chords go to. */
    void setTargetArrangement (std::weak_ptr<Sequencer::Arrangement> arrangement) { target = std::move (arrangement); }

    /** The arrangement detected chords go to. */
    std::weak_ptr<Sequencer::Arrangement> getTargetArrangement() const { return target; }

    /** The number of samples of the last block handed in. */
    int getLastBlockSamples() const noexcept { return lastBlockSamples; }

private:
    std::atomic<bool> recording { false };
    std::atomic<int> lastBlockSamples { 0 };
    std::weak_ptr<Sequencer::Arrangement> target;
    double sampleRate = 0.0;
    int blockSize = 0;
};
} // namespace Tonvia
