#include "Analyser/ChromaPeaks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tonvia
{
namespace
{
// Semitones within which a peak counts as a partial or an octave of a lower one: a low
// fundamental is placed less exactly.
constexpr double partialTolerance = 0.3;

bool isNear (double frequency, double target)
{
    return std::abs (12.0 * std::log2 (frequency / target)) < partialTolerance;
}

// Adds cos²(πd) × the magnitude to the bins within half a semitone of the frequency, d the
// distance in semitones.
void addToProfile (ChromaPeaks::Profile& profile, double frequency, float magnitude)
{
    const auto position = 12.0 * std::log2 (frequency / 440.0);

    for (size_t bin = 0; bin < profile.size(); ++bin)
    {
        // The distance to the nearest octave of the bin, in semitones.
        const auto distance = std::remainder (position - static_cast<double> (bin), 12.0);

        if (std::abs (distance) <= 0.5)
            profile[bin] += static_cast<float> (std::pow (std::cos (std::numbers::pi * distance), 2.0)) * magnitude;
    }
}

// The profile bin nearest the frequency.
size_t nearestBin (double frequency)
{
    const auto semitones = static_cast<long> (std::lround (12.0 * std::log2 (frequency / 440.0)));
    return static_cast<size_t> (((semitones % 12) + 12) % 12);
}

struct Peak
{
    float frequency, magnitude, width;
};

// Fills the peaks from the list, by ascending frequency.
void setInOrder (ChromaPeaks::Peaks& peaks, std::vector<Peak>& list)
{
    std::sort (list.begin(), list.end(), [] (const Peak& a, const Peak& b) { return a.frequency < b.frequency; });
    peaks.frequencies.clear();
    peaks.magnitudes.clear();
    peaks.widths.clear();

    for (const auto& peak : list)
    {
        peaks.frequencies.push_back (peak.frequency);
        peaks.magnitudes.push_back (peak.magnitude);
        peaks.widths.push_back (peak.width);
    }
}
} // namespace

void ChromaPeaks::findPeaks (const std::vector<float>& magnitudes, double sampleRate, float minFrequency, float maxFrequency,
                             int maxPeaks, Peaks& peaks)
{
    const auto numBins = static_cast<int> (magnitudes.size());
    const auto binWidth = sampleRate / (2.0 * (numBins - 1));
    const auto first = std::max (1, static_cast<int> (std::ceil (minFrequency / binWidth)));
    const auto last = std::min (numBins - 2, static_cast<int> (std::floor (maxFrequency / binWidth)));

    std::vector<Peak> found;

    for (int i = first; i <= last; ++i)
    {
        const auto left = magnitudes[static_cast<size_t> (i - 1)];
        const auto centre = magnitudes[static_cast<size_t> (i)];
        const auto right = magnitudes[static_cast<size_t> (i + 1)];

        if (! (centre > left && centre >= right))
            continue;

        const auto curvature = left - 2.0f * centre + right;
        const auto offset = curvature != 0.0f ? 0.5f * (left - right) / curvature : 0.0f;
        found.push_back ({ static_cast<float> ((static_cast<float> (i) + offset) * binWidth), centre - 0.25f * (left - right) * offset,
                           (left + right) / centre });
    }

    if (static_cast<int> (found.size()) > maxPeaks)
    {
        std::nth_element (found.begin(), found.begin() + maxPeaks, found.end(),
                          [] (const Peak& a, const Peak& b) { return a.magnitude > b.magnitude; });
        found.resize (static_cast<size_t> (maxPeaks));
    }

    setInOrder (peaks, found);
}

size_t ChromaPeaks::findBassNote (const Peaks& peaks)
{
    // A low fundamental often sounds weaker than the notes above it: Bb2 under F3 Eb4 F4 reaches
    // a quarter to a half of the F3 on brass, reeds, organs and strings, and at half the loudest
    // the F3 was taken for the bass. The matrix's tuning programs, of 462 chords on each path:
    // 408 at half, 413 at 0.4, 416 at 0.35; at 0.3 a guitar's F3 A3 C4 E4 lost its seventh. At a
    // quarter, a weak peak under a bright piano's E3 E4 G4 B4 took the place of the E3 and the B
    // went as its partial. An organ's sub-octave ranks of the upper notes are as loud as the bass
    // note's own, so the lowest loud peak stands for the bass.
    constexpr float share = 0.35f;

    // Lower still, a fundamental sounds weaker than the notes an octave and more over it, which
    // it may not reach the share of: a piano's D2 under A2 F#3 C#4 fades to 0.13 of the F#3 and
    // E2 under B2 G#3 D4 sounds at 0.34 of the G#3, so F# minor and B were read. Beside the notes
    // of its own octave it holds its share, down to a floor under which peaks are leftovers and
    // leakage. Of the tuning programs' 819 chords on each path: 717 with 14 stray clips before;
    // 717 with 12 at a floor of 0.1, 719 with 12 at 0.11 and 0.12, 719 with 14 at 0.13, 718 with
    // 14 at 0.15. A peak with nothing else in its octave, a rumble, needs the share.
    constexpr float leftoverShare = 0.12f;

    auto loudestBelow = 0.0f;
    size_t end = 0;

    for (; end < peaks.frequencies.size() && peaks.frequencies[end] < bassBandTop; ++end)
        loudestBelow = std::max (loudestBelow, peaks.magnitudes[end]);

    for (size_t i = 0; i < end; ++i)
    {
        const auto magnitude = peaks.magnitudes[i];

        if (magnitude >= share * loudestBelow)
            return i;

        if (const auto inItsOctave = loudestInTheOctaveAbove (peaks, i, end);
            magnitude >= leftoverShare * loudestBelow && inItsOctave > 0.0f && magnitude >= share * inItsOctave)
            return i;
    }

    return peaks.frequencies.size();
}

float ChromaPeaks::loudestInTheOctaveAbove (const Peaks& peaks, size_t index, size_t end)
{
    const auto octave = 2.0f * peaks.frequencies[index];
    auto loudestAbove = 0.0f;

    for (auto above = index + 1; above < end && peaks.frequencies[above] < octave; ++above)
        loudestAbove = std::max (loudestAbove, peaks.magnitudes[above]);

    return loudestAbove;
}

bool ChromaPeaks::isMerged (const Peaks& peaks, size_t index)
{
    // Below the bass band's top, notes a third apart lie within the window's main lobe (±43 Hz)
    // and merge into one peak between them, on a pitch class nobody played: an organ's
    // sub-octave B2 and D3 read as C3, D3 and E3 as D#3. Above it a wide peak is mostly a note
    // with a partial or vibrato beside it: left out there too, the brass lost a chord and
    // strays appeared. Rendered organ chords, file and live, of 24: 16 and 16 before; at a
    // width of 1.6, 18 and 19 with a stray clip; at 1.7, 19 and 19; at 1.75, 18 and 17 (the
    // Blackman-Harris window's one sinusoid reaching 1.45, so a margin of 0.25 over it).
    constexpr float mergedMargin = 0.25f;
    return peaks.frequencies[index] < bassBandTop && index < peaks.widths.size()
           && peaks.widths[index] > peaks.sinusoidWidth + mergedMargin;
}

void ChromaPeaks::resolveMerged (Peaks& peaks, const Peaks& longer)
{
    // The notes of a merged peak lie within two of the frame's bins (21.5 Hz) of it. Rendered
    // organ chords, file and live, of 24: 19 and 20 with merged peaks left out; 18 and 19 within
    // one bin; 21 and 21 within two; 22 and 22 with a stray clip within three; 22 and 23 with
    // strays within four.
    constexpr float reach = 21.5f;

    // The longer look's side lobes and noise: a tenth of its loudest peak (-20 dB). Without a
    // floor the guitar's C#3 E4 G4 read C# minor live; at 0.05 and 0.2 as at 0.1.
    constexpr float floorShare = 0.1f;

    const auto floor = floorShare * loudest (longer);
    const auto widthScale = peaks.sinusoidWidth / longer.sinusoidWidth;
    const auto isNearby = [&] (size_t q, float frequency) {
        return std::abs (longer.frequencies[q] - frequency) <= reach && longer.magnitudes[q] >= floor;
    };

    // Notes one to two of the frame's bins apart beat in the frame: there they make a peak no
    // wider than one sinusoid's, or two narrow ones, on pitches nobody played (an organ's
    // sub-octave D3 and E3 as D#3, or as C#3 and F3), so a peak by two such notes of the longer
    // look is read from it too. Closer notes merge into one peak its width tells. Rendered organ
    // chords, file and live, of 24: 21 and 21 from wide peaks only; 23 and 22 with these; 23 and
    // 23 with notes under a bin apart too, but the strings' C major seventh then reached the
    // queue 0.752 s after the next chord began (0.691 s without), over the 0.75 s target.
    const auto isByCloseNotes = [&] (float frequency) {
        for (size_t q = 0; q < longer.frequencies.size(); ++q)
            if (isNearby (q, frequency))
                for (size_t r = 0; r < longer.frequencies.size(); ++r)
                    if (isNearby (r, longer.frequencies[q]) && std::abs (longer.frequencies[r] - longer.frequencies[q]) > reach / 2.0f)
                        return true;

        return false;
    };

    std::vector<Peak> resolved;
    std::vector<bool> taken (longer.frequencies.size(), false);

    for (size_t p = 0; p < peaks.frequencies.size(); ++p)
    {
        const auto frequency = peaks.frequencies[p];

        if (! isMerged (peaks, p) && ! (frequency < bassBandTop && isByCloseNotes (frequency)))
        {
            resolved.push_back ({ frequency, peaks.magnitudes[p], p < peaks.widths.size() ? peaks.widths[p] : 0.0f });
            continue;
        }

        auto loudestNearby = 0.0f;

        for (size_t q = 0; q < longer.frequencies.size(); ++q)
            if (isNearby (q, frequency))
                loudestNearby = std::max (loudestNearby, longer.magnitudes[q]);

        // Scaled to the frame's level: at the look-back's own, a stray clip between two organ chords.
        for (size_t q = 0; q < longer.frequencies.size(); ++q)
            if (isNearby (q, frequency) && ! taken[q])
            {
                resolved.push_back ({ longer.frequencies[q], longer.magnitudes[q] * peaks.magnitudes[p] / loudestNearby,
                                      longer.widths[q] * widthScale });
                taken[q] = true;
            }
    }

    setInOrder (peaks, resolved);
}

bool ChromaPeaks::hasMergedPeaks (const Peaks& peaks)
{
    for (size_t p = 0; p < peaks.frequencies.size(); ++p)
        if (isMerged (peaks, p))
            return true;

    return false;
}

void ChromaPeaks::keepTheBassNote (Peaks& peaks)
{
    // An organ's sub-octave ranks sound every upper note in the bass band too, as loud as the
    // bass note, so the band's strongest pitch class is anybody's: the lowest loud peak is the
    // bass note (see findBassNote). Rendered organ chords, file and live, of 24: 20 and 21 from
    // every peak of the band, 21 and 21 from the bass note's.
    const auto bassNote = findBassNote (peaks);

    if (bassNote >= peaks.frequencies.size())
        return;

    const auto bass = static_cast<double> (peaks.frequencies[bassNote]);
    size_t kept = 0;

    for (size_t p = 0; p < peaks.frequencies.size(); ++p)
    {
        const auto octaves = std::round (std::log2 (peaks.frequencies[p] / bass));

        if (octaves >= 0.0 && isNear (peaks.frequencies[p], bass * std::exp2 (octaves)))
        {
            peaks.frequencies[kept] = peaks.frequencies[p];
            peaks.magnitudes[kept] = peaks.magnitudes[p];

            if (p < peaks.widths.size())
                peaks.widths[kept] = peaks.widths[p];

            ++kept;
        }
    }

    peaks.frequencies.resize (kept);
    peaks.magnitudes.resize (kept);
    peaks.widths.resize (std::min (kept, peaks.widths.size()));
}

float ChromaPeaks::expectedPartial (const Peaks& peaks, size_t index, size_t bassNote)
{
    // Octaves fall on their fundamental's pitch class; the other partials up to the seventh add
    // a fifth, a major third or a minor seventh that nobody played.
    constexpr std::array<int, 4> partials { 3, 5, 6, 7 };

    // Partial h may reach 3.5 / h of its fundamental's magnitude: at 1.5 / h, rendered guitar and
    // synth brass chords still read as sevenths and ninths of their partials; from 4 / h on, the
    // brass leaves a stray reading between two chords.
    constexpr float partialLevel = 3.5f;

    const auto frequency = peaks.frequencies[index];
    auto expected = 0.0f;

    // A bass note's fifth is often voiced on its third partial (C3 under G4), so the bass note's
    // partials are left alone; taken off, a sustained D3 A4 lost its A as it decayed. Other peaks
    // of the bass band (inner voices, an organ's sub-octave ranks) put their partials on notes
    // nobody played as the upper notes do.
    for (size_t lower = 0; lower < index; ++lower)
        if (lower != bassNote)
            for (const auto h : partials)
                if (isNear (frequency, h * peaks.frequencies[lower]))
                    expected = std::max (expected, partialLevel / static_cast<float> (h) * peaks.magnitudes[lower]);

    return expected;
}

std::vector<ChromaPeaks::HiddenNote> ChromaPeaks::findHiddenNotes (const Peaks& peaks)
{
    // Above one sinusoid's width (1.36 to 1.45).
    constexpr float mergedWidth = 1.5f;

    // The hidden note's share of the peak, per semitone of pull. Rendered guitar F3 A3 C4 E4, file
    // and live: F major without a share, and with one but E5 taken for A3's third partial; F major
    // seventh from a file at 0.25, on both paths at 0.5 and 0.75; at 1 the bright piano's E3 E4 G4
    // B4 lost its fifth live.
    constexpr float share = 0.5f;

    std::vector<HiddenNote> hidden;

    for (size_t p = 0; p < peaks.frequencies.size() && p < peaks.widths.size(); ++p)
    {
        const auto frequency = peaks.frequencies[p];

        // Only a peak on a lower peak's octave: with any wide peak read as two notes, the synth
        // brass gained sevenths, lost four rows and left a stray clip, the organ and guitar a row each.
        if (frequency < bassBandTop || peaks.widths[p] <= mergedWidth
            || std::none_of (peaks.frequencies.begin(), peaks.frequencies.begin() + static_cast<std::ptrdiff_t> (p),
                             [&] (float lower) { return isNear (frequency, 2.0 * lower); }))
            continue;

        const auto position = 12.0 * std::log2 (frequency / 440.0);
        const auto nearest = std::round (position);
        const auto pull = position - nearest;
        hidden.push_back ({ static_cast<float> (440.0 * std::pow (2.0, (nearest + (pull < 0.0 ? -1.0 : 1.0)) / 12.0)),
                            share * static_cast<float> (std::abs (pull)) * peaks.magnitudes[p] });
    }

    return hidden;
}

bool ChromaPeaks::isOctaveOfAHiddenNote (float frequency, const std::vector<HiddenNote>& hidden)
{
    return std::any_of (hidden.begin(), hidden.end(), [&] (const HiddenNote& note) {
        return isNear (frequency, 2.0 * note.frequency) || isNear (frequency, 4.0 * note.frequency);
    });
}

ChromaPeaks::Profile ChromaPeaks::makeProfile (const Peaks& peaks, float minFrequency, float maxFrequency, bool nonLinear)
{
    Profile profile {};
    const auto bassNote = findBassNote (peaks);
    const auto hidden = findHiddenNotes (peaks);

    const auto inBand = [&] (size_t p) {
        const auto frequency = peaks.frequencies[p];
        return frequency >= minFrequency && frequency <= maxFrequency && frequency > 0.0f && ! isMerged (peaks, p);
    };

    // A hidden note's octaves are its own, not partials.
    std::vector<float> partials (peaks.frequencies.size(), 0.0f);

    for (size_t p = 0; p < peaks.frequencies.size(); ++p)
        if (inBand (p) && ! isOctaveOfAHiddenNote (peaks.frequencies[p], hidden))
            partials[p] = expectedPartial (peaks, p, bassNote);

    // A peak on a lower note's partial is that partial unless it sounds this many times louder
    // than the partial level allows: a reed's or a distorted guitar's third partial reaches 1.5
    // to 2 times its fundamental and read as a seventh nobody played (Bb3's F5 under F# major).
    // Tuning programs and extension, of 819 chords on each path: 717 at 1 with 14 stray clips, 721 at 2,
    // 729 at 3 with a stray in the rendered table, 731 at 6 with 12 strays, 730 at 8 and 10 with
    // 10, 728 at 15.
    constexpr float playedOverAPartial = 8.0f;
    const auto explained = [&] (size_t p) { return peaks.magnitudes[p] <= playedOverAPartial * partials[p]; };

    // Each bin's loudest peak of its own, on no lower note's partial.
    Profile sounding {};

    for (size_t p = 0; p < peaks.frequencies.size(); ++p)
        if (inBand (p) && ! explained (p))
        {
            auto& own = sounding[nearestBin (peaks.frequencies[p])];
            own = std::max (own, peaks.magnitudes[p]);
        }

    for (size_t p = 0; p < peaks.frequencies.size(); ++p)
    {
        if (! inBand (p))
            continue;

        // Magnitudes rather than energies: squared, a piano's seventh 8 dB below the loudest
        // note fell under the note thresholds.
        auto magnitude = std::max (0.0f, peaks.magnitudes[p] - partials[p]);

        // What a partial leaves over counts only for a note that sounds on a peak of its own.
        if (explained (p))
            magnitude = std::min (magnitude, sounding[nearestBin (peaks.frequencies[p])]);

        addToProfile (profile, peaks.frequencies[p], magnitude);
    }

    for (const auto& note : hidden)
        if (note.frequency >= minFrequency && note.frequency <= maxFrequency)
            addToProfile (profile, note.frequency, note.magnitude);

    if (const auto maximum = *std::max_element (profile.begin(), profile.end()); maximum > 0.0f)
        for (auto& value : profile)
            value /= maximum;

    if (nonLinear)
        for (auto& value : profile)
        {
            const auto s = std::sin (value * std::numbers::pi_v<float> * 0.5f);
            value = s * s;

            if (value < 0.6f)
                value *= (value / 0.6f) * (value / 0.6f);
        }

    return profile;
}

float ChromaPeaks::loudest (const Peaks& peaks)
{
    return peaks.magnitudes.empty() ? 0.0f : *std::max_element (peaks.magnitudes.begin(), peaks.magnitudes.end());
}
} // namespace Tonvia
