/*
 * Checks what sets the three build flavours of the processor apart: the bus layouts they accept,
 * the names and MIDI ability they report, whether saved state moves between them, and how each
 * combines its input with the sound of the engines. The audio tests drive a LayoutHost, which
 * applies a layout, prepares the processor and then renders block after block in place, so one
 * buffer holds the input before processBlock and the output after it. A test that wants its chord
 * to play calls roll() before rendering; one that wants a stopped transport leaves that out. Input
 * channels carry either a sine or a constant marker, and what is left in each channel tells
 * whether it was passed, mixed, cleared or left alone.
 */
#include "Support/AllocationCounter.h"
#include "Support/AudioFixtures.h"
#include "Support/ProcessorFixture.h"
#include "Support/Spectrum.h"
#include "Support/TaskThread.h"
#include "Utilities/FileLocations.h"

#include <gtest/gtest.h>

using Tonvia::Plugin::BuildFlavour;
using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::ProcessorFixture;
using Layout = juce::AudioProcessor::BusesLayout;

namespace
{
// The loops over flavours take their cases from here, so a flavour missing from this array is
// skipped by them without any failure.
constexpr BuildFlavour allFlavours[] { BuildFlavour::Instrument, BuildFlavour::Control, BuildFlavour::Audio };
// Peak of the sine, and so also the level a passed channel must show.
constexpr float toneGain = 0.25f;
// Lies well above the tone's peak of 0.25, so a channel that still holds it can't be mistaken for
// one that carries the tone or silence.
constexpr float marker = 0.7f;

// Labels failure messages. Instrument leaves the switch and shares the final return, so each path
// gives a valid string.
const char* nameOf (BuildFlavour flavour)
{
    switch (flavour)
    {
        case BuildFlavour::Control: return "Control";
        case BuildFlavour::Audio: return "Audio";
        case BuildFlavour::Instrument: break;
    }
    return "Instrument";
}

// A bus that exists but has no channels. That is a different case from a layout with no entry for
// the bus, which the first test builds separately.
const auto none = juce::AudioChannelSet::disabled();
const auto mono = juce::AudioChannelSet::mono();
const auto stereo = juce::AudioChannelSet::stereo();
const auto surround = juce::AudioChannelSet::create5point1();

// Puts one bus on each side, also when the set is disabled, in which case the bus counts zero
// channels.
Layout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    Layout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// A 440 Hz sine from the given sample on, on the given channels of the buffer.
void fillTone (juce::AudioBuffer<float>& buffer, int channels, int64_t firstSample)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The phase comes from the absolute sample index, in double precision, so a block that
        // starts at block * blockSize joins the one before it without a jump. A jump would spread
        // the spectrum and blur the peak the tests look for.
        const auto value = toneGain * std::sin (juce::MathConstants<double>::twoPi * 440.0 * static_cast<double> (firstSample + i) / ProcessorFixture::sampleRate);
        // Channels from this count on keep what they held, which lets callers leave the marker in
        // them.
        for (int channel = 0; channel < channels; ++channel)
            buffer.setSample (channel, i, static_cast<float> (value));
    }
}

// A processor of one flavour on one layout, fed a tone or a marker per input channel.
class LayoutHost : public ProcessorFixture
{
public:
    // The buffer is processed in place and must hold the wider side of the layout: stereo into 5.1
    // needs 6 channels, and stereo into mono needs 2 although only one is output.
    LayoutHost (BuildFlavour flavour, const Layout& layout) : ProcessorFixture (flavour), blocks (juce::jmax (layout.getMainInputChannels(), layout.getMainOutputChannels()), blockSize)
    {
        // The layout has to be set before the processor is prepared for it. The result is stored
        // because a constructor can't use ASSERT macros; tests that depend on the layout assert it
        // themselves.
        accepted = processor->setBusesLayout (layout);
        prepare (*processor);
    }

    // Starts the transport from zero in both quarter notes and samples, so the two positions agree
    // and a chord added at 0.0 begins with the first block.
    void roll()
    {
        playHead.position.setIsPlaying (true);
        playHead.position.setPpqPosition (0.0);
        playHead.position.setTimeInSamples (0);
    }

    /** Renders the blocks, the input channels holding the tone; returns output channel 1. */
    std::vector<float> renderTone (int numBlocks)
    {
        // Collects the first channel of every block in one run. The other channels can be read
        // from the buffer afterwards, but only for the last block.
        std::vector<float> samples;
        for (int block = 0; block < numBlocks; ++block)
        {
            // The buffer still holds the previous output. Without clearing, channels that have no
            // input would hand that output back to the processor.
            blocks.clear();
            // The tone starts again from sample 0 on each call of renderTone and is continuous
            // only within one call.
            fillTone (blocks, processor->getTotalNumInputChannels(), static_cast<int64_t> (block) * blockSize);
            midi.clear();
            processor->processBlock (blocks, midi);
            // Moves on only after the block is rendered, so the first block sees the position that
            // roll() set.
            playHead.advance (blockSize);
            samples.insert (samples.end(), blocks.getReadPointer (0), blocks.getReadPointer (0) + blockSize);
        }
        return samples;
    }

    // Whether the processor took the layout. If it is false, the channel counts the buffer was
    // sized from need not be those of the processor.
    bool accepted = false;
    // Input before processBlock, output after it; after renderTone it holds the last rendered
    // block.
    juce::AudioBuffer<float> blocks;
};

// The rows pin the differences: the instrument can do without an input but refuses 5.1 on either
// side, the audio flavour needs a mono or stereo input, and the control flavour also takes 5.1,
// even where the two sides differ in width.
TEST (PluginProcessorFlavourTest, EachFlavourAcceptsItsOwnLayouts)
{
    struct Row
    {
        BuildFlavour flavour;
        juce::AudioChannelSet input, output;
        bool accepted;
    };
    const Row rows[] {
        { BuildFlavour::Instrument, none, stereo, true },     { BuildFlavour::Instrument, surround, stereo, false },
        { BuildFlavour::Instrument, stereo, mono, true },     { BuildFlavour::Instrument, mono, stereo, true },
        { BuildFlavour::Instrument, stereo, surround, false }, { BuildFlavour::Audio, none, stereo, false },
        { BuildFlavour::Audio, mono, stereo, true },          { BuildFlavour::Audio, stereo, mono, true },
        { BuildFlavour::Audio, surround, stereo, false },     { BuildFlavour::Audio, stereo, surround, false },
        { BuildFlavour::Control, none, stereo, true },        { BuildFlavour::Control, surround, surround, true },
        { BuildFlavour::Control, surround, stereo, true },    { BuildFlavour::Control, mono, surround, true },
    };

    for (const auto flavour : allFlavours)
    {
        const PluginAudioProcessor processor (flavour);
        for (const auto& row : rows)
        {
            // One processor per flavour answers all of its rows, so rows of the other flavours are
            // passed over here.
            if (row.flavour != flavour)
                continue;
            EXPECT_EQ (processor.isBusesLayoutSupported (makeLayout (row.input, row.output)), row.accepted)
                << nameOf (flavour) << " " << row.input.getDescription() << " into " << row.output.getDescription();
        }

        // A host that offers no input bus at all.
        Layout outputOnly;
        // Only the output list gets an entry; the input list stays empty instead of holding a
        // disabled set. The expected answers match the rows with a disabled input: only the audio
        // flavour refuses.
        outputOnly.outputBuses.add (stereo);
        EXPECT_EQ (processor.isBusesLayoutSupported (outputOnly), flavour != BuildFlavour::Audio) << nameOf (flavour);
    }
}

TEST (PluginProcessorFlavourTest, EachFlavourNamesItselfItsBusesAndItsMidi)
{
    struct Row
    {
        BuildFlavour flavour;
        const char *name, *input;
        bool sendsMidi;
    };
    const Row rows[] {
        { BuildFlavour::Instrument, "Tonvia 3", "Sidechain", true },
        { BuildFlavour::Control, "Tonvia 3 Control", "Input", true },
        { BuildFlavour::Audio, "Tonvia 3 Audio", "Input", false },
    };

    for (const auto& row : rows)
    {
        const PluginAudioProcessor processor (row.flavour);
        EXPECT_EQ (processor.getBuildFlavour(), row.flavour);
        EXPECT_EQ (processor.getName(), row.name);
        // These two stop the test on a wrong count, because the buses at index 0 are dereferenced
        // right below.
        ASSERT_EQ (processor.getBusCount (true), 1);
        ASSERT_EQ (processor.getBusCount (false), 1);
        EXPECT_EQ (processor.getBus (true, 0)->getName(), row.input);
        EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
        // No layout has been set here, so these are the defaults: stereo on both sides in all
        // flavours.
        EXPECT_EQ (processor.getTotalNumInputChannels(), 2) << row.name;
        EXPECT_EQ (processor.getTotalNumOutputChannels(), 2) << row.name;
        EXPECT_TRUE (processor.acceptsMidi()) << row.name;
        // All flavours take MIDI in, but the audio flavour reports that it sends none.
        EXPECT_EQ (processor.producesMidi(), row.sendsMidi) << row.name;
    }
}

TEST (PluginProcessorFlavourTest, AStateWrittenByOneFlavourRestoresInTheOthers)
{
    // A restored project saves the same block from its first restored generation on, so the
    // flavours' saves after the restore must all be the same.
    for (const auto source : allFlavours)
    {
        ProcessorFixture writer (source);
        writer.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
        writer.processor->getParameterManager().setValueFloat ("global_voice_grouping_type", 3.0f, true);
        const auto block = ProcessorFixture::save (*writer.processor);
        // Declared inside the source loop, so saves are compared between the targets that read the
        // same block, not between sources.
        juce::MemoryBlock firstSave;

        for (const auto target : allFlavours)
        {
            ProcessorFixture reader (target);
            ProcessorFixture::restore (*reader.processor, block);
            const auto description = juce::String (nameOf (source)) + " into " + nameOf (target);
            EXPECT_EQ (reader.exportedNotesAt (0.0), (std::vector<int> { 60, 64, 67 })) << description;
            EXPECT_EQ (reader.processor->getParameterManager().getValue ("global_voice_grouping_type"), 3.0f) << description;

            const auto saved = ProcessorFixture::save (*reader.processor);
            // The first target supplies the reference, and the later targets are measured against
            // it.
            if (firstSave.isEmpty())
                firstSave = saved;
            EXPECT_TRUE (saved == firstSave) << description;
        }
    }
}

class PluginProcessorFlavourAudioTest : public ::testing::Test
{
protected:
    // As a fixture member it is constructed before the test body and destroyed after it, so it
    // outlives the hosts that the body creates.
    Tonvia::Test::ScopedFixtureSound files { Tonvia::Test::builtInSineSound41(), Tonvia::Utilities::FileLocations::getSamplesDirectory() };
};

// The chord is there but roll() is not called, so nothing but the input may be heard: the
// instrument must be silent and the others must carry the tone.
TEST_F (PluginProcessorFlavourAudioTest, AStoppedTransportPassesTheInputExceptInTheInstrument)
{
    for (const auto flavour : allFlavours)
    {
        LayoutHost host (flavour, makeLayout (stereo, stereo));
        host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
        const auto samples = host.renderTone (40);

        if (flavour == BuildFlavour::Instrument)
        {
            // This overload takes the largest level over all channels, so a single check covers
            // both.
            EXPECT_EQ (host.blocks.getMagnitude (0, ProcessorFixture::blockSize), 0.0f);
            continue;
        }

        const auto peaks = Tonvia::Test::findStrongestPeaks (samples.data(), static_cast<int> (samples.size()), 0, ProcessorFixture::sampleRate, 1);
        ASSERT_EQ (peaks.size(), 1u);
        // Five cents at 440 Hz is about 1.3 Hz.
        EXPECT_LT (std::abs (Tonvia::Test::centsBetween (peaks[0], 440.0)), 5.0) << nameOf (flavour);
        // The collected samples come from the first channel only; this looks at the level of both
        // channels in the last block.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (host.blocks.getMagnitude (channel, 0, ProcessorFixture::blockSize), toneGain, 0.01f) << nameOf (flavour);
    }
}

TEST_F (PluginProcessorFlavourAudioTest, APlayingChordMixesWithTheInputInTheAudioFlavour)
{
    ASSERT_TRUE (files.wasWritten());
    LayoutHost host (BuildFlavour::Audio, makeLayout (stereo, stereo));
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    host.roll();
    // About one second of audio, rounded down to whole blocks.
    const auto samples = host.renderTone (static_cast<int> (ProcessorFixture::sampleRate / ProcessorFixture::blockSize));

    const auto peaks = Tonvia::Test::findStrongestPeaks (samples.data(), static_cast<int> (samples.size()), static_cast<int> (ProcessorFixture::sampleRate / 4),
                                                         ProcessorFixture::sampleRate, 4);
    // The 440 Hz input is MIDI note 69, so it has to show up as a fourth note beside the three of
    // the chord.
    EXPECT_TRUE (Tonvia::Test::peaksMatchNotes (peaks, { 60, 64, 67, 69 }, 15.0));
}

// No chord is added, so the engines contribute silence and each channel has one exact expectation.
// With 5.1 into stereo, channels 1 and 2 carry the tone and 3 to 6 keep the marker; with stereo
// into 5.1, channels 1 and 2 carry the tone and 3 to 6 must be zero.
TEST_F (PluginProcessorFlavourAudioTest, OutputsWithoutAnInputHoldOnlyTheEnginesAndInputsWithoutAnOutputStayUntouched)
{
    struct Row
    {
        BuildFlavour flavour;
        juce::AudioChannelSet input, output;
    };
    const Row rows[] {
        { BuildFlavour::Audio, mono, stereo },
        { BuildFlavour::Control, mono, stereo },
        { BuildFlavour::Control, surround, stereo },
        { BuildFlavour::Control, stereo, surround },
        { BuildFlavour::Instrument, stereo, mono },
    };

    for (const auto& row : rows)
    {
        const auto description = juce::String (nameOf (row.flavour)) + " " + row.input.getDescription() + " into " + row.output.getDescription();
        LayoutHost host (row.flavour, makeLayout (row.input, row.output));
        ASSERT_TRUE (host.accepted) << description;
        const auto inputs = row.input.size(), outputs = row.output.size();

        for (int block = 0; block < 8; ++block)
        {
            // Refilled before every block, so an output channel the processor fails to write shows
            // 0.7 instead of a zero left from the block before.
            for (int channel = 0; channel < host.blocks.getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (host.blocks.getWritePointer (channel), marker, ProcessorFixture::blockSize);
            // Only channels that exist on both sides get the tone. Further input channels keep the
            // marker, which must come back unchanged.
            fillTone (host.blocks, juce::jmin (inputs, outputs), block * ProcessorFixture::blockSize);
            host.midi.clear();
            host.processor->processBlock (host.blocks, host.midi);
        }

        // The instrument passes no input, so even its shared channels are expected to be silent.
        const auto passed = row.flavour == BuildFlavour::Instrument ? 0 : juce::jmin (inputs, outputs);
        for (int channel = 0; channel < host.blocks.getNumChannels(); ++channel)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (host.blocks.getReadPointer (channel), ProcessorFixture::blockSize);
            // The smallest and largest sample stand for the whole block: both equal to the marker
            // means that no sample changed, and an empty range at zero means that every sample is
            // zero.
            if (channel >= outputs)
                EXPECT_TRUE (range.getStart() == marker && range.getEnd() == marker) << description << ": input-only channel " << channel + 1;
            else if (channel < passed)
                EXPECT_NEAR (range.getEnd(), toneGain, 0.01f) << description << ": channel " << channel + 1;
            else
                EXPECT_EQ (range, juce::Range<float>()) << description << ": channel " << channel + 1;
        }
    }
}

// The instrument renders the engines alone: with a mono input, the audio flavour's second
// channel must hold exactly that, and its first the input on top.
TEST_F (PluginProcessorFlavourAudioTest, AMonoInputLeavesTheSecondChannelToTheEngines)
{
    // Both hosts get the same layout, chord and positions and run in step, so their engine output
    // can be compared sample by sample.
    LayoutHost instrument (BuildFlavour::Instrument, makeLayout (mono, stereo)), audio (BuildFlavour::Audio, makeLayout (mono, stereo));
    for (auto* host : { &instrument, &audio })
    {
        ASSERT_TRUE (host->accepted);
        host->addChord ({ 60, 64, 67 }, 0.0, 3840.0);
        host->roll();
    }

    // Two silent renders would also match each other; this peak proves at the end that there was
    // something to compare.
    float largestEngineSample = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        for (auto* host : { &instrument, &audio })
        {
            // The second channel has no input behind it. If its old content were mixed in rather
            // than replaced, the result would be off by 0.7.
            juce::FloatVectorOperations::fill (host->blocks.getWritePointer (1), marker, ProcessorFixture::blockSize);
            fillTone (host->blocks, 1, block * ProcessorFixture::blockSize);
            host->midi.clear();
            host->processor->processBlock (host->blocks, host->midi);
            host->playHead.advance (ProcessorFixture::blockSize);
        }

        // A fresh copy of the input, since processBlock has already written over the one in the
        // hosts' buffers.
        juce::AudioBuffer<float> tone (1, ProcessorFixture::blockSize);
        fillTone (tone, 1, block * ProcessorFixture::blockSize);
        for (int i = 0; i < ProcessorFixture::blockSize; ++i)
        {
            const auto engines = instrument.blocks.getSample (1, i);
            largestEngineSample = std::max (largestEngineSample, std::abs (engines));
            // The second channel has to match almost exactly; the first gets a wider tolerance
            // because it is a sum, which rounds.
            ASSERT_NEAR (audio.blocks.getSample (1, i), engines, 1.0e-6f) << "block " << block << " sample " << i;
            ASSERT_NEAR (audio.blocks.getSample (0, i), instrument.blocks.getSample (0, i) + tone.getSample (0, i), 1.0e-5f)
                << "block " << block << " sample " << i;
        }
    }
    EXPECT_GT (largestEngineSample, 1.0e-3f) << "the chord sounds";
}

TEST_F (PluginProcessorFlavourAudioTest, EveryAcceptedLayoutRendersAPlayingChord)
{
    const juce::AudioChannelSet sets[] { none, mono, stereo, surround };

    for (const auto flavour : allFlavours)
        for (const auto& input : sets)
            for (const auto& output : sets)
            {
                // A disabled output has no channel to measure. The question goes to a temporary
                // processor, and the assertion below then checks that setting the layout agrees
                // with the answer.
                if (output.isDisabled() || ! PluginAudioProcessor (flavour).isBusesLayoutSupported (makeLayout (input, output)))
                    continue;

                const auto description = juce::String (nameOf (flavour)) + " " + input.getDescription() + " into " + output.getDescription();
                LayoutHost host (flavour, makeLayout (input, output));
                ASSERT_TRUE (host.accepted) << description;
                host.addChord ({ 60, 64, 67, 71 }, 0.0, 3840.0);
                host.roll();
                host.renderTone (20);

                for (int channel = 0; channel < output.size(); ++channel)
                {
                    const auto* samples = host.blocks.getReadPointer (channel);
                    // Tested apart from the level, because a NaN compares false with everything
                    // and can slip through a search for the maximum.
                    EXPECT_TRUE (std::all_of (samples, samples + ProcessorFixture::blockSize, [] (float s) { return std::isfinite (s); })) << description;
                }
                EXPECT_GT (host.blocks.getMagnitude (0, 0, ProcessorFixture::blockSize), 1.0e-3f) << description;
            }
}

// While another thread holds either lock, processBlock must still give a defined result: an exact
// copy of the input, or silence in the instrument, and no MIDI in any flavour.
TEST_F (PluginProcessorFlavourAudioTest, ABusyLockPassesTheInputWithoutMidiWhereTheFlavourPassesIt)
{
    for (const auto flavour : allFlavours)
    {
        LayoutHost host (flavour, makeLayout (stereo, stereo));
        host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
        host.roll();
        host.renderTone (4);

        for (auto* lock : { &Tonvia::Test::ProcessorLocks::stateLock (*host.processor), &Tonvia::Test::ProcessorLocks::prepareLock (*host.processor) })
        {
            // The lock is taken on a second thread because a re-entrant lock held by this thread
            // would not keep processBlock out.
            Tonvia::Test::TaskThread holder;
            holder.run ([lock] { lock->enter(); });

            fillTone (host.blocks, 2, 0);
            juce::AudioBuffer<float> input;
            // Kept for the comparison, as processing overwrites the buffer.
            input.makeCopyOf (host.blocks);
            host.midi.clear();
            // Without an incoming note, an empty buffer afterwards would not show that the
            // processor removes MIDI in this state.
            host.midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0);
            host.processor->processBlock (host.blocks, host.midi);

            // The checks in this loop use EXPECT, which carries on after a failure. An ASSERT
            // would return before the lock is released below.
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto* out = host.blocks.getReadPointer (channel);
                if (flavour == BuildFlavour::Instrument)
                    EXPECT_EQ (host.blocks.getMagnitude (channel, 0, ProcessorFixture::blockSize), 0.0f);
                else
                    EXPECT_TRUE (std::equal (out, out + ProcessorFixture::blockSize, input.getReadPointer (channel))) << nameOf (flavour);
            }
            EXPECT_TRUE (host.midi.isEmpty()) << nameOf (flavour);
            // Released on the thread that entered it, and before the next lock is tried or the
            // host is destroyed.
            holder.run ([lock] { lock->exit(); });
        }
    }
}

TEST_F (PluginProcessorFlavourAudioTest, IdlePassThroughAllocatesNothing)
{
    LayoutHost host (BuildFlavour::Audio, makeLayout (stereo, stereo));
    // Lets allocations that belong to the first blocks happen before counting starts.
    host.renderTone (8);
    host.midi.ensureSize (4096);

    Tonvia::Test::AllocationCounts counts;
    for (int block = 0; block < 100; ++block)
    {
        fillTone (host.blocks, 2, block * ProcessorFixture::blockSize);
        host.midi.clear();
        // Created after the tone and the MIDI buffer are set up, so only processBlock falls within
        // the count. The sum over 100 blocks must be zero, so one allocation in one block is
        // enough to fail.
        const Tonvia::Test::ScopedAllocationCounter counter;
        host.processor->processBlock (host.blocks, host.midi);
        counts.allocations += counter.getCounts().allocations;
    }
    EXPECT_EQ (counts.allocations, 0u);
}
} // namespace
