#pragma once

#include "Plugin/PluginProcessor.h"
#include "Support/FakePlayHead.h"
#include "Support/MessagePump.h"

#include <memory>
#include <vector>

namespace Tonvia::Test
{
/** The processor's locks, for tests that hold them from another thread, and its message-side
    reactions, for tests that need them applied before they go on. */
struct ProcessorLocks
{
    static juce::CriticalSection& stateLock (Plugin::PluginAudioProcessor& processor) { return processor.stateLock; }
    static juce::CriticalSection& prepareLock (Plugin::PluginAudioProcessor& processor) { return processor.prepareLock; }

    /** Applies now what the blocks' parameter reactions handed to the message thread, as the
        processor's timer would. */
    static void runPendingReactions (Plugin::PluginAudioProcessor& processor) { processor.messageThreadReactions.runPendingReactions(); }
};

/** Counts the restores an instance finished. */
class RestoreCounter : public Plugin::PluginAudioProcessor::Observer
{
public:
    explicit RestoreCounter (Plugin::PluginAudioProcessor& processorToWatch) : processor (processorToWatch) { processor.addObserver (this); }
    ~RestoreCounter() override { processor.removeObserver (this); }

    void onStateLoaded (Plugin::PluginAudioProcessor&) override { ++restores; }

    int restores = 0;

private:
    Plugin::PluginAudioProcessor& processor;
};

/** Turns the message loop until everything posted so far has run. */
inline void drainPostedMessages()
{
    auto done = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([done] { *done = true; });
    pumpMessagesUntil ([done] { return *done; });
}

/** One processor as a host drives it: prepared at 48 kHz for 512-sample blocks, with a fake play
    head, blocks rendered into a stereo buffer, and the state saved and restored. */
class ProcessorFixture
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr Sequencer::ActionContext userEdit { true, true, true, true };

    explicit ProcessorFixture (Plugin::BuildFlavour flavour = Plugin::BuildFlavour::Instrument)
        : processor (std::make_unique<Plugin::PluginAudioProcessor> (flavour))
    {
        prepare (*processor);
    }

    /** Prepares an instance the way this fixture's host does. */
    void prepare (Plugin::PluginAudioProcessor& instance)
    {
        instance.setPlayHead (&playHead);
        instance.prepareToPlay (sampleRate, blockSize);
    }

    /** Renders one block with the given incoming MIDI and moves the play head on. */
    void runBlock (Plugin::PluginAudioProcessor& instance)
    {
        buffer.clear();
        instance.processBlock (buffer, midi);
        playHead.advance (blockSize);
    }

    void runBlock() { runBlock (*processor); }

    /** Renders the blocks and returns channel 1 of all of them. */
    std::vector<float> render (int numBlocks)
    {
        std::vector<float> samples;
        for (int block = 0; block < numBlocks; ++block)
        {
            midi.clear();
            runBlock();
            samples.insert (samples.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return samples;
    }

    /** The state block of the instance. */
    static juce::MemoryBlock save (Plugin::PluginAudioProcessor& instance)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        return block;
    }

    /** Hands the instance the block and turns the message loop until every posted restore ran. */
    static void restore (Plugin::PluginAudioProcessor& instance, const juce::MemoryBlock& block)
    {
        instance.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        drainPostedMessages();
    }

    /** A chord clip of the keys on the main track over [start, start + length) ticks. */
    std::shared_ptr<Sequencer::Clip> addChord (const std::vector<unsigned char>& keys, double start, double length)
    {
        auto& arrangement = *processor->getArrangement();
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
        arrangement.getClip (uid)->getNoteSequence()->setChord (keys, userEdit);
        arrangement.getMasterTrack()->attachClip (uid, start, length, userEdit);
        return arrangement.getClip (uid);
    }

    /** One event of a MIDI capture, at its sample counted from the start of the first block. */
    struct CapturedEvent
    {
        juce::MidiMessage message;
        int sample;
    };

    /** Records the events in "Capture MIDI" mode, as the detect panel does, through as many
        blocks as they need, then stops; the processor's finished recording. */
    std::shared_ptr<juce::MidiMessageSequence> captureMidi (const std::vector<CapturedEvent>& events)
    {
        auto& parameters = processor->getParameterManager();
        // A change of mode switches recording off, so the mode goes first.
        parameters.setValueFloat ("rec_modes", 0.0f, false);
        midi.clear();
        runBlock();
        parameters.setValueFloat ("detect_rec", 1.0f, false);

        auto lastSample = 0;
        for (const auto& event : events)
            lastSample = juce::jmax (lastSample, event.sample);

        for (auto blockStart = 0; blockStart <= lastSample; blockStart += blockSize)
        {
            midi.clear();
            for (const auto& event : events)
                if (event.sample >= blockStart && event.sample < blockStart + blockSize)
                    midi.addEvent (event.message, event.sample - blockStart);
            runBlock();
        }

        parameters.setValueFloat ("detect_rec", 0.0f, false);
        midi.clear();
        runBlock();
        return processor->getRecordedSequence();
    }

    /** The note-ons of the main track's exported MIDI that start at the tick. */
    std::vector<int> exportedNotesAt (double tick) const
    {
        juce::MidiMessageSequence exported;
        processor->getArrangement()->getMasterTrack()->exportMidiMessages (exported);
        std::vector<int> notes;
        for (const auto* event : exported)
            if (event->message.isNoteOn() && std::abs (event->message.getTimeStamp() - tick) < 1.0)
                notes.push_back (event->message.getNoteNumber());
        return notes;
    }

    FakePlayHead playHead { sampleRate };
    std::unique_ptr<Plugin::PluginAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};
} // namespace Tonvia::Test
