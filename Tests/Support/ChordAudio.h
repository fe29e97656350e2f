#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace Tonvia::Test
{
/** Chords as audio of our own: every MIDI note a tone of the harmonics' amplitudes (the
    fundamental's first), the chords one after another, each `secondsPerChord` long with a short
    fade at both ends. */
inline std::vector<float> renderChords (const std::vector<std::vector<int>>& chords, double secondsPerChord, double sampleRate,
                                        const std::vector<double>& harmonics)
{
    const auto perChord = static_cast<size_t> (secondsPerChord * sampleRate);
    const auto fade = static_cast<size_t> (0.01 * sampleRate);
    std::vector<float> samples (perChord * chords.size());

    for (size_t c = 0; c < chords.size(); ++c)
        for (const auto note : chords[c])
        {
            const auto frequency = 440.0 * std::pow (2.0, (note - 69) / 12.0);

            for (size_t i = 0; i < perChord; ++i)
            {
                const auto t = static_cast<double> (i) / sampleRate;
                const auto edge = static_cast<double> (std::min ({ i, perChord - 1 - i, fade })) / static_cast<double> (fade);
                double value = 0.0;

                for (size_t h = 1; h <= harmonics.size() && frequency * static_cast<double> (h) < sampleRate / 2.0; ++h)
                    value += harmonics[h - 1] * std::sin (2.0 * std::numbers::pi * frequency * static_cast<double> (h) * t);

                samples[c * perChord + i] += static_cast<float> (0.08 * edge * value);
            }
        }

    return samples;
}

/** Chords of tones of six harmonics falling as 1/h. */
inline std::vector<float> renderChords (const std::vector<std::vector<int>>& chords, double secondsPerChord, double sampleRate)
{
    return renderChords (chords, secondsPerChord, sampleRate, { 1.0, 1.0 / 2.0, 1.0 / 3.0, 1.0 / 4.0, 1.0 / 5.0, 1.0 / 6.0 });
}
} // namespace Tonvia::Test
