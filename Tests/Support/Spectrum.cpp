/*
 * Turns a stretch of samples into the frequencies that stand out in it and checks those against
 * MIDI notes. findStrongestPeaks windows and transforms one block and returns frequencies in Hz,
 * peaksMatchNotes takes such a list, and centsBetween gives it a distance that means the same in
 * low and high registers. No state is kept between calls.
 */
#include "Support/Spectrum.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace Tonvia::Test
{
namespace
{
constexpr int fftOrder = 14;
constexpr int fftSize = 1 << fftOrder;
} // namespace

std::vector<double> findStrongestPeaks (const float* samples, int numSamples, int start, double sampleRate, int count)
{
    // JUCE's frequency-only transform works in place and needs twice the FFT size as room. The
    // zeros also serve as padding when the samples end early.
    std::vector<float> data (2 * fftSize, 0.0f);
    for (int i = 0; i < fftSize && start + i < numSamples; ++i)
        data[static_cast<size_t> (i)] = samples[start + i];

    // The window stays unnormalised because magnitudes are compared with each other and never
    // reported.
    juce::dsp::WindowingFunction<float> window (fftSize, juce::dsp::WindowingFunction<float>::hann, false);
    window.multiplyWithWindowingTable (data.data(), fftSize);
    juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data());

    std::vector<std::pair<float, double>> peaks;
    for (int bin = 1; bin < fftSize / 2 - 1; ++bin)
    {
        const auto left = data[static_cast<size_t> (bin - 1)], centre = data[static_cast<size_t> (bin)], right = data[static_cast<size_t> (bin + 1)];
        // Strict on the left but not on the right, so a flat top counts once: for 1, 3, 3, 1 the
        // first 3 is taken and the second skipped.
        if (centre <= left || centre < right || centre <= 0.0f)
            continue;

        // Parabolic interpolation over the log magnitudes.
        const auto a = std::log (left + 1.0e-12f), b = std::log (centre), c = std::log (right + 1.0e-12f);
        // The offset is in bins and leans towards the louder neighbour: logs of -1, 0, -2 give 0.5
        // * 1 / -3, about -0.17. At 48000 Hz a bin is about 2.93 Hz wide.
        const auto offset = 0.5 * static_cast<double> (a - c) / static_cast<double> (a - 2.0f * b + c);
        peaks.emplace_back (centre, (bin + offset) * sampleRate / fftSize);
    }

    std::sort (peaks.begin(), peaks.end(), [] (const auto& x, const auto& y) { return x.first > y.first; });

    std::vector<double> frequencies;
    // Fewer than count come back when the spectrum has fewer local maxima.
    for (size_t i = 0; i < peaks.size() && static_cast<int> (i) < count; ++i)
        frequencies.push_back (peaks[i].second);
    return frequencies;
}

double centsBetween (double frequency, double reference)
{
    // Positive when the frequency is the higher one: 440 against 220 gives 1200, an octave.
    return 1200.0 * std::log2 (frequency / reference);
}

bool peaksMatchNotes (const std::vector<double>& peaks, const std::vector<int>& notes, double toleranceCents)
{
    const auto near = [toleranceCents] (double frequency, int note)
    { return std::abs (centsBetween (frequency, juce::MidiMessage::getMidiNoteInHertz (note))) <= toleranceCents; };

    const auto everyPeakNamed = std::all_of (peaks.begin(), peaks.end(), [&] (double frequency)
                                             { return std::any_of (notes.begin(), notes.end(), [&] (int note) { return near (frequency, note); }); });
    const auto everyNoteHeard = std::all_of (notes.begin(), notes.end(), [&] (int note)
                                             { return std::any_of (peaks.begin(), peaks.end(), [&] (double frequency) { return near (frequency, note); }); });
    // The sizes must agree too, as two peaks close to one note would satisfy both other checks.
    // Two empty lists match.
    return peaks.size() == notes.size() && everyPeakNamed && everyNoteHeard;
}
} // namespace Tonvia::Test
