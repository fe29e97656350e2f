#pragma once

#include "Analyser/EssentiaAnalyser.h"
#include "Utilities/WakeSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

namespace Tonvia
{
/** Detects chords in audio: live from the input while recording, and from an audio file.

    The audio thread only copies the input into the live analyser's ring and wakes the
    analysis thread "ESSENTIA_THREAD", which the message thread starts when recording starts
    or a file is accepted. A 100 ms timer hands the detected chords to `recordingUpdated`. */
class AudioAnalyser : public juce::Thread, private juce::Timer
{
public:
    using Chords = std::vector<std::shared_ptr<MusicTheory::Chord>>;

    /** The thread is not started; the timer runs from here on. */
    AudioAnalyser();

    /** Makes both analysers inert, then stops the thread; a file analysis ends within a block. */
    ~AudioAnalyser() override;

    /** The host's sample rate and block size for the live input. */
    void setSampleRate (double sampleRate, int blockSize);

    /** Audio thread: takes the recording requests and, while recording, feeds channel 0 (the
        input mixed to mono). Never locks, waits or allocates. The MIDI is not used. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Message thread: turns recording on (emptying the target at once) or off; the chords
        still queued are dropped. Of requests before the next block, the last wins. */
    void setRecordingState (bool shouldRecord);

    /** Whether the audio thread records now. */
    bool isRecordingOn() const noexcept { return isRecording.load(); }

    /** Message thread: accepts a mono or stereo audio file for analysis and empties the target;
        refuses, changing nothing, a file it cannot read, of more channels, or while another
        file is being analysed. */
    juce::Result processFile (const juce::File& file);

    /** A reader of the file that stops where its samples really end: the header of an
        uncompressed file may claim more than the file holds, and the framework's readers would
        hand out silence for the rest. Null when no basic format reads the file. */
    std::unique_ptr<juce::AudioFormatReader> createFileReader (const juce::File& file);

    /** Whether an accepted file's analysis has not finished. */
    bool isAnalysingFile() const noexcept { return isProcessingFile.load(); }

    /** Whether the live analysis has caught up: less than one step of input waits and no step
        runs. The ring holds about 20 s at 48 kHz; a caller feeding faster than real time waits
        for this before the ring fills. */
    bool isLiveAnalysisIdle() const noexcept
    {
        return liveAnalyser->getNumWaitingSamples() < EssentiaAnalyser::stepSize && ! liveStepRunning.load();
    }

    /** Message thread: detected chords in order; `clear` first empties the target. */
    virtual void recordingUpdated (bool clear, const Chords& chords) = 0;

    /** Drains the chord queues, as the timer does every 100 ms. */
    void timerCallback() override;

protected:
    /** Stops the timer, makes both analysers inert and ends the thread. A derived recorder
        calls it first in its destructor: the thread must be gone before the object's type
        changes under it. */
    void shutDownAnalysis();

private:
    void run() override;
    void runAudioDetectionForFile();
    void startThreadOnce();
    static Chords drain (EssentiaAnalyser& analyser);

    std::unique_ptr<EssentiaAnalyser> liveAnalyser, fileAnalyser;
    std::atomic<bool> isRecording { false };
    std::atomic<bool> startRequested { false }, stopRequested { false };
    bool recordingWanted = false;
    juce::AudioBuffer<float> mixBuffer;
    std::atomic<bool> isProcessingFile { false };
    std::atomic<bool> liveStepRunning { false };
    juce::File fileToProcess;
    juce::CriticalSection fileLock;
    juce::AudioFormatManager formats;
    WakeSignal wake;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioAnalyser)
};
} // namespace Tonvia
