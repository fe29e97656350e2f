/*
 * Checks how a sample is read from an audio reader into memory: how many frames are kept, how the
 * loop points are limited and how the crossfade is mixed in before the loop end. The input is a
 * stereo ramp in a FLAC file, so the value of a frame gives away its position and each expected
 * mix can be worked out by hand. A table of settings is compared with an unlooped read of the same
 * ramp, and a sampler sound built from a reader is compared with the shared sample data.
 */
#include "Sampler/SampleData.h"

#include "Sampler/TonviaSamplerSound.h"

#include "Support/AudioFixtures.h"

#include <gtest/gtest.h>

namespace Tonvia::Sampler
{
namespace
{
constexpr int fileFrames = 4000;

// Frame i holds i / 4096 on the left and its negative on the right.
float rampAt (int frame, int channel) { return (channel == 0 ? 1.0f : -1.0f) * static_cast<float> (frame) / 4096.0f; }

std::unique_ptr<juce::AudioFormatReader> rampReader()
{
    // The static makes the first call write the file and later calls reuse it, while each call
    // still opens a reader of its own.
    static const juce::File file = []
    {
        juce::AudioBuffer<float> ramp (2, fileFrames);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < fileFrames; ++i)
                ramp.setSample (channel, i, rampAt (i, channel));

        const auto path = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ramp.flac");
        EXPECT_TRUE (Tonvia::Test::writeFlac (path, ramp));
        return path;
    }();

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

struct LoopCase
{
    const char* label;
    SampleSettings settings;
    int length;
    int loopStart;
    int loopEnd;
    int crossfade;
};
} // namespace

TEST (SampleData, LengthLoopClampsAndCrossfadeEndingOnTheLoopStartFrame)
{
    // A 500-frame crossfade into a loop starting at 300 has only 300 frames to draw on, so it
    // shrinks to 300. At 44100 Hz, 0.05 s keeps 2205 frames, which also pulls the loop end from
    // 3000 down to 2205.
    const std::vector<LoopCase> cases {
        { "linear", { 13.0, 2000, 3000, 500, 1 }, 4000, 2000, 3000, 500 },
        { "equal power", { 13.0, 2000, 3000, 500, 2 }, 4000, 2000, 3000, 500 },
        { "crossfade longer than the loop start", { 13.0, 300, 3000, 500, 1 }, 4000, 300, 3000, 300 },
        { "loop end past the file", { 13.0, 2000, 9000, 500, 2 }, 4000, 2000, 4000, 500 },
        { "kept length shorter than the file", { 0.05, 1000, 3000, 100, 1 }, 2205, 1000, 2205, 100 },
        { "empty loop", { 13.0, 2000, 2000, 500, 1 }, 4000, -1, -1, 0 },
        { "no loop", { 13.0, -1, -1, -1, 1 }, 4000, -1, -1, 0 },
        { "no crossfade", { 13.0, 2000, 3000, 0, 1 }, 4000, 2000, 3000, 0 },
    };

    // The limit of 13 seconds is far longer than the ramp, so this read keeps all 4000 frames
    // unmixed and serves as the reference.
    const auto plain = SampleData::read (*rampReader(), { 13.0, -1, -1, -1, 1 });
    ASSERT_NE (plain, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto sample = SampleData::read (*rampReader(), c.settings);
        ASSERT_NE (sample, nullptr);
        EXPECT_EQ (sample->length, c.length);
        // The buffer holds four frames beyond the length. A loop end equal to the length, as in
        // the 4000 case, lands on the first of them, so data[loopEnd] is still inside the buffer.
        EXPECT_EQ (sample->data.getNumSamples(), c.length + 4);
        EXPECT_EQ (sample->data.getSample (0, c.length + 3), 0.0f);
        EXPECT_EQ (sample->loopStart, c.loopStart);
        EXPECT_EQ (sample->isLooping(), c.loopStart >= 0);

        if (! sample->isLooping())
            continue;

        EXPECT_EQ (sample->loopEnd, c.loopEnd);
        EXPECT_EQ (sample->loopLength, c.loopEnd - c.loopStart);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* data = sample->data.getReadPointer (channel);
            const auto original = [&] (int frame) { return frame < c.length ? plain->data.getSample (channel, frame) : 0.0f; };

            // Without a crossfade the frames keep their values, and going on would divide by a
            // length of 0.
            if (c.crossfade == 0)
            {
                EXPECT_EQ (data[c.loopEnd - 1], original (c.loopEnd - 1));
                continue;
            }

            // The frame at the loop end becomes the frame at the loop start, so the wrap is seamless.
            EXPECT_EQ (data[c.loopEnd], data[c.loopStart]);

            // Halfway through the crossfade the two frames weigh 1/2 each (linear) or 1/sqrt 2 (equal power).
            const auto back = c.crossfade / 2;
            // r falls from 1 at the start of the crossfade to 0 at the loop end. For the loop 2000
            // to 3000 with 500 frames, back is 250 and r is 0.5, so on the left frame 2750 becomes
            // (2750 + 1750) / 2 / 4096, about 0.549, when linear and about 0.777 with equal power.
            const auto r = static_cast<float> (back) / static_cast<float> (c.crossfade);
            const auto own = original (c.loopEnd - back);
            const auto other = original (c.loopStart - back);
            const auto expected = c.settings.crossfadeMode == 1 ? r * own + (1.0f - r) * other
                                                                : std::sqrt (r) * own + std::sqrt (1.0f - r) * other;
            EXPECT_NEAR (data[c.loopEnd - back], expected, 1.0e-6f);

            // Frames before the crossfade keep their values.
            EXPECT_EQ (data[c.loopEnd - c.crossfade], original (c.loopEnd - c.crossfade));
        }
    }
}

TEST (SampleData, ReadersWithNoFramesGiveNothing)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("empty.flac");
    ASSERT_TRUE (Tonvia::Test::writeFlac (file, juce::AudioBuffer<float> (1, 0)));
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    // A null reader is accepted here, since a format may refuse a file that has no frames.
    if (reader != nullptr)
    {
        EXPECT_EQ (SampleData::read (*reader, { 13.0, -1, -1, -1, 1 }), nullptr);
    }

    EXPECT_EQ (SampleData::read (*rampReader(), { 0.0, -1, -1, -1, 1 }), nullptr);
}

TEST (TonviaSamplerSound, ReadsFromAReaderAsTheSharedDataDoes)
{
    juce::BigInteger keys;
    // Sets three bits from 26 on, so 28 is the last key that sounds.
    keys.setRange (26, 3, true);
    TonviaSamplerSound sound ("D#0", *rampReader(), keys, 27, 0.03, 0.75, 13.0, 2.4f, 2000, 3000, 500, 2);
    const auto shared = SampleData::read (*rampReader(), { 13.0, 2000, 3000, 500, 2 });

    EXPECT_EQ (sound.getName(), "D#0");
    EXPECT_EQ (sound.getMidiRootNote(), 27);
    EXPECT_TRUE (sound.appliesToNote (28));
    EXPECT_FALSE (sound.appliesToNote (29));
    EXPECT_TRUE (sound.appliesToChannel (16));
    EXPECT_FLOAT_EQ (sound.getGain(), 2.4f);

    // The attack and the release come from the constructor arguments; the decay and the sustain
    // are not passed in.
    const auto& envelope = sound.getEnvelopeParameters();
    EXPECT_EQ (std::tuple (envelope.attack, envelope.decay, envelope.sustain, envelope.release), std::tuple (0.03f, 0.1f, 1.0f, 0.75f));

    const auto& data = sound.getSampleData();
    EXPECT_EQ (std::tuple (data.length, data.loopStart, data.loopEnd, data.loopLength), std::tuple (4000, 2000, 3000, 1000));

    // The loop below indexes both buffers by one length, so unequal lengths must stop the test
    // here.
    ASSERT_EQ (data.data.getNumSamples(), shared->data.getNumSamples());
    int differentFrames = 0;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < data.data.getNumSamples(); ++i)
            differentFrames += data.data.getSample (channel, i) != shared->data.getSample (channel, i) ? 1 : 0;

    EXPECT_EQ (differentFrames, 0);
}
} // namespace Tonvia::Sampler
