/*
 * Windows a frame, transforms it with FFTW and scales each bin so that a sinusoid centred on it
 * reads its amplitude. The constructor does the costly work once: it fills the window, derives the
 * scale and the sinusoid's width from it, then plans the transform between two buffers that the
 * object owns. A call of compute overwrites those buffers and the returned vector, so an object
 * serves one thread at a time and a result lasts until the next call.
 */
#include "Analyser/MagnitudeSpectrum.h"

#include <fftw3.h>

#include <array>
#include <cmath>
#include <complex>
#include <mutex>
#include <numbers>
#include <numeric>

namespace Tonvia
{
namespace
{
std::mutex plannerLock;

// The cosine terms of a window, by their order.
std::array<double, 4> coefficientsOf (MagnitudeSpectrum::Window window)
{
    if (window == MagnitudeSpectrum::Window::blackman)
        return { 0.42, 0.5, 0.08, 0.0 };

    return { 0.35875, 0.48829, 0.14128, 0.01168 };
}
} // namespace

MagnitudeSpectrum::MagnitudeSpectrum (int size, Window kind)
    : frameSize (size), window (static_cast<size_t> (size)), magnitudes (static_cast<size_t> (size / 2 + 1))
{
    const auto a = coefficientsOf (kind);
    // Dividing by frameSize - 1 gives the first and last samples the same weight, so the size must
    // be above 1.
    const auto step = 2.0 * std::numbers::pi / (frameSize - 1);

    for (int n = 0; n < frameSize; ++n)
        window[static_cast<size_t> (n)] = static_cast<float> (a[0] - a[1] * std::cos (step * n) + a[2] * std::cos (2.0 * step * n)
                                                              - a[3] * std::cos (3.0 * step * n));

    // A sinusoid of amplitude A reads A × the window's sum / 2 at its bin.
    scale = 2.0f / std::accumulate (window.begin(), window.end(), 0.0f);

    // The width grows as the sinusoid moves from a bin towards half-way to the next.
    for (int tenth = 0; tenth <= 5; ++tenth)
    {
        const auto offset = tenth / 10.0;
        // At tenth = 5 the neighbours lie 1.5 and 0.5 bins away; the nearer one is as strong as
        // the peak's own bin, so the ratio exceeds 1.
        sinusoidWidth = std::max (sinusoidWidth, static_cast<float> ((windowResponse (1.0 + offset) + windowResponse (1.0 - offset))
                                                                     / windowResponse (offset)));
    }

    const std::lock_guard<std::mutex> planning (plannerLock);
    input = fftwf_alloc_real (static_cast<size_t> (frameSize));
    output = fftwf_alloc_complex (static_cast<size_t> (frameSize / 2 + 1));
    // The plan is bound to these two buffers, so compute has to copy each frame into input.
    // FFTW_ESTIMATE chooses a plan without timing trial transforms.
    plan = fftwf_plan_dft_r2c_1d (frameSize, input, static_cast<fftwf_complex*> (output), FFTW_ESTIMATE);
}

MagnitudeSpectrum::~MagnitudeSpectrum()
{
    const std::lock_guard<std::mutex> planning (plannerLock);
    fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    fftwf_free (output);
    fftwf_free (input);
}

// Sums the transform directly because the offsets are fractions of a bin, which the planned
// transform does not provide.
double MagnitudeSpectrum::windowResponse (double bins) const
{
    std::complex<double> sum;

    for (int n = 0; n < frameSize; ++n)
        sum += static_cast<double> (window[static_cast<size_t> (n)]) * std::polar (1.0, -2.0 * std::numbers::pi * bins * n / frameSize);

    return std::abs (sum);
}

const std::vector<float>& MagnitudeSpectrum::compute (const float* frame)
{
    for (int n = 0; n < frameSize; ++n)
        input[n] = frame[n] * window[static_cast<size_t> (n)];

    fftwf_execute (static_cast<fftwf_plan> (plan));
    const auto* bins = static_cast<const fftwf_complex*> (output);

    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = scale * std::hypot (bins[k][0], bins[k][1]);

    return magnitudes;
}
} // namespace Tonvia
