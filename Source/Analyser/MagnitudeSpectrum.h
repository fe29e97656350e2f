#pragma once

#include <vector>

namespace Tonvia
{
/** The magnitude spectrum of a frame under a Blackman-Harris window (92 dB side lobes), by
    FFTW's single-precision real transform. */
class MagnitudeSpectrum
{
public:
    /** Plans the transform. FFTW's planner is not thread-safe: plans are made and destroyed
        under one process-wide lock. */
    explicit MagnitudeSpectrum (int frameSize);
    ~MagnitudeSpectrum();

    /** frameSize / 2 + 1 magnitudes of the windowed frame. */
    const std::vector<float>& compute (const float* frame);

private:
    const int frameSize;
    std::vector<float> window, magnitudes;
    float* input = nullptr;
    void* output = nullptr;
    void* plan = nullptr;

    MagnitudeSpectrum (const MagnitudeSpectrum&) = delete;
    MagnitudeSpectrum& operator= (const MagnitudeSpectrum&) = delete;
};
} // namespace Tonvia
