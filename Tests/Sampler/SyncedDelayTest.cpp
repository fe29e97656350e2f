/*
 * Tests the tempo-synced stereo delay: how note lengths and tempo become times, how large its
 * lines grow and what its output contains. Times and capacities are read through getters, while
 * the echo tests send a short burst through a configured delay and look for it at the expected
 * frames. The output holds only the echoes, not the input, so it is silent until the first delay
 * time has passed.
 */
#include "Sampler/SyncedDelay.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace Tonvia::Sampler
{
namespace
{
constexpr double rate = 48000.0;

// Without a value the position carries no tempo at all, which differs from a tempo of 0.
juce::AudioPlayHead::PositionInfo positionAt (std::optional<double> bpm)
{
    juce::AudioPlayHead::PositionInfo position;

    if (bpm.has_value())
        position.setBpm (*bpm);

    return position;
}

// The delay as the sound manager sets it up, at 48 kHz, with a short time so that tests stay small.
struct DelayFixture
{
    explicit DelayFixture (float widthPercent = 100.0f, SyncedDelay::SyncTime time = SyncedDelay::Sixteenth)
    {
        delay.setIsSynced (true);
        delay.setSyncTime (time, SyncedDelay::Left);
        delay.setSyncTime (time, SyncedDelay::Right);
        delay.setFeedback (50.0f);
        delay.setLowPassCutoff (10000.0f);
        delay.setWidth (widthPercent);
        delay.initialize ({ rate, 512, 2 });
    }

    // Runs a burst of level 1 on the left side only through the delay, in blocks of 512; returns both outputs.
    juce::AudioBuffer<float> run (int burstLength, int totalLength)
    {
        // The output doubles as the input, since the delay works in place. The last block is cut
        // to what is left: 18004 frames end with a block of 84. The lines keep their content
        // afterwards, so a second run on one fixture would still hear old echoes.
        juce::AudioBuffer<float> output (2, totalLength);
        output.clear();
        juce::FloatVectorOperations::fill (output.getWritePointer (0), 1.0f, burstLength);

        for (int start = 0; start < totalLength; start += 512)
        {
            const auto length = std::min (512, totalLength - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
            delay.processBuffer (block);
        }

        return output;
    }

    SyncedDelay delay;
};
} // namespace

TEST (SyncedDelay, NoteLengthsAtOneHundredAndTwentyBpm)
{
    // The first fifteen values come in threes, triplet, plain and dotted, with factors 2/3, 1 and
    // 3/2. A sixteenth at 120 BPM is 125 ms, so its triplet is 83.333 and its dotted form 187.5.
    // The last three are whole notes of 4, 8 and 16 beats.
    const std::vector<double> expectedMs { 41.667, 62.5, 93.75, 83.333, 125, 187.5, 166.667, 250, 375,
                                           333.333, 500, 750, 666.667, 1000, 1500, 2000, 4000, 8000 };
    SyncedDelay delay;
    delay.setIsSynced (true);
    delay.initialize ({ rate, 512, 2 });
    delay.setPlayhead (positionAt (120.0));

    for (int value = 0; value < static_cast<int> (expectedMs.size()); ++value)
    {
        SCOPED_TRACE (value);
        delay.setSyncTime (static_cast<SyncedDelay::SyncTime> (value), SyncedDelay::Left);
        EXPECT_NEAR (delay.getCurrentTimeMs (SyncedDelay::Left), expectedMs[static_cast<size_t> (value)], 0.001);
    }

    // A value outside the table leaves the time as it was.
    delay.setSyncTime (static_cast<SyncedDelay::SyncTime> (18), SyncedDelay::Left);
    EXPECT_NEAR (delay.getCurrentTimeMs (SyncedDelay::Left), 8000.0, 0.001);
}

TEST (SyncedDelay, TempoComesFromThePlayheadAndStaysWithoutOne)
{
    SyncedDelay delay;
    delay.setIsSynced (true);
    delay.setSyncTime (SyncedDelay::EighthDotted, SyncedDelay::Right);
    delay.initialize ({ rate, 512, 2 });

    delay.setPlayhead (positionAt (std::nullopt));
    delay.setPlayhead ({});
    // 120 is the tempo before any playhead has given one.
    EXPECT_FLOAT_EQ (delay.getTempo(), 120.0f);
    EXPECT_FLOAT_EQ (delay.getCurrentTimeMs (SyncedDelay::Right), 375.0f);

    delay.setPlayhead (positionAt (90.0));
    delay.setPlayhead (positionAt (std::nullopt));
    EXPECT_FLOAT_EQ (delay.getTempo(), 90.0f);
    // A beat lasts 60000 / 90 = 666.667 ms, and a dotted eighth is three quarters of that.
    EXPECT_FLOAT_EQ (delay.getCurrentTimeMs (SyncedDelay::Right), 500.0f);

    // A tempo that is not positive leaves the times alone.
    delay.setPlayhead (positionAt (0.0));
    EXPECT_FLOAT_EQ (delay.getCurrentTimeMs (SyncedDelay::Right), 500.0f);
}

TEST (SyncedDelay, FreeTimesApplyWhenNotSynced)
{
    SyncedDelay delay;
    delay.setSyncTime (SyncedDelay::Quarter, SyncedDelay::Left);
    delay.initialize ({ rate, 512, 2 });
    // The note length is stored but has no effect until syncing is switched on, which then needs
    // no second setSyncTime.
    EXPECT_FLOAT_EQ (delay.getCurrentTimeMs (SyncedDelay::Left), 0.0f);

    delay.setIsSynced (true);
    EXPECT_FLOAT_EQ (delay.getCurrentTimeMs (SyncedDelay::Left), 500.0f);
}

TEST (SyncedDelay, LinesHoldFourSecondsAndGrowOnlyOffTheAudioThread)
{
    SyncedDelay delay;
    delay.setIsSynced (true);
    delay.initialize ({ rate, 512, 2 });
    EXPECT_EQ (delay.getCapacity (SyncedDelay::Left), 4 * 48000);

    // A slower tempo from the playhead does not grow the lines in the block: the delay is clamped instead.
    delay.setSyncTime (SyncedDelay::QuadrupleWhole, SyncedDelay::Left);
    delay.setPlayhead (positionAt (60.0));
    EXPECT_FLOAT_EQ (delay.getCurrentTimeMs (SyncedDelay::Left), 16000.0f);
    // At 120 BPM setSyncTime has already grown the line to 8 seconds. The slower tempo doubles the
    // time to 16 seconds but leaves the line at 8.
    EXPECT_EQ (delay.getCapacity (SyncedDelay::Left), 8 * 48000);

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    {
        const Tonvia::Test::ScopedAllocationCounter counter;
        delay.processBuffer (block);
        EXPECT_EQ (counter.getCounts().total(), 0u);
    }

    // Setting the note length at that tempo grows the line to 16 seconds.
    delay.setSyncTime (SyncedDelay::QuadrupleWhole, SyncedDelay::Left);
    EXPECT_GE (delay.getCapacity (SyncedDelay::Left), 16 * 48000);
    // The one extra frame allows for rounding up.
    EXPECT_LE (delay.getCapacity (SyncedDelay::Left), 16 * 48000 + 1);
}

TEST (SyncedDelay, DottedEighthEchoesEvery18000SamplesAt48kHz)
{
    DelayFixture fixture (100.0f, SyncedDelay::EighthDotted);
    fixture.delay.setPlayhead (positionAt (120.0));
    // A burst of one frame has to come out at index 18000, and four frames more are rendered, so a
    // late echo of up to three frames is still found and reported.
    const auto output = fixture.run (1, 18004);

    const auto* left = output.getReadPointer (0);
    const auto first = std::find_if (left, left + 18004, [] (float sample) { return std::abs (sample) > 1.0e-6f; }) - left;
    EXPECT_EQ (first, 18000);
}

TEST (SyncedDelay, EchoesHalveWithFeedbackFiftyAndWidthSetsTheStereoMix)
{
    // Width 100 keeps the sides apart, width 0 gives both the average.
    for (const auto& [widthPercent, leftEcho, rightEcho] :
         { std::tuple { 100.0f, 1.0f, 0.0f }, std::tuple { 0.0f, 0.5f, 0.5f } })
    {
        SCOPED_TRACE (widthPercent);
        DelayFixture fixture (widthPercent);
        const int delaySamples = 6000; // a sixteenth at 120 BPM
        const auto output = fixture.run (2000, 4 * delaySamples);

        // The middle of each echo is read, 1000 frames in, where the low-pass has settled. With a
        // feedback of 50 the levels at 7000, 13000 and 19000 are 1, 0.5 and 0.25 for width 100.
        for (int echo = 1; echo <= 3; ++echo)
        {
            const auto middle = echo * delaySamples + 1000;
            const auto level = std::pow (0.5f, static_cast<float> (echo - 1));
            EXPECT_NEAR (output.getSample (0, middle), leftEcho * level, 2.0e-3f) << "echo " << echo;
            EXPECT_NEAR (output.getSample (1, middle), rightEcho * level, 2.0e-3f) << "echo " << echo;
        }

        EXPECT_NEAR (output.getMagnitude (0, 0, delaySamples - 1), 0.0f, 1.0e-6f);
    }
}

TEST (SyncedDelay, OneChannelBufferCarriesTheRightSide)
{
    DelayFixture fixture;
    juce::AudioBuffer<float> mono (1, 8000);
    mono.clear();
    juce::FloatVectorOperations::fill (mono.getWritePointer (0), 1.0f, 2000);
    // All 8000 frames go in at once, more than the 512 given to initialize and more than the delay
    // of 6000, so the echo is written and read back within one call.
    fixture.delay.processBuffer (mono);
    EXPECT_NEAR (mono.getSample (0, 6000 + 1000), 1.0f, 2.0e-3f);
}
} // namespace Tonvia::Sampler
