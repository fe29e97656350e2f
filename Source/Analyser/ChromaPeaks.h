#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Tonvia
{
/** The spectral peaks of one frame and the pitch-class profile made from them. */
class ChromaPeaks
{
public:
    /** Twelve bins a semitone apart; bin 0 is A (440 Hz), bin 3 is C. */
    using Profile = std::array<float, 12>;

    /** The pitch class (0 = C) of a profile bin: bin 0 is A, the tuning reference. */
    static constexpr int pitchClassOfBin (std::size_t bin) noexcept { return static_cast<int> ((bin + 9) % 12); }

    /** The top of the bass band, in Hz: a frame's bass note lies below it. */
    static constexpr float bassBandTop = 227.0f;

    /** Peaks by ascending frequency. A peak's width is its two neighbouring bins' magnitudes
        over its own: up to `sinusoidWidth` for one sinusoid under the window that gave them
        (1.36 to 1.45 under the frame's Blackman-Harris window), more where two sinusoids share
        the window's main lobe; a peak without a width counts as one sinusoid. */
    struct Peaks
    {
        std::vector<float> frequencies, magnitudes, widths;
        float sinusoidWidth = 1.45f;
    };

    /** The `maxPeaks` largest local maxima of the magnitude spectrum between the two
        frequencies, each placed and sized by a parabola through its bin and its neighbours,
        with its width. */
    static void findPeaks (const std::vector<float>& magnitudes, double sampleRate, float minFrequency, float maxFrequency,
                           int maxPeaks, Peaks& peaks);

    /** Each peak in the band, but for notes merged into one peak in the bass band, adds
        cos²(πd) × its magnitude, less what the third, fifth, sixth or seventh partial of a lower
        peak other than the bass note may put there, to the bins within half a semitone (d the
        distance in semitones). A peak on such a partial, unless far louder than the partial may
        be, adds no more than the bin's loudest peak on no partial: a pitch class that sounds only
        on partials is none. A wide peak above the bass band on a lower peak's octave, pulled
        off its semitone, hides the note a semitone that way: the note adds a share of the peak,
        and its octaves count whole. The result is scaled to a maximum of 1.
        The non-linear form maps v to sin²(πv/2), and values below 0.6 further by (v / 0.6)². */
    static Profile makeProfile (const Peaks& peaks, float minFrequency, float maxFrequency, bool nonLinear);

    /** Replaces each peak of the bass band that is merged, or lies by two notes of a longer look
        at the band (`longer`, under its own window) one to two of the frame's bins apart, by the
        longer look's peaks within two of the frame's bins of it, scaled so that the loudest of
        them reads the replaced peak's magnitude: the longer look resolves the notes, the frame
        tells how loud they sound now. The longer look's peaks below a tenth of its loudest are
        left out; widths are scaled to the frame's window. */
    static void resolveMerged (Peaks& peaks, const Peaks& longer);

    /** Whether a peak of the bass band is wider than one sinusoid allows: notes merged into it. */
    static bool hasMergedPeaks (const Peaks& peaks);

    /** Keeps only the bass note (the lowest peak of the bass band reaching 0.35 of the loudest
        one there, or 0.12 of it and 0.35 of the loudest peak above it within its octave) and its
        octaves. */
    static void keepTheBassNote (Peaks& peaks);

    /** The largest peak magnitude, 0 without peaks. */
    static float loudest (const Peaks& peaks);

private:
    // A note merged into a wider peak, and its share of the peak's magnitude.
    struct HiddenNote
    {
        float frequency, magnitude;
    };

    // The notes hidden in wide peaks above the bass band that lie on a lower peak's octave, each a
    // semitone from its peak on the side the peak is pulled to (a guitar's E4 beside F3's second
    // partial, 1.8 bins apart).
    static std::vector<HiddenNote> findHiddenNotes (const Peaks& peaks);

    // Whether the frequency lies an octave or two above a hidden note.
    static bool isOctaveOfAHiddenNote (float frequency, const std::vector<HiddenNote>& hidden);

    // The lowest peak below the bass band's top reaching 0.35 of the loudest one there, or 0.12 of
    // it and 0.35 of the loudest peak above it within its octave; the number of peaks when the
    // band has none.
    static std::size_t findBassNote (const Peaks& peaks);

    // The largest magnitude of the peaks above the indexed one, before `end`, that lie below its
    // octave; 0 without any.
    static float loudestInTheOctaveAbove (const Peaks& peaks, std::size_t index, std::size_t end);

    // Whether the peak lies in the bass band and is wider than one sinusoid.
    static bool isMerged (const Peaks& peaks, std::size_t index);

    // The largest magnitude a partial of a lower peak, other than the bass note, may have at
    // the peak's frequency.
    static float expectedPartial (const Peaks& peaks, std::size_t index, std::size_t bassNote);
};
} // namespace Tonvia
