#pragma once

#include <vector>

namespace Tonvia::Test
{
/** The frequencies of the `count` strongest peaks of a 16384-point Hann-windowed spectrum of the
    samples from `start` (zero-padded past the end), each refined by parabolic interpolation,
    strongest first. */
std::vector<double> findStrongestPeaks (const float* samples, int numSamples, int start, double sampleRate, int count);

/** The distance from `frequency` to `reference` in cents. */
double centsBetween (double frequency, double reference);

/** Whether every peak lies within `toleranceCents` of one of the MIDI notes and every note has one. */
bool peaksMatchNotes (const std::vector<double>& peaks, const std::vector<int>& notes, double toleranceCents);
} // namespace Tonvia::Test
