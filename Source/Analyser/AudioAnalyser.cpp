/*
 * Moves audio through two analysers and their chords back to the message thread. processBlock()
 * queues live samples, run() works on them or on an accepted file, and timerCallback() empties
 * both chord queues into recordingUpdated(). Atomic flags carry the recording requests and the
 * file state between the threads, while fileLock guards the file's path. A file takes precedence:
 * live input is dropped until its analysis ends.
 */
#include "Analyser/AudioAnalyser.h"

namespace Tonvia
{
namespace
{
constexpr int fileBlockSize = 1024;
}

AudioAnalyser::AudioAnalyser()
    : juce::Thread ("ESSENTIA_THREAD"),
      liveAnalyser (std::make_unique<EssentiaAnalyser> (true)),
      fileAnalyser (std::make_unique<EssentiaAnalyser> (false)),
      mixBuffer (1, fileBlockSize)
{
    formats.registerBasicFormats();
    startTimer (100);
}

AudioAnalyser::~AudioAnalyser()
{
    // After a derived destructor's own call this is the second run, so each step in there has to
    // bear being repeated.
    shutDownAnalysis();
}

void AudioAnalyser::shutDownAnalysis()
{
    stopTimer();
    liveAnalyser->shutDown();
    fileAnalyser->shutDown();
    // The flag is set before the wake: a thread woken first could find it clear and go back to
    // waiting.
    signalThreadShouldExit();
    wake.wake();
    stopThread (5000);
}

void AudioAnalyser::setSampleRate (double sampleRate, int blockSize)
{
    liveAnalyser->setSampleRate (sampleRate, blockSize);
}

void AudioAnalyser::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (startRequested.exchange (false))
    {
        isRecording = true;
        liveAnalyser->clearRequested = true;
    }

    if (stopRequested.exchange (false))
    {
        isRecording = false;
        liveAnalyser->clearRequested = true;
    }

    if (! liveAnalyser->isReadyToUse())
        return;

    const auto processingFile = isProcessingFile.load();

    // While a file is analysed the input is skipped but the wake below still goes out; with
    // neither a recording nor a file the thread is left asleep.
    if (isRecording && ! processingFile && buffer.getNumChannels() > 0)
        liveAnalyser->add (buffer.getWritePointer (0), buffer.getNumSamples());
    else if (! processingFile)
        return;

    wake.wake();
}

void AudioAnalyser::setRecordingState (bool shouldRecord)
{
    // Compared with the last request, not with the audio thread's state: a start and a stop
    // before the next block leave recording off.
    if (shouldRecord == recordingWanted)
        return;

    recordingWanted = shouldRecord;
    drain (*liveAnalyser);

    if (shouldRecord)
    {
        recordingUpdated (true, {});
        startThreadOnce();
    }

    // Both flags are written, so a request not yet taken is replaced. The old stop is cleared
    // before the start is set, because processBlock() takes the start first and a leftover stop
    // would end the new recording in the same block.
    stopRequested = ! shouldRecord;
    startRequested = shouldRecord;
}

juce::Result AudioAnalyser::processFile (const juce::File& file)
{
    if (isProcessingFile)
        return juce::Result::fail ("Another file is being analysed");

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return juce::Result::fail ("Cannot read the audio file");

    if (reader->numChannels != 1 && reader->numChannels != 2)
        return juce::Result::fail ("Only mono or stereo audio");

    {
        // Path and flag change together, as the analysis thread may already be running and copies
        // the path under this lock once it sees the flag.
        const juce::ScopedLock lock (fileLock);
        fileToProcess = file;
        isProcessingFile = true;
    }

    // One clear on accepting the file; every chord found afterwards is appended.
    recordingUpdated (true, {});
    startThreadOnce();
    wake.wake();
    return juce::Result::ok();
}

std::unique_ptr<juce::AudioFormatReader> AudioAnalyser::createFileReader (const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return nullptr;

    // Uncompressed formats map their samples straight from the file; the part of the claimed
    // range that the mapping reaches is what the file holds.
    for (auto* format : formats)
    {
        if (format->getFormatName() != reader->getFormatName())
            continue;

        const std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format->createMemoryMappedReader (file));

        // If the header claims 48000 samples and the mapping ends at 30000, the reader is cut to
        // 30000. Without a mapping, or with one that covers the claimed length, the plain reader
        // is returned.
        if (mapped == nullptr || ! mapped->mapEntireFile() || mapped->getMappedSection().getEnd() >= reader->lengthInSamples)
            break;

        return std::make_unique<juce::AudioSubsectionReader> (reader.release(), 0, mapped->getMappedSection().getEnd(), true);
    }

    return reader;
}

void AudioAnalyser::startThreadOnce()
{
    // Once shutDownAnalysis() has set the exit flag, no recording or file starts the thread again.
    if (! isThreadRunning() && ! threadShouldExit())
        startThread();
}

void AudioAnalyser::run()
{
    while (! threadShouldExit())
    {
        if (isProcessingFile)
            runAudioDetectionForFile();

        // Raised before the step takes samples from the ring, so that isLiveAnalysisIdle() does
        // not report idle while they are still being worked on.
        liveStepRunning = true;
        const auto more = liveAnalyser->process();
        liveStepRunning = false;

        if (threadShouldExit())
            return;

        // The flag is read again because a file may have been accepted during the live step.
        if (! more && ! isProcessingFile)
            wake.wait();
    }
}

void AudioAnalyser::runAudioDetectionForFile()
{
    // An exception must not skip the reset of isProcessingFile below, or processFile() would
    // refuse every later file.
    try
    {
        juce::File file;

        {
            const juce::ScopedLock lock (fileLock);
            file = fileToProcess;
        }

        fileAnalyser->clear (true, true, true);
        const auto reader = createFileReader (file);

        if (reader != nullptr && fileAnalyser->isReadyToUse())
        {
            fileAnalyser->setSampleRate (reader->sampleRate, -1);
            juce::AudioBuffer<float> block (static_cast<int> (reader->numChannels), fileBlockSize);

            // The last block is padded with silence: 2500 samples give blocks at 0, 1024 and 2048,
            // the last holding 452 samples. A length of exactly 2048 adds one wholly silent block.
            for (juce::int64 position = 0; position <= reader->lengthInSamples && ! threadShouldExit(); position += fileBlockSize)
            {
                reader->read (&block, 0, fileBlockSize, position, true, true);

                if (block.getNumChannels() == 2)
                {
                    mixBuffer.copyFrom (0, 0, block, 0, 0, fileBlockSize);
                    mixBuffer.addFrom (0, 0, block, 1, 0, fileBlockSize);
                    mixBuffer.applyGain (0.5f);
                    fileAnalyser->add (mixBuffer.getWritePointer (0), fileBlockSize);
                }
                else if (block.getNumChannels() == 1)
                {
                    fileAnalyser->add (block.getWritePointer (0), fileBlockSize);
                }

                fileAnalyser->process();
            }

            if (! threadShouldExit())
                fileAnalyser->tryToAddLastChord();
        }
    }
    catch (...)
    {
    }

    {
        const juce::ScopedLock lock (fileLock);
        isProcessingFile = false;
    }

    // Live input has a gap as long as the file's analysis, so the live analyser does not carry on
    // from before it.
    liveAnalyser->clear (true, true, true);
}

AudioAnalyser::Chords AudioAnalyser::drain (EssentiaAnalyser& analyser)
{
    Chords chords (static_cast<size_t> (analyser.chordQueue.getNumReady()));
    // Takes just the chords counted above; any queued meanwhile wait for the next call.
    analyser.chordQueue.readFromFIFO (chords.data(), static_cast<int> (chords.size()));
    return chords;
}

void AudioAnalyser::timerCallback()
{
    const auto fileChords = drain (*fileAnalyser);
    fileAnalyser->chordsWereRead();

    if (! fileChords.empty())
        recordingUpdated (false, fileChords);

    // The live queue is emptied even when file chords arrived, and its chords are then dropped, so
    // one tick never mixes the two sources.
    if (const auto liveChords = drain (*liveAnalyser); ! liveChords.empty() && fileChords.empty())
        recordingUpdated (false, liveChords);
}
} // namespace Tonvia
