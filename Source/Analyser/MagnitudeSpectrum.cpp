#include "Analyser/MagnitudeSpectrum.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>
#include <numbers>

namespace Tonvia
{
namespace
{
std::mutex plannerLock;
}

MagnitudeSpectrum::MagnitudeSpectrum (int size)
    : frameSize (size), window (static_cast<size_t> (size)), magnitudes (static_cast<size_t> (size / 2 + 1))
{
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    const auto step = 2.0 * std::numbers::pi / (frameSize - 1);

    for (int n = 0; n < frameSize; ++n)
        window[static_cast<size_t> (n)] = static_cast<float> (a0 - a1 * std::cos (step * n) + a2 * std::cos (2.0 * step * n)
                                                              - a3 * std::cos (3.0 * step * n));

    const std::lock_guard<std::mutex> planning (plannerLock);
    input = fftwf_alloc_real (static_cast<size_t> (frameSize));
    output = fftwf_alloc_complex (static_cast<size_t> (frameSize / 2 + 1));
    plan = fftwf_plan_dft_r2c_1d (frameSize, input, static_cast<fftwf_complex*> (output), FFTW_ESTIMATE);
}

MagnitudeSpectrum::~MagnitudeSpectrum()
{
    const std::lock_guard<std::mutex> planning (plannerLock);
    fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    fftwf_free (output);
    fftwf_free (input);
}

const std::vector<float>& MagnitudeSpectrum::compute (const float* frame)
{
    for (int n = 0; n < frameSize; ++n)
        input[n] = frame[n] * window[static_cast<size_t> (n)];

    fftwf_execute (static_cast<fftwf_plan> (plan));
    const auto* bins = static_cast<const fftwf_complex*> (output);

    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::hypot (bins[k][0], bins[k][1]);

    return magnitudes;
}
} // namespace Tonvia
