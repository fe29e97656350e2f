#include "Plugin/ExportThread.h"

#include "Utilities/AtomicFileWriter.h"

#include <cmath>

namespace Tonvia::Plugin
{
namespace
{
constexpr int streamBufferSize = 16384;
constexpr int fallbackBlockSize = 512;
constexpr int floatBits = 32;
constexpr int copyChunk = 8192;

std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, double sampleRate, int numChannels, int bitDepth)
{
    auto stream = file.createOutputStream (streamBufferSize);

    if (stream == nullptr || ! stream->openedOk())
        return nullptr;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (numChannels), bitDepth, {}, 0));

    // The writer owns the stream once it exists.
    if (writer != nullptr)
        stream.release();

    return writer;
}

// A write that failed on the way (a full disk) leaves a file shorter than its samples.
bool holdsAllSamples (const juce::File& file, juce::int64 numSamples, int numChannels, int bitDepth)
{
    return file.getSize() >= numSamples * numChannels * (bitDepth / 8);
}
} // namespace

PluginAudioProcessor::ExportThread::ExportThread (PluginAudioProcessor& owner, Render whatToRender, std::function<void (float)> progressCallback,
                                                  std::function<void (const juce::Result&)> completionCallback)
    : juce::Thread ("Export Thread"),
      processor (owner),
      render (std::move (whatToRender)),
      progress (std::move (progressCallback)),
      completion (std::move (completionCallback))
{
}

PluginAudioProcessor::ExportThread::~ExportThread()
{
    stopThread (-1);
}

void PluginAudioProcessor::ExportThread::run()
{
    // Held to the end: the host's blocks are silent and its preparations wait for the end.
    const juce::ScopedLock prepare (processor.prepareLock);
    processor.exporting.store (true);

    const auto hostBlockSize = processor.blockSize.load();
    const auto blockSize = hostBlockSize > 0 ? hostBlockSize : fallbackBlockSize;
    const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    auto& transport = processor.transport;
    const auto wasLooping = transport.isLooping();

    transport.setIsLooping (false);
    processor.setNonRealtime (true);
    processor.prepareProcessing (render.options.sampleRate, blockSize);

    const auto result = renderToFile (blockSize, numChannels);

    transport.stop();
    transport.setIsLooping (wasLooping);
    processor.setNonRealtime (false);

    // The host's latest preparation, also one made during the export.
    if (const auto hostSampleRate = processor.sampleRate.load(); hostSampleRate > 0.0 && processor.blockSize.load() > 0)
        processor.prepareProcessing (hostSampleRate, processor.blockSize.load());

    processor.exporting.store (false);

    post ([call = progress] { call (1.0f); });

    if (completion)
        post ([call = completion, result] { call (result); });
}

juce::Result PluginAudioProcessor::ExportThread::renderToFile (int blockSize, int numChannels)
{
    const auto& options = render.options;

    if (options.range == 1)
        if (const auto loop = checkLoopLength (render.lengthInQuarterNotes); loop.failed())
            return loop;

    if (options.bitDepth != 16 && options.bitDepth != 24 && options.bitDepth != floatBits)
        return juce::Result::fail ("WAV files are written with 16, 24 or 32 bits.");

    // The finished render is moved over the target, which would replace a write-protected file.
    if (const auto replaceable = Utilities::AtomicFileWriter::checkReplaceable (options.file); replaceable.failed())
        return replaceable;

    auto& transport = processor.transport;
    // The export's blocks tell the transport that the host is stopped. Told first, it lets go of
    // a host that played until now: while it follows one, it ignores the locate and the start.
    transport.setPlayheadInfo (processor.hostPosition, 0, true);
    transport.stop();
    transport.setTransportPosition (render.startInQuarterNotes);
    transport.start();

    // Applied now, not after the first block's position: the render starts with the range, and
    // without the notes that played before it.
    transport.processUpdateQueue();
    {
        const std::lock_guard lock (processor.engineMutex);

        if (processor.engineManager != nullptr)
            processor.engineManager->endAllRunningNotes();
    }

    // Before the host ran a block the transport knows no tempo.
    auto tempo = transport.getBpm();
    if (! (std::isfinite (tempo) && tempo > 0.0))
        tempo = 120.0;

    const auto numSamples = static_cast<juce::int64> (std::ceil (render.lengthInQuarterNotes * 60.0 / tempo * options.sampleRate));

    juce::TemporaryFile target (options.file), floatPass (options.file);
    const auto& firstPass = options.antiClip ? floatPass.getFile() : target.getFile();
    auto writer = createWavWriter (firstPass, options.sampleRate, numChannels, options.antiClip ? floatBits : options.bitDepth);

    if (writer == nullptr)
        return cannotWrite (options.file);

    float peak = 0.0f;

    if (const auto rendered = renderBlocks (*writer, blockSize, numChannels, numSamples, peak); rendered.failed())
        return rendered;

    writer.reset();
    const auto fileSamples = numSamples + numSamples % blockSize;

    if (! holdsAllSamples (firstPass, fileSamples, numChannels, options.antiClip ? floatBits : options.bitDepth))
        return cannotWrite (options.file);

    if (options.antiClip)
    {
        // Second pass: the peak is known only once every block ran.
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (floatPass.getFile().createInputStream().release(), true));
        auto scaled = createWavWriter (target.getFile(), options.sampleRate, numChannels, options.bitDepth);

        if (reader == nullptr || scaled == nullptr)
            return cannotWrite (options.file);

        const auto gain = peak > 1.0f ? 1.0f / peak : 1.0f;
        juce::AudioBuffer<float> chunk (numChannels, copyChunk);

        for (juce::int64 position = 0; position < reader->lengthInSamples; position += copyChunk)
        {
            if (threadShouldExit())
                return juce::Result::fail ("The export was stopped.");

            const auto count = static_cast<int> (std::min<juce::int64> (copyChunk, reader->lengthInSamples - position));

            if (! reader->read (&chunk, 0, count, position, true, true))
                return cannotWrite (options.file);

            chunk.applyGain (0, count, gain);

            if (! scaled->writeFromAudioSampleBuffer (chunk, 0, count))
                return cannotWrite (options.file);
        }

        scaled.reset();

        if (! holdsAllSamples (target.getFile(), fileSamples, numChannels, options.bitDepth))
            return cannotWrite (options.file);
    }

    if (! target.overwriteTargetFileWithTemporary())
        return cannotWrite (options.file);

    return juce::Result::ok();
}

juce::Result PluginAudioProcessor::ExportThread::renderBlocks (juce::AudioFormatWriter& writer, int blockSize, int numChannels,
                                                               juce::int64 numSamples, float& peak)
{
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 position = 0; position < numSamples; position += blockSize)
    {
        if (threadShouldExit())
            return juce::Result::fail ("The export was stopped.");

        const auto count = static_cast<int> (std::min<juce::int64> (blockSize, numSamples - position));
        juce::AudioBuffer<float> part (block.getArrayOfWritePointers(), numChannels, count);

        // Zeroed through the pointers: the block renders through buffers of its own, so a
        // clear mark set here would hide what they write.
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::clear (part.getWritePointer (channel), count);

        {
            // A restore holds the state lock; a block that waits for it is a block kept.
            const juce::ScopedLock state (processor.stateLock);
            processor.processBlock (part, midi);
        }

        peak = juce::jmax (peak, part.getMagnitude (0, count));
        midi.clear();

        if (! writer.writeFromAudioSampleBuffer (part, 0, count))
            return cannotWrite (render.options.file);

        post ([call = progress, fraction = static_cast<float> (static_cast<double> (position + blockSize) / static_cast<double> (numSamples))]
              { call (fraction); });
    }

    // The file's length is the render's plus its remainder to the block size, in silence.
    block.clear();

    if (const auto tail = static_cast<int> (numSamples % blockSize); tail > 0 && ! writer.writeFromAudioSampleBuffer (block, 0, tail))
        return cannotWrite (render.options.file);

    return juce::Result::ok();
}

juce::Result PluginAudioProcessor::ExportThread::checkLoopLength (double lengthInQuarterNotes)
{
    if (lengthInQuarterNotes > 0.0)
        return juce::Result::ok();

    return juce::Result::fail ("The loop is empty: there is nothing to export.");
}

juce::Result PluginAudioProcessor::ExportThread::cannotWrite (const juce::File& file)
{
    return juce::Result::fail ("The file \"" + file.getFullPathName() + "\" could not be written.");
}

void PluginAudioProcessor::ExportThread::post (std::function<void()> call) const
{
    juce::MessageManager::callAsync (std::move (call));
}
} // namespace Tonvia::Plugin
