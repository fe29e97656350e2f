#pragma once

#include <vector>

namespace Tonvia
{
/** The magnitude spectrum of a frame under a window, by FFTW's single-precision real transform,
    scaled so that a sinusoid's peak reads its amplitude whatever the window and the size. */
class MagnitudeSpectrum
{
public:
    /** Blackman-Harris: 92 dB side lobes, a main lobe of ±4 bins. Blackman: 58 dB, ±3 bins. */
    enum class Window
    {
        blackmanHarris,
        blackman
    };

    /** Plans the transform. FFTW's planner is not thread-safe: plans are made and destroyed
        under one process-wide lock. */
    explicit MagnitudeSpectrum (int frameSize, Window window = Window::blackmanHarris);
    ~MagnitudeSpectrum();

    /** frameSize / 2 + 1 magnitudes of the windowed frame. */
    const std::vector<float>& compute (const float* frame);

    /** The widest peak one sinusoid makes under the window: its two neighbouring bins'
        magnitudes over its own, the most over where the sinusoid lies between two bins. */
    float getSinusoidWidth() const noexcept { return sinusoidWidth; }

private:
    const int frameSize;
    std::vector<float> window, magnitudes;
    float scale = 1.0f, sinusoidWidth = 0.0f;
    float* input = nullptr;
    void* output = nullptr;
    void* plan = nullptr;

    // The magnitude of the window's transform at a distance in bins from its centre.
    double windowResponse (double bins) const;

    MagnitudeSpectrum (const MagnitudeSpectrum&) = delete;
    MagnitudeSpectrum& operator= (const MagnitudeSpectrum&) = delete;
};
} // namespace Tonvia
