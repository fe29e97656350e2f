#pragma once

#include "Support/AudioFixtures.h"
#include "Support/FluidsynthRender.h"
#include "Support/LiveRecording.h"

#include <vector>

namespace Tonvia::Test
{
/** A wider set of rendered chords than the table: every quality in close, open and inverted
    voicings, in keys with sharps and flats, at three velocities, with a gap of silence, played
    by General MIDI programs of twelve instrument families at 44.1 and 48 kHz, as mono and stereo
    files. The programs come in two halves: rules and numbers are chosen on the tuning half and
    its extension only, and the held-out half judges them. */
class RenderedChordMatrix
{
public:
    /** One program's rendering: the program of the chords, the program of each chord's lowest
        note (-1: the same), the sample rate and the channels of the file. */
    struct Setting
    {
        const char* family;
        int program, bassProgram;
        double sampleRate;
        int numChannels;
    };

    static constexpr double secondsPerChord = 2.0, gapSeconds = 1.0, silenceAtEnd = 1.0;

    /** The programs tuned on. */
    static const std::vector<Setting>& tuningHalf()
    {
        static const std::vector<Setting> half {
            { "piano", 0, -1, 44100.0, 2 },       { "chromatic", 11, -1, 48000.0, 2 }, { "organ", 16, -1, 44100.0, 1 },
            { "guitar", 25, -1, 48000.0, 1 },     { "bass", 0, 32, 44100.0, 2 },       { "ensemble", 48, -1, 48000.0, 2 },
            { "brass", 61, -1, 44100.0, 1 },      { "reed", 65, -1, 48000.0, 1 },      { "lead", 81, -1, 44100.0, 2 },
            { "pad", 89, -1, 48000.0, 2 },
        };

        return half;
    }

    /** More programs tuned on, of other timbres in every family of the tuning half and in the
        strings and pipes, with more basses under chords, so that a rule fitting the tuning
        half's ten programs alone shows. */
    static const std::vector<Setting>& tuningExtension()
    {
        static const std::vector<Setting> extension {
            { "piano", 3, -1, 44100.0, 2 },       { "chromatic", 8, -1, 48000.0, 2 }, { "organ", 18, -1, 44100.0, 1 },
            { "guitar", 28, -1, 48000.0, 1 },     { "bass", 6, 39, 44100.0, 2 },      { "strings", 46, -1, 48000.0, 2 },
            { "ensemble", 54, -1, 44100.0, 1 },   { "brass", 60, -1, 48000.0, 1 },    { "reed", 69, -1, 44100.0, 2 },
            { "pipe", 74, -1, 48000.0, 2 },       { "lead", 85, -1, 44100.0, 1 },     { "pad", 91, -1, 48000.0, 1 },
            { "piano", 2, -1, 48000.0, 1 },       { "chromatic", 13, -1, 44100.0, 1 }, { "organ", 17, -1, 48000.0, 2 },
            { "guitar", 30, -1, 44100.0, 2 },     { "bass", 7, 35, 48000.0, 1 },      { "bass", 2, 36, 44100.0, 2 },
            { "strings", 42, -1, 44100.0, 1 },    { "strings", 45, -1, 48000.0, 2 },  { "ensemble", 50, -1, 48000.0, 2 },
            { "ensemble", 53, -1, 44100.0, 1 },   { "brass", 58, -1, 44100.0, 2 },    { "reed", 67, -1, 48000.0, 2 },
            { "reed", 70, -1, 44100.0, 1 },       { "pipe", 72, -1, 48000.0, 1 },     { "lead", 83, -1, 44100.0, 2 },
            { "pad", 88, -1, 48000.0, 2 },        { "pad", 94, -1, 44100.0, 1 },
        };

        return extension;
    }

    /** The programs that judge, one of each family as in the tuning half. */
    static const std::vector<Setting>& heldOutHalf()
    {
        static const std::vector<Setting> half {
            { "piano", 4, -1, 48000.0, 2 },       { "chromatic", 12, -1, 44100.0, 2 }, { "organ", 19, -1, 48000.0, 1 },
            { "guitar", 24, -1, 44100.0, 1 },     { "bass", 27, 33, 48000.0, 2 },      { "ensemble", 52, -1, 44100.0, 2 },
            { "brass", 57, -1, 48000.0, 1 },      { "reed", 71, -1, 44100.0, 1 },      { "lead", 80, -1, 48000.0, 2 },
            { "pad", 90, -1, 44100.0, 2 },
        };

        return half;
    }

    /** The chords in the order they are played; neighbours never share root and quality. */
    static const std::vector<TimedChord>& chords()
    {
        static const std::vector<TimedChord> played = [] {
            const std::vector<std::vector<int>> voicings {
                { 63, 67, 70 },     { 40, 47, 56, 62 }, { 61, 64, 68 },     { 56, 60, 63, 67 }, { 50, 57, 60, 65 }, { 61, 64, 67 },
                { 52, 64, 69, 71 }, { 45, 52, 61, 69 }, { 58, 62, 65, 68 }, { 43, 50, 58, 62 }, { 38, 45, 54, 61 }, { 59, 62, 66, 69 },
                { 54, 60, 69 },     { 46, 53, 63, 65 }, { 58, 61, 66 },     { 60, 65, 68 },     { 55, 62, 66, 71 }, { 40, 50, 55, 59 },
                { 59, 62, 68 },     { 55, 60, 62, 67 }, { 54, 60, 62, 69 },
            };
            constexpr int velocities[] { 45, 80, 110 };
            std::vector<TimedChord> timed;

            for (size_t i = 0; i < voicings.size(); ++i)
                timed.push_back ({ voicings[i], secondsPerChord, i == 10 ? gapSeconds : 0.0, velocities[i % 3] });

            return timed;
        }();

        return played;
    }

    /** The chords played by the setting, into a WAV of its rate and channels. */
    static bool render (const Setting& setting, const juce::File& wav)
    {
        if (! renderWithFluidsynth (chords(), setting.program, silenceAtEnd, setting.sampleRate, wav, setting.bassProgram))
            return false;

        if (setting.numChannels == 2)
            return true;

        const auto mono = readMono (wav);
        juce::AudioBuffer<float> audio (1, static_cast<int> (mono.size()));
        audio.copyFrom (0, 0, mono.data(), audio.getNumSamples());
        return writeWav (wav, audio, setting.sampleRate);
    }
};
} // namespace Tonvia::Test
