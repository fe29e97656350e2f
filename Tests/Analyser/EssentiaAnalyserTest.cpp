#include "Analyser/EssentiaAnalyser.h"

#include "Analyser/ChordTemplates.h"
#include "Analyser/MagnitudeSpectrum.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "Support/ChordAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <functional>
#include <limits>

using Tonvia::ChromaPeaks;
using Tonvia::EssentiaAnalyser;
using namespace Tonvia::Test;

namespace
{
using Weights = EssentiaAnalyser::WeightArray;

// Weights strongest first: the listed pitch classes with their weights, the rest at `rest`.
Weights weightsOf (const std::vector<std::pair<int, float>>& strongest, float rest)
{
    Weights weights {};
    size_t position = 0;

    for (const auto& entry : strongest)
        weights[position++] = entry;

    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        if (std::none_of (strongest.begin(), strongest.end(), [&] (const auto& e) { return e.first == pitchClass; }))
            weights[position++] = { pitchClass, rest };

    return weights;
}

// Equal sines, all at phase 0 on sample `zero` (counted from the first).
std::vector<float> tones (const std::vector<double>& frequencies, int numSamples, int zero = 0)
{
    std::vector<float> samples (static_cast<size_t> (numSamples));

    for (size_t i = 0; i < samples.size(); ++i)
        for (const auto frequency : frequencies)
            samples[i] += static_cast<float> (std::sin (2.0 * std::numbers::pi * frequency * (static_cast<double> (i) - zero) / EssentiaAnalyser::analysisRate));

    return samples;
}

// The position of the loudest peak.
size_t loudestPeak (const ChromaPeaks::Peaks& peaks)
{
    return static_cast<size_t> (std::max_element (peaks.magnitudes.begin(), peaks.magnitudes.end()) - peaks.magnitudes.begin());
}

// The bass band's peaks of a spectrum.
ChromaPeaks::Peaks bassBandPeaks (Tonvia::MagnitudeSpectrum& spectrum, const float* samples)
{
    ChromaPeaks::Peaks peaks;
    peaks.sinusoidWidth = spectrum.getSinusoidWidth();
    ChromaPeaks::findPeaks (spectrum.compute (samples), EssentiaAnalyser::analysisRate, 27.0f, ChromaPeaks::bassBandTop, 32, peaks);
    return peaks;
}

// The treble profile of one frame of equal sines, all starting at phase 0.
ChromaPeaks::Profile profileOfTones (const std::vector<double>& frequencies)
{
    const auto frame = tones (frequencies, EssentiaAnalyser::frameSize);
    Tonvia::MagnitudeSpectrum spectrum (EssentiaAnalyser::frameSize);
    ChromaPeaks::Peaks peaks;
    ChromaPeaks::findPeaks (spectrum.compute (frame.data()), EssentiaAnalyser::analysisRate, 27.0f, 1760.0f, 48, peaks);
    return ChromaPeaks::makeProfile (peaks, 110.0f, 1760.0f, false);
}

EssentiaAnalyser::ChordPtr chordNamed (const char* name)
{
    return Tonvia::MusicTheory::ChordsData::get().getChordFromName (name);
}

// Feeds blocks and runs every step they allow, as the analysis thread does.
void feed (EssentiaAnalyser& analyser, std::vector<float> samples, int blockSize)
{
    for (size_t start = 0; start < samples.size(); start += static_cast<size_t> (blockSize))
    {
        const auto count = std::min (static_cast<size_t> (blockSize), samples.size() - start);
        analyser.add (samples.data() + start, static_cast<int> (count));

        while (analyser.process())
        {
        }
    }
}

std::vector<std::shared_ptr<Tonvia::MusicTheory::Chord>> drain (EssentiaAnalyser& analyser)
{
    std::vector<std::shared_ptr<Tonvia::MusicTheory::Chord>> chords (static_cast<size_t> (analyser.chordQueue.getNumReady()));
    analyser.chordQueue.readFromFIFO (chords.data(), static_cast<int> (chords.size()));
    return chords;
}

// The names of the chords waiting in the queue, in the order pushed.
std::vector<juce::String> queuedNames (EssentiaAnalyser& analyser)
{
    std::vector<juce::String> names;

    for (const auto& chord : drain (analyser))
        names.push_back (chord->getName (false));

    return names;
}
} // namespace

TEST (ChromaPeaksTest, ATonesEnergyLandsInItsPitchClassBin)
{
    const std::vector<std::pair<double, size_t>> cases { { 440.0, 0 }, { 261.63, 3 }, { 220.0, 0 }, { 392.0, 10 }, { 1318.5, 7 } };

    for (const auto& [frequency, bin] : cases)
    {
        SCOPED_TRACE (frequency);
        const auto profile = profileOfTones ({ frequency });
        EXPECT_EQ (static_cast<size_t> (std::max_element (profile.begin(), profile.end()) - profile.begin()), bin);
        EXPECT_FLOAT_EQ (profile[bin], 1.0f);
        EXPECT_LT (profile[(bin + 6) % 12], 0.01f);
    }
}

// Two notes a tone apart in the bass band share the window's main lobe and make one wide peak
// between them: its pitch class is nobody's. One note there, and a third above the bass band,
// keep theirs.
TEST (ChromaPeaksTest, NotesMergedIntoOnePeakInTheBassBandAddNoPitchClassBetweenThem)
{
    struct Case
    {
        const char* what;
        std::vector<double> frequencies;
        size_t bin;
        float atMost, atLeast;
    };

    const std::vector<Case> cases {
        { "D3 and E3 read as D#3", { 146.83, 164.81 }, 6, 0.05f, 0.0f },
        { "C3 alone", { 130.81 }, 3, 1.0f, 1.0f },
        { "B3 and D4, resolved: B", { 246.94, 293.66 }, 2, 1.0f, 0.5f },
        { "B3 and D4, resolved: D", { 246.94, 293.66 }, 5, 1.0f, 0.5f },
    };

    for (const auto& [what, frequencies, bin, atMost, atLeast] : cases)
    {
        SCOPED_TRACE (what);
        const auto profile = profileOfTones (frequencies);
        EXPECT_LE (profile[bin], atMost);
        EXPECT_GE (profile[bin], atLeast);
    }
}

// A guitar's F3 A3 C4 E4: E4 merges with F3's second partial into one wide peak pulled toward E,
// and E5 lies on A3's third partial. The hidden E keeps its octave; a wide peak on no lower peak's
// octave, or a peak of one sinusoid's width, hides nothing.
TEST (ChromaPeaksTest, ANoteMergedWithALowerNotesOctaveKeepsItsPitchClass)
{
    struct Case
    {
        const char* what;
        ChromaPeaks::Peaks peaks;
        float atMost, atLeast;
    };

    const std::vector<Case> cases {
        { "E4 in F3's octave", { { 174.1f, 220.0f, 261.5f, 343.0f, 659.5f }, { 0.5f, 0.6f, 0.55f, 0.7f, 0.5f }, { 1.4f, 1.4f, 1.4f, 1.7f, 1.4f } }, 1.0f, 0.5f },
        { "a wide peak on no octave, over D3", { { 146.8f, 220.0f, 261.5f, 343.0f, 659.5f }, { 0.5f, 0.6f, 0.55f, 0.7f, 0.5f }, { 1.4f, 1.4f, 1.4f, 1.7f, 1.4f } }, 0.0f, 0.0f },
        { "F3's octave alone", { { 174.1f, 220.0f, 261.5f, 348.2f, 659.5f }, { 0.5f, 0.6f, 0.55f, 0.7f, 0.5f }, { 1.4f, 1.4f, 1.4f, 1.4f, 1.4f } }, 0.0f, 0.0f },
    };

    for (const auto& [what, peaks, atMost, atLeast] : cases)
    {
        SCOPED_TRACE (what);
        const auto e = ChromaPeaks::makeProfile (peaks, 110.0f, 1760.0f, false)[7];
        EXPECT_LE (e, atMost);
        EXPECT_GE (e, atLeast);
    }
}

// A chord's upper notes and the bass band's other peaks put their third and fifth partials on
// pitch classes nobody played; a note played there, a bass note's fifth, and a seventh 8 dB
// down still count.
TEST (ChromaPeaksTest, PartialsOfTrebleNotesAreTakenOffAndNotesCountByMagnitude)
{
    struct Case
    {
        const char* what;
        ChromaPeaks::Peaks peaks;
        size_t bin;
        float expected;
    };

    const std::vector<Case> cases {
        { "E4 and its third partial, B5", { { 329.63f, 988.9f }, { 1.0f, 0.8f }, {} }, 2, 0.0f },
        { "C4 and its fifth partial, E6", { { 261.63f, 1308.1f }, { 1.0f, 0.5f }, {} }, 7, 0.0f },
        { "E4 and its third partial, B5, louder than E4", { { 329.63f, 987.77f }, { 1.0f, 1.5f }, {} }, 2, 0.0f },
        { "E4 with a soft B4 and B5 over E4's partial", { { 329.63f, 493.88f, 987.77f }, { 1.0f, 0.2f, 1.5f }, {} }, 2, 0.4f },
        { "E4 with B5 played over its partial", { { 329.63f, 987.77f }, { 0.1f, 1.0f }, {} }, 2, 1.0f },
        { "C3 in the bass band under G4", { { 130.81f, 392.0f }, { 1.0f, 0.5f }, {} }, 10, 0.5f },
        { "C3 over a weak rumble under G4", { { 50.0f, 130.81f, 392.0f }, { 0.3f, 1.0f, 0.5f }, {} }, 10, 0.5f },
        { "An organ's F3 rank over G2, and its third partial C5", { { 98.0f, 174.61f, 523.25f }, { 1.0f, 1.0f, 0.8f }, {} }, 3, 0.0f },
        { "G3 and a seventh 8 dB down, F4", { { 196.0f, 349.23f }, { 1.0f, 0.4f }, {} }, 8, 0.4f },
    };

    for (const auto& [what, peaks, bin, expected] : cases)
    {
        SCOPED_TRACE (what);
        EXPECT_NEAR (ChromaPeaks::makeProfile (peaks, 110.0f, 1760.0f, false)[bin], expected, 1e-3);
    }
}

// A sinusoid reads its amplitude whatever the window and the size, and one sinusoid's peak is
// never wider than the window's widest.
TEST (MagnitudeSpectrumTest, ASinusoidReadsItsAmplitudeWithinItsWindowsWidth)
{
    using Window = Tonvia::MagnitudeSpectrum::Window;

    struct Case
    {
        const char* what;
        int size;
        Window window;
        float widest;
    };

    const std::vector<Case> cases {
        { "Blackman-Harris, the frame", EssentiaAnalyser::frameSize, Window::blackmanHarris, 1.454f },
        { "Blackman, the bass band's look", EssentiaAnalyser::bassFrameSize, Window::blackman, 1.334f },
    };

    for (const auto& [what, size, window, widest] : cases)
    {
        SCOPED_TRACE (what);
        Tonvia::MagnitudeSpectrum spectrum (size, window);
        EXPECT_NEAR (spectrum.getSinusoidWidth(), widest, 1e-3);

        for (const auto frequency : { 100.0, 102.7, 105.4, 108.1 })
        {
            auto samples = tones ({ frequency }, size);

            for (auto& sample : samples)
                sample *= 0.5f;

            const auto peaks = bassBandPeaks (spectrum, samples.data());
            const auto peak = loudestPeak (peaks);
            EXPECT_NEAR (peaks.frequencies[peak], frequency, 0.1 * EssentiaAnalyser::analysisRate / size);
            EXPECT_NEAR (peaks.magnitudes[peak], 0.5f, 0.015f); // the parabola through three bins leaves up to 3 %
            EXPECT_LE (peaks.widths[peak], spectrum.getSinusoidWidth() + 1e-4f);
        }
    }
}

// Notes close in the bass band beat in the frame: where the beat nearly cancels them they make
// one wide peak, elsewhere one peak no wider than a sinusoid's or two narrow ones, all between
// them. The longer look before the frame's end tells both, at the frame's level.
TEST (ChromaPeaksTest, NotesTheFrameCannotTellApartInTheBassBandReadBothFromALongerLook)
{
    struct Case
    {
        const char* what;
        std::vector<double> frequencies;
        int frameStart; // after the notes' common phase 0
        std::array<size_t, 2> bins;
    };

    const std::vector<Case> cases {
        { "B2 and C3, one wide peak", { 123.47, 130.81 }, 1536, { 2, 3 } },
        { "E3 and F3, one wide peak", { 164.81, 174.61 }, 4096, { 7, 8 } },
        { "D3 and E3, one peak on D#3", { 146.83, 164.81 }, 512, { 5, 7 } },
        { "D3 and E3, two on C#3 and F3", { 146.83, 164.81 }, 1664, { 5, 7 } },
    };

    Tonvia::MagnitudeSpectrum frameSpectrum (EssentiaAnalyser::frameSize);
    Tonvia::MagnitudeSpectrum longerSpectrum (EssentiaAnalyser::bassFrameSize, Tonvia::MagnitudeSpectrum::Window::blackman);

    for (const auto& [what, frequencies, frameStart, bins] : cases)
    {
        SCOPED_TRACE (what);
        constexpr auto lookBack = EssentiaAnalyser::bassFrameSize - EssentiaAnalyser::frameSize;
        const auto samples = tones (frequencies, EssentiaAnalyser::bassFrameSize, lookBack - frameStart);
        auto peaks = bassBandPeaks (frameSpectrum, samples.data() + lookBack);
        const auto frameAlone = ChromaPeaks::makeProfile (peaks, 27.0f, ChromaPeaks::bassBandTop, false);
        ASSERT_LT (std::min (frameAlone[bins[0]], frameAlone[bins[1]]), 0.9f);
        const auto frameLevel = ChromaPeaks::loudest (peaks);

        ChromaPeaks::resolveMerged (peaks, bassBandPeaks (longerSpectrum, samples.data()));
        const auto profile = ChromaPeaks::makeProfile (peaks, 27.0f, ChromaPeaks::bassBandTop, false);

        for (const auto bin : bins)
            EXPECT_GE (profile[bin], 0.9f);

        EXPECT_FLOAT_EQ (ChromaPeaks::loudest (peaks), frameLevel);
    }
}

// The bass band's lowest loud peak is the bass note: an organ sounds its upper notes' sub-octave
// ranks there as loud, and a low fundamental may sound weaker than the note above it, and weaker
// still than the notes an octave over it.
TEST (ChromaPeaksTest, OnlyTheBassNoteAndItsOctavesStayInTheBassBand)
{
    struct Case
    {
        const char* what;
        ChromaPeaks::Peaks peaks;
        std::vector<float> kept;
    };

    const std::vector<Case> cases {
        { "an organ's C3 E4 G4 B4", { { 32.7f, 65.4f, 82.4f, 98.0f, 123.5f, 130.8f, 164.8f }, { 0.8f, 1.0f, 0.8f, 0.8f, 0.8f, 0.6f, 1.0f }, {} },
          { 32.7f, 65.4f, 130.8f } },
        { "a rumble at a third of the loudest", { { 30.0f, 110.0f, 164.8f, 220.6f }, { 0.3f, 1.0f, 0.9f, 0.6f }, {} }, { 110.0f, 220.6f } },
        { "Bb2 under F3 Eb4 F4, weaker than the F3", { { 116.5f, 174.6f }, { 0.45f, 1.0f }, {} }, { 116.5f } },
        { "a fading D2 under A2 F#3 C#4", { { 73.4f, 110.0f, 185.0f }, { 0.15f, 0.25f, 1.0f }, {} }, { 73.4f } },
        { "E2 under B2 G#3 D4, with its octave", { { 82.4f, 123.5f, 164.8f, 207.7f }, { 0.34f, 0.56f, 0.61f, 1.0f }, {} },
          { 82.4f, 164.8f } },
        { "a leftover under A2 E3 C#4 A4", { { 73.4f, 110.0f, 164.8f }, { 0.1f, 0.5f, 1.0f }, {} }, { 110.0f } },
        { "nothing in the band", {}, {} },
    };

    for (const auto& [what, peaks, kept] : cases)
    {
        SCOPED_TRACE (what);
        auto bass = peaks;
        ChromaPeaks::keepTheBassNote (bass);
        EXPECT_EQ (bass.frequencies, kept);
        EXPECT_EQ (bass.magnitudes.size(), kept.size());
    }
}

TEST (ChromaPeaksTest, TheNonLinearFormSquashesWeakBins)
{
    ChromaPeaks::Peaks peaks { { 110.0f, 130.81f }, { 1.0f, 0.25f }, {} };
    const auto linear = ChromaPeaks::makeProfile (peaks, 27.0f, 227.0f, false);
    const auto bass = ChromaPeaks::makeProfile (peaks, 27.0f, 227.0f, true);

    EXPECT_NEAR (linear[3], 0.25f, 1e-5);
    const auto s = std::pow (std::sin (0.25 * std::numbers::pi / 2.0), 2.0);
    EXPECT_NEAR (bass[3], s * (s / 0.6) * (s / 0.6), 1e-5);
    EXPECT_FLOAT_EQ (bass[0], 1.0f);
}

TEST (EssentiaAnalyserTest, NotesComeFromTheBassThenTheStrongTrebleClasses)
{
    const auto treble = weightsOf ({ { 0, 1.0f }, { 4, 0.9f }, { 7, 0.8f } }, 0.05f);
    float spread = 0.0f;

    EXPECT_EQ (EssentiaAnalyser::getMidiNotesFromWeights (treble, weightsOf ({ { 0, 0.36f } }, 0.0f), spread),
               (std::vector<int> { 48, 60, 64, 67 }));
    EXPECT_GT (spread, 0.2f);
    EXPECT_EQ (EssentiaAnalyser::getMidiNotesFromWeights (treble, weightsOf ({ { 0, 0.35f } }, 0.0f), spread),
               (std::vector<int> { 60, 64, 67 }));

    // All zero: every threshold is zero and all twelve classes pass.
    EXPECT_EQ (EssentiaAnalyser::getMidiNotesFromWeights (weightsOf ({}, 0.0f), weightsOf ({}, 0.0f), spread).size(), 12u);
    EXPECT_EQ (spread, 0.0f);
}

// D3 C4 F#4 A4 on a piano: the F# sounds at 0.19 of the strongest class and is a note of the chord.
TEST (EssentiaAnalyserTest, AWeakFourthNoteJustAboveTheFloorIsANote)
{
    const auto treble = weightsOf ({ { 2, 1.0f }, { 0, 0.73f }, { 9, 0.44f }, { 6, 0.19f } }, 0.0f);
    float spread = 0.0f;

    EXPECT_EQ (EssentiaAnalyser::getMidiNotesFromWeights (treble, weightsOf ({}, 0.0f), spread), (std::vector<int> { 62, 60, 69, 66 }));
}

// The template that fits best names the chord a musician would: a seventh over its root rather
// than a sixth over its third, a suspension over the bass it is rooted on, a triad under a faint
// leftover note; no chord where a tone is missing.
TEST (ChordTemplatesTest, TheBestFittingTemplateReadsTheWeights)
{
    struct Case
    {
        const char* what;
        Weights treble;
        std::pair<int, float> bass;
        juce::String name;
    };

    const std::vector<Case> cases {
        { "D3 A3 C4 F4", weightsOf ({ { 5, 1.0f }, { 9, 0.8f }, { 0, 0.6f }, { 2, 0.5f } }, 0.0f), { 2, 0.9f }, "D min7" },
        { "F#3 A3 C4 D4", weightsOf ({ { 2, 1.0f }, { 9, 0.9f }, { 0, 0.7f }, { 6, 0.6f } }, 0.0f), { 6, 0.9f }, "D 7" },
        { "E3 A3 B3", weightsOf ({ { 4, 1.0f }, { 9, 0.8f }, { 11, 0.7f } }, 0.0f), { 4, 0.9f }, "E sus4" },
        { "G3 B3 D4 with a faint F#", weightsOf ({ { 7, 1.0f }, { 11, 0.8f }, { 2, 0.7f }, { 6, 0.15f } }, 0.0f), { 7, 0.9f }, "G maj" },
        { "C4 and a trace of E4", weightsOf ({ { 0, 1.0f }, { 4, 0.05f } }, 0.0f), { 0, 0.9f }, "" },
    };

    for (const auto& [what, treble, bass, name] : cases)
    {
        SCOPED_TRACE (what);
        const auto chord = EssentiaAnalyser::recognise (Tonvia::ChordTemplates::bestFittingNotes (treble, weightsOf ({ bass }, 0.0f)));
        EXPECT_EQ (chord != nullptr ? chord->getName (false) : juce::String(), name);
    }

}

// Notes that are one set of pitch classes on several roots read as the chord on the bass, else
// as the commoner chord; notes that are no template read none.
TEST (ChordTemplatesTest, TheBassNamesNotesThatAreSeveralTemplates)
{
    struct Case
    {
        const char* what;
        std::vector<int> notes;
        int bass;
        juce::String name;
    };

    const std::vector<Case> cases {
        { "A C E G over C", { 69, 60, 64, 67 }, 0, "C 6" },
        { "C E G A over A", { 60, 64, 67, 69 }, 9, "A min7" },
        { "C E G A without a bass", { 60, 64, 67, 69 }, -1, "A min7" },
        { "D F G# B over F", { 62, 65, 68, 71 }, 5, "F dim7" },
        { "C E G# over E", { 60, 64, 68 }, 4, "E aug" },
        { "E G Bb D over E", { 67, 70, 62, 64 }, 4, "E min7(b5)" },
        { "C E G F, an added eleventh", { 60, 64, 67, 65 }, 0, "" },
    };

    for (const auto& [what, notes, bass, name] : cases)
    {
        SCOPED_TRACE (what);
        const auto bassWeights = bass >= 0 ? weightsOf ({ { bass, 0.9f } }, 0.0f) : weightsOf ({}, 0.0f);
        const auto chord = EssentiaAnalyser::recognise (Tonvia::ChordTemplates::asTemplate (notes, bassWeights));
        EXPECT_EQ (chord != nullptr ? chord->getName (false) : juce::String(), name);
    }
}

TEST (EssentiaAnalyserTest, ValidAndSimilarChords)
{
    EXPECT_TRUE (EssentiaAnalyser::isValidChord (chordNamed ("C maj"), 5));
    EXPECT_FALSE (EssentiaAnalyser::isValidChord (chordNamed ("C 7(sus4)"), 5));
    EXPECT_FALSE (EssentiaAnalyser::isValidChord (nullptr, 5));
    EXPECT_TRUE (EssentiaAnalyser::isValidChord (chordNamed ("C maj7 b9"), 5));
    EXPECT_FALSE (EssentiaAnalyser::isValidChord (chordNamed ("C 9 13"), 5));

    EXPECT_TRUE (EssentiaAnalyser::isChordSimilar (chordNamed ("C maj"), chordNamed ("C maj7")));
    EXPECT_TRUE (EssentiaAnalyser::isChordSimilar (chordNamed ("A min"), chordNamed ("A min7")));
    EXPECT_FALSE (EssentiaAnalyser::isChordSimilar (chordNamed ("C maj"), chordNamed ("C min")));
    EXPECT_FALSE (EssentiaAnalyser::isChordSimilar (chordNamed ("C maj"), chordNamed ("D maj")));
    EXPECT_FALSE (EssentiaAnalyser::isChordSimilar (chordNamed ("C maj"), nullptr));
    // One set of pitch classes, two names.
    EXPECT_TRUE (EssentiaAnalyser::isChordSimilar (chordNamed ("A#/Bb sus4"), chordNamed ("D#/Eb sus2")));
    EXPECT_TRUE (EssentiaAnalyser::isChordSimilar (chordNamed ("A min7"), chordNamed ("C 6")));
}

TEST (EssentiaAnalyserTest, AWindowOfEightOrMoreDropsItsOlderHalf)
{
    const std::vector<std::pair<size_t, size_t>> cases { { 9, 5 }, { 8, 4 }, { 7, 7 } };

    for (const auto& [frames, left] : cases)
    {
        SCOPED_TRACE (frames);
        EssentiaAnalyser analyser (true);

        for (size_t i = 0; i < frames; ++i)
            analyser.addChromaFrame ({}, {}, 0.0f);

        EXPECT_EQ (analyser.processHPCP(), frames >= 8);
        analyser.clearHalfHPCPVector();
        EXPECT_EQ (analyser.getNumHpcpFrames(), left);
    }
}

TEST (EssentiaAnalyserTest, TheFirstFrameIsCentredOnTheFirstSample)
{
    // Half a frame of input cuts the first frame, then one more every hop; so again after a reset.
    const std::vector<std::pair<int, size_t>> cases { { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 6, 3 } };
    const auto loud = renderChords ({ { 60 } }, 1.0, 44100.0);

    for (const auto resetFirst : { false, true })
        for (const auto& [blocks, frames] : cases)
        {
            SCOPED_TRACE (juce::String (blocks) + (resetFirst ? " blocks after a reset" : " blocks"));
            EssentiaAnalyser analyser (true);
            auto block = std::vector<float> (loud.begin(), loud.begin() + EssentiaAnalyser::stepSize);

            if (resetFirst)
            {
                analyser.add (block.data(), EssentiaAnalyser::stepSize);
                analyser.process();
                analyser.clear (true, true, true);
            }

            for (int i = 0; i < blocks; ++i)
            {
                analyser.add (block.data(), EssentiaAnalyser::stepSize);
                analyser.process();
            }

            EXPECT_EQ (analyser.getNumHpcpFrames(), frames);
        }
}

TEST (EssentiaAnalyserTest, NonFiniteSamplesBecomeZeroInTheCallersBuffer)
{
    EssentiaAnalyser analyser (true);
    std::vector<float> block { 0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), -0.5f };
    analyser.add (block.data(), static_cast<int> (block.size()));
    EXPECT_EQ (block, (std::vector<float> { 0.5f, 0.0f, 0.0f, 0.0f, -0.5f }));
}

TEST (EssentiaAnalyserTest, ShutDownMakesEveryOperationANoOp)
{
    EssentiaAnalyser analyser (true);
    analyser.shutDown();
    auto samples = renderChords ({ { 48, 60, 64, 67 } }, 1.0, 44100.0);
    samples[0] = std::numeric_limits<float>::quiet_NaN();
    analyser.add (samples.data(), static_cast<int> (samples.size()));
    EXPECT_FALSE (analyser.process());
    EXPECT_TRUE (std::isnan (samples[0]));
    EXPECT_EQ (analyser.chordQueue.getNumReady(), 0);
}

TEST (EssentiaAnalyserTest, SynthesisedChordsAt48kHzArePushedAtOctaveTwo)
{
    const std::vector<std::vector<int>> played { { 48, 60, 64, 67 }, { 45, 57, 60, 64 }, { 41, 57, 60, 65 }, { 43, 59, 62, 67 } };
    auto audio = renderChords (played, 2.0, 48000.0);
    audio.resize (audio.size() + 48000, 0.0f);

    EssentiaAnalyser analyser (true);
    analyser.setSampleRate (48000.0, 512);
    feed (analyser, audio, 512);

    const auto chords = drain (analyser);
    ASSERT_EQ (chords.size(), played.size());

    for (size_t i = 0; i < played.size(); ++i)
    {
        const auto expected = Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (played[i]);
        SCOPED_TRACE (expected->getName (false));
        EXPECT_EQ (chords[i]->getRoot(), expected->getRoot());
        EXPECT_EQ (chords[i]->getChordType()->formula[1], expected->getChordType()->formula[1]);
        EXPECT_EQ (chords[i]->getOctave(), 2);
        EXPECT_EQ (chords[i]->getInversionIdx(), 0);
    }
}

TEST (EssentiaAnalyserTest, AChordAboveTheBassBandGainsNoNote)
{
    struct Case
    {
        std::vector<int> notes;
        double noiseDb; // below the chord's level; 0 for none
    };

    // Clean, with a bass note, and with a faint noise floor whose bass-band peaks the profile's
    // own scaling would raise to a full note.
    const std::vector<Case> cases { { { 60, 64, 67 }, 0.0 },     { { 48, 60, 64, 67 }, 0.0 }, { { 60, 64, 67 }, -50.0 },
                                    { { 64, 67, 72 }, 0.0 },     { { 52, 64, 67, 72 }, 0.0 }, { { 64, 67, 72 }, -50.0 },
                                    { { 69, 74, 78 }, 0.0 },     { { 57, 69, 74, 78 }, 0.0 }, { { 69, 74, 78 }, -50.0 },
                                    { { 48, 64, 67, 71 }, -50.0 } };

    for (const auto& [notes, noiseDb] : cases)
    {
        const auto expected = Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (notes);
        SCOPED_TRACE (expected->getName (true) + (noiseDb < 0.0 ? " with noise" : ""));
        auto audio = renderChords ({ notes }, 2.0, 44100.0);

        if (noiseDb < 0.0)
        {
            double power = 0.0;

            for (const auto sample : audio)
                power += static_cast<double> (sample) * sample / static_cast<double> (audio.size());

            const auto noiseLevel = static_cast<float> (std::sqrt (3.0 * power) * std::pow (10.0, noiseDb / 20.0));
            juce::Random random (7);

            for (auto& sample : audio)
                sample += noiseLevel * (2.0f * random.nextFloat() - 1.0f);
        }

        audio.resize (audio.size() + 44100, 0.0f);
        EssentiaAnalyser analyser (true);
        feed (analyser, audio, 512);

        const auto chords = drain (analyser);
        ASSERT_EQ (chords.size(), 1u);
        EXPECT_EQ (chords[0]->getRoot(), expected->getRoot());
        EXPECT_EQ (chords[0]->getChordType()->name, expected->getChordType()->name);
    }
}

// A reed's or a distorted guitar's third partial sounds louder than its fundamental, on a note
// nobody played: Bb3's F5 under F# major, C#4's G#5 under A major, G4's D6 under Eb major. The
// sevenths played in that timbre stay.
TEST (EssentiaAnalyserTest, ABrightTimbresPartialsAddNoSeventhAndTheSeventhsItPlaysStay)
{
    const std::vector<double> bright { 1.0, 0.6, 1.8, 0.4, 1.0, 0.3 };
    const std::vector<std::vector<int>> cases {
        { 58, 61, 66 }, { 45, 52, 61, 69 }, { 63, 67, 70 }, { 43, 50, 58, 62 }, { 61, 64, 68 },
        { 55, 62, 66, 71 }, { 59, 62, 66, 69 }, { 50, 57, 60, 65 }, { 40, 47, 56, 62 }, { 58, 62, 65, 68 },
    };

    for (const auto& notes : cases)
    {
        const auto expected = Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (notes);
        SCOPED_TRACE (expected->getName (true));
        auto audio = renderChords ({ notes }, 2.0, 44100.0, bright);
        audio.resize (audio.size() + 44100, 0.0f);
        EssentiaAnalyser analyser (true);
        feed (analyser, audio, 512);

        const auto chords = drain (analyser);
        ASSERT_EQ (chords.size(), 1u);
        EXPECT_EQ (chords[0]->getName (false), expected->getName (false));
    }
}

namespace
{
// The samples scaled to an RMS level in dBFS.
std::vector<float> atLevel (std::vector<float> samples, double dbfs)
{
    double power = 0.0;

    for (const auto sample : samples)
        power += static_cast<double> (sample) * sample / static_cast<double> (samples.size());

    const auto gain = static_cast<float> (std::pow (10.0, dbfs / 20.0) / std::sqrt (power));

    for (auto& sample : samples)
        sample *= gain;

    return samples;
}

std::vector<float> joined (const std::vector<std::vector<float>>& parts)
{
    std::vector<float> all;

    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());

    return all;
}
} // namespace

TEST (EssentiaAnalyserTest, OnlyAnUnbrokenRunOfRealSilenceEndsAChord)
{
    const std::vector<int> cMajor { 48, 60, 64, 67 }, dMinor { 50, 62, 65, 69 };
    const auto loud = [&] (double seconds) { return atLevel (renderChords ({ cMajor }, seconds, 44100.0), -30.0); };
    const std::vector<float> gap (static_cast<size_t> (0.15 * 44100.0), 0.0f);

    struct Case
    {
        const char* name;
        bool realTime;
        std::vector<float> firstChord;
    };

    const std::vector<Case> cases {
        { "hits with short gaps", true, joined ({ loud (0.6), gap, loud (0.6), gap, loud (0.6), gap, loud (0.6), gap, loud (0.6) }) },
        { "a decay to -50 dBFS, live", true, joined ({ loud (1.0), atLevel (renderChords ({ cMajor }, 1.5, 44100.0), -50.0) }) },
        { "a decay to -50 dBFS, file", false, joined ({ loud (1.0), atLevel (renderChords ({ cMajor }, 1.5, 44100.0), -50.0) }) },
        // Loud long enough to raise the file analyser's threshold past the quieter part.
        { "a quieter part, file", false, joined ({ loud (1.0), atLevel (renderChords ({ cMajor }, 1.5, 44100.0), -40.0) }) },
    };

    for (const auto& [name, realTime, firstChord] : cases)
    {
        SCOPED_TRACE (name);
        EssentiaAnalyser analyser (realTime);

        // The file path: one step per block.
        const auto play = [&] (std::vector<float> audio) {
            for (size_t start = 0; start + 1024 <= audio.size(); start += 1024)
            {
                analyser.add (audio.data() + start, 1024);
                analyser.process();
            }
        };

        play (firstChord);
        EXPECT_EQ (analyser.chordQueue.getNumReady(), 0);

        auto next = atLevel (renderChords ({ dMinor }, 1.5, 44100.0), -30.0);
        next.resize (next.size() + 44100, 0.0f);
        play (next);

        const auto chords = drain (analyser);
        ASSERT_EQ (chords.size(), 2u);
        EXPECT_EQ (chords[0]->getName (false), "C maj");
        EXPECT_EQ (chords[1]->getName (false), "D min");
    }
}

// Silence is judged against the input's own level: a soft input reads as a loud one, on both
// analysers, and zeros still end the chord.
TEST (EssentiaAnalyserTest, EveryLevelReadsTheSameChordsAndZerosEndThem)
{
    const std::vector<std::vector<int>> played { { 48, 60, 64, 67 }, { 50, 62, 65, 69 } };

    for (const auto dbfs : { -12.0, -45.0, -70.0 })
        for (const auto realTime : { true, false })
        {
            SCOPED_TRACE (juce::String (dbfs) + (realTime ? " dBFS, live" : " dBFS, file"));
            auto audio = joined ({ atLevel (renderChords ({ played[0] }, 2.0, 44100.0), dbfs), std::vector<float> (44100, 0.0f),
                                   atLevel (renderChords ({ played[0] }, 2.0, 44100.0), dbfs), atLevel (renderChords ({ played[1] }, 2.0, 44100.0), dbfs),
                                   std::vector<float> (44100, 0.0f) });
            EssentiaAnalyser analyser (realTime);
            feed (analyser, audio, 1024);

            const auto chords = drain (analyser);
            ASSERT_EQ (chords.size(), 3u);
            EXPECT_EQ (chords[0]->getName (false), "C maj");
            EXPECT_EQ (chords[1]->getName (false), "C maj");
            EXPECT_EQ (chords[2]->getName (false), "D min");
        }
}

namespace
{
// The profile bin of a pitch class: bin 0 is A.
size_t binOf (int pitchClass) { return static_cast<size_t> ((pitchClass + 3) % 12); }

// A profile sounding the pitch classes.
ChromaPeaks::Profile profileOf (const std::vector<int>& pitchClasses)
{
    ChromaPeaks::Profile profile {};

    for (const auto pitchClass : pitchClasses)
        profile[binOf (pitchClass)] = 1.0f;

    return profile;
}

// The step a window of frames allows, as the analysis thread runs it.
void stepAWindow (EssentiaAnalyser& analyser)
{
    if (analyser.processHPCP())
    {
        analyser.tryToDetectChord();
        analyser.clearHalfHPCPVector();
    }
}

// Half a window of four frames, with one bass profile per frame, and the step it completes.
void analyseHalfAWindow (EssentiaAnalyser& analyser, const ChromaPeaks::Profile& treble, const std::array<ChromaPeaks::Profile, 4>& bass)
{
    for (const auto& frame : bass)
        analyser.addChromaFrame (treble, frame, 1.0f);

    stepAWindow (analyser);
}
// A steady treble over a steady bass pitch class, and the chord it should push.
struct SteadyChord
{
    const char* name;
    std::vector<std::pair<int, float>> treble; // pitch class, weight
    int bass;
    juce::String pushed;
    float bassLevel = 1.0f;
};

// The one chord pushed after two windows of a steady treble over a steady bass pitch class, its
// name, or nothing when no single chord was pushed.
juce::String theChordPushedFrom (const std::vector<std::pair<int, float>>& treble, int bass, float bassLevel)
{
    ChromaPeaks::Profile trebleProfile {};

    for (const auto& [pitchClass, weight] : treble)
        trebleProfile[binOf (pitchClass)] = weight;

    ChromaPeaks::Profile bassProfile {};
    bassProfile[binOf (bass)] = bassLevel;
    EssentiaAnalyser analyser (true);

    for (int half = 0; half < 4; ++half)
        analyseHalfAWindow (analyser, trebleProfile, { bassProfile, bassProfile, bassProfile, bassProfile });

    analyser.tryToAddLastChord();
    const auto chords = drain (analyser);
    return chords.size() == 1 ? chords.front()->getName (false) : juce::String();
}

void expectPushed (const std::vector<SteadyChord>& cases)
{
    for (const auto& [name, treble, bass, pushed, bassLevel] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (theChordPushedFrom (treble, bass, bassLevel), pushed);
    }
}
} // namespace

TEST (EssentiaAnalyserTest, ATransitionBetweenTwoChordsIsNoChordOfItsOwn)
{
    // Treble profiles, no bass.
    const auto cMajor = profileOf ({ 0, 4, 7 }), fSharpMajor = profileOf ({ 6, 10, 1 }), dMinor = profileOf ({ 2, 5, 9 });
    const auto aMinor = profileOf ({ 9, 0, 4 }), fMajor = profileOf ({ 5, 9, 0 });
    const auto noChord = profileOf ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });

    struct Case
    {
        const char* name;
        std::vector<const ChromaPeaks::Profile*> blocks; // each half a window
        std::vector<juce::String> pushed;
    };

    const std::vector<Case> cases {
        // An attack between C major's last blocks: it leads two windows, one of them read as
        // C major again.
        { "an attack over a release", { &cMajor, &cMajor, &cMajor, &cMajor, &fSharpMajor, &cMajor, &dMinor, &dMinor, &dMinor, &dMinor },
          { "C maj", "D min" } },
        // Three windows of nothing but the notes of the chords around them: C major's release
        // sounding into F major.
        { "a release into the next chord", { &cMajor, &cMajor, &cMajor, &cMajor, &aMinor, &aMinor, &aMinor, &aMinor, &fMajor, &fMajor, &fMajor, &fMajor },
          { "C maj", "F maj" } },
        // Held longer it is a chord of its own.
        { "a chord of its own",
          { &cMajor, &cMajor, &cMajor, &cMajor, &aMinor, &aMinor, &aMinor, &aMinor, &aMinor, &aMinor, &fMajor, &fMajor, &fMajor, &fMajor },
          { "C maj", "A min", "F maj" } },
        // Read in two windows only, a window between them reading no chord, it still lasts
        // three windows.
        { "a chord read in every other window",
          { &cMajor, &cMajor, &cMajor, &cMajor, &noChord, &dMinor, &noChord, &dMinor, &noChord, &dMinor, &noChord, &fSharpMajor, &fSharpMajor,
            &fSharpMajor, &fSharpMajor },
          { "C maj", "D min", "F#/Gb maj" } },
    };

    for (const auto& [name, blocks, pushed] : cases)
    {
        SCOPED_TRACE (name);
        EssentiaAnalyser analyser (true);

        for (const auto* block : blocks)
            analyseHalfAWindow (analyser, *block, {});

        analyser.tryToAddLastChord();
        EXPECT_EQ (queuedNames (analyser), pushed);
    }
}

// A string section's C major seventh over C3, then a C# diminished chord over C#3 that comes in
// while the C3 fades: the first window that reads C# diminished ends the C major seventh, whether
// the C3 has gone from the bass, still sounds beside the C#3 or fades under it.
TEST (EssentiaAnalyserTest, ABassNoteInPlaceOfTheLastEndsTheChordAtOnce)
{
    const auto cMajorSeventh = profileOf ({ 0, 4, 7, 11 }), cSharpDiminished = profileOf ({ 1, 4, 7 });
    const auto c = profileOf ({ 0 }), cSharp = profileOf ({ 1 });
    auto cSharpOverC = cSharp, cSharpDiminishedOverC = cSharpDiminished;
    cSharpOverC[binOf (0)] = 0.8f;
    // A C3 still sounding is heard above the bass band too, through its octaves and partials.
    cSharpDiminishedOverC[binOf (0)] = 0.4f;

    struct Case
    {
        const char* name;
        std::array<ChromaPeaks::Profile, 4> lastBass; // under the second half-window of C# diminished
        const ChromaPeaks::Profile* lastTreble;
    };

    const std::vector<Case> cases {
        { "a new bass note in place of the last", { c, c, cSharp, cSharp }, &cSharpDiminished },
        { "a new bass note beside the last, still heard", { c, c, cSharpOverC, cSharpOverC }, &cSharpDiminishedOverC },
        { "a single frame of another bass note", { c, c, c, cSharp }, &cSharpDiminishedOverC },
    };

    for (const auto& [name, lastBass, lastTreble] : cases)
    {
        SCOPED_TRACE (name);
        EssentiaAnalyser analyser (true);

        for (int half = 0; half < 4; ++half)
            analyseHalfAWindow (analyser, cMajorSeventh, { c, c, c, c });

        analyseHalfAWindow (analyser, cSharpDiminished, { c, c, c, c });
        analyseHalfAWindow (analyser, *lastTreble, lastBass);
        EXPECT_EQ (queuedNames (analyser), std::vector<juce::String> { "C maj7" });
    }
}

// Four half-windows of chords over a bass note whose third or fifth partial sounds in the treble
// (weights as the synth brass, the drawbar organ and the guitar give them): the partial adds no
// extension and moves no root, a note played louder than the bass's pitch class counts.
TEST (EssentiaAnalyserTest, TheBassNotesPartialsAddNoExtension)
{
    expectPushed ({
        { "B2 D4 G4 B4 with B2's third partial", { { 7, 1.0f }, { 11, 0.77f }, { 6, 0.45f }, { 2, 0.36f }, { 3, 0.17f } }, 11, "G maj" },
        { "B2 D4 G4 B4 with B2's fifth partial", { { 7, 1.0f }, { 11, 0.75f }, { 2, 0.71f }, { 3, 0.37f }, { 6, 0.13f } }, 11, "G maj" },
        { "A2 A3 C4 E4 with A2's fifth partial", { { 9, 1.0f }, { 4, 0.8f }, { 0, 0.6f }, { 1, 0.5f } }, 9, "A min" },
        { "a major seventh played over B2", { { 7, 1.0f }, { 6, 0.9f }, { 2, 0.7f }, { 11, 0.5f } }, 11, "G maj7" },
        { "E3 E4 G4 B4, the fifth a note of the chord", { { 4, 1.0f }, { 7, 0.8f }, { 11, 0.3f } }, 4, "E min" },
        { "B3 D4 F4 over the organ's F3", { { 11, 1.0f }, { 5, 0.79f }, { 2, 0.76f }, { 0, 0.27f }, { 9, 0.21f } }, 5, "B dim" },
        // A guitar's B2 fading: too weak for a bass note, its partials still sound.
        { "B2 D4 G4 B4 with B2 faded", { { 11, 1.0f }, { 2, 0.45f }, { 7, 0.32f }, { 6, 0.17f } }, 11, "G maj", 0.25f },
        // A trace in the bass band has no partials to speak of.
        { "B3 D4 F#4 A4 over a trace of D", { { 11, 1.0f }, { 2, 0.71f }, { 9, 0.65f }, { 6, 0.44f } }, 2, "B min7", 0.01f },
    });
}

// A piano's seventh sounds well below the triad's notes and is played all the same.
TEST (EssentiaAnalyserTest, AQuietSeventhOverItsRootIsKept)
{
    expectPushed ({
        { "G3 B3 D4 F4, the seventh as weak as the fifth", { { 7, 1.0f }, { 11, 0.83f }, { 2, 0.28f }, { 5, 0.26f } }, 7, "G 7" },
        { "G3 B3 D4 F4 decaying", { { 7, 1.0f }, { 11, 0.75f }, { 2, 0.16f }, { 5, 0.14f } }, 7, "G 7" },
        { "C3 E4 G4 B4, a major seventh", { { 4, 1.0f }, { 7, 0.8f }, { 0, 0.6f }, { 11, 0.3f } }, 0, "C maj7" },
        { "G3 B3 D4 with a trace of F", { { 7, 1.0f }, { 11, 0.8f }, { 2, 0.5f }, { 5, 0.03f } }, 7, "G maj" },
    });
}

// Notes picked one by one may read a chord nobody played (a thirteenth, an added eleventh, a
// minor seventh with a thirteenth over a leftover note): such a window is read as the chord that
// fits its weights best. Weights as the synth brass and the reed give them.
TEST (EssentiaAnalyserTest, AWindowIsReadAsTheChordThatFitsItBest)
{
    expectPushed ({
        { "E2 B2 G#3 D4 with the C# before", { { 2, 0.84f }, { 11, 0.37f }, { 8, 0.36f }, { 1, 0.19f }, { 4, 0.15f }, { 9, 0.04f } }, 4, "E 7",
          0.75f },
        { "C#4 E4 G4 over the D before", { { 1, 0.98f }, { 7, 0.69f }, { 4, 0.32f }, { 11, 0.15f } }, 2, "C#/Db dim", 0.37f },
        { "E3 A3 C#4 A4", { { 9, 0.93f }, { 1, 0.24f }, { 4, 0.1f }, { 2, 0.08f } }, 4, "A maj", 0.68f },
    });
}

namespace
{
// A plucked note: pitch class, level at its first frame, and its fall per frame; it sounds from
// its first frame to its last.
struct Pluck
{
    int pitchClass;
    float level, fall;
    int first, last;
};

// The chords pushed by frames of plucked notes without a bass note, each frame scaled to its
// loudest bin as the peaks make it.
std::vector<juce::String> pushedByPlucks (const std::vector<Pluck>& plucks, int numFrames)
{
    EssentiaAnalyser analyser (true);

    for (int frame = 0; frame < numFrames; ++frame)
    {
        ChromaPeaks::Profile treble {};

        for (const auto& [pitchClass, level, fall, first, last] : plucks)
            if (frame >= first && frame <= last)
                treble[binOf (pitchClass)] += level * std::pow (fall, static_cast<float> (frame - first));

        const auto loudest = *std::max_element (treble.begin(), treble.end());

        for (auto& value : treble)
            value /= loudest;

        analyser.addChromaFrame (treble, {}, loudest);

        if (frame % 4 == 3)
            stepAWindow (analyser);
    }

    analyser.tryToAddLastChord();
    return queuedNames (analyser);
}
} // namespace

// A chord struck over a string still ringing from the one before: the ringing note adds nothing
// the chord does without, and stays where the chord needs it.
TEST (EssentiaAnalyserTest, ANoteRingingFromTheChordBeforeStaysOnlyWhereTheChordNeedsIt)
{
    struct Case
    {
        const char* name;
        std::vector<Pluck> plucks;
        std::vector<juce::String> pushed;
    };

    // Twenty frames a chord; the first chord's other strings are damped at the change.
    const std::vector<Case> cases {
        { "E4 G4 B4, then A4 D5 F#5 over the ringing E4",
          { { 4, 2.0f, 0.985f, 0, 39 }, { 7, 2.0f, 0.97f, 0, 19 }, { 11, 2.0f, 0.97f, 0, 19 },
            { 9, 6.0f, 0.92f, 20, 39 }, { 2, 5.0f, 0.92f, 20, 39 }, { 6, 4.5f, 0.92f, 20, 39 } },
          { "E min", "D maj" } },
        { "C4 E4 G4, then F4 A4 with the C4 held on",
          { { 0, 2.0f, 0.985f, 0, 39 }, { 4, 2.0f, 0.97f, 0, 19 }, { 7, 2.0f, 0.97f, 0, 19 },
            { 5, 6.0f, 0.92f, 20, 39 }, { 9, 5.0f, 0.92f, 20, 39 } },
          { "C maj", "F maj" } },
    };

    for (const auto& [name, plucks, pushed] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (pushedByPlucks (plucks, 40), pushed);
    }
}

// A ringing note is left out only for a simpler reading with its third and fifth that keeps
// the root.
TEST (EssentiaAnalyserTest, ARingingNoteIsLeftOutOnlyForASimplerFullChordOnTheSameRoot)
{
    struct Case
    {
        const char* name;
        std::vector<int> notes, ringing, expected;
    };

    const std::vector<Case> cases {
        { "E under A D F#", { 69, 62, 66, 64 }, { 4 }, { 69, 62, 66 } },
        { "D3 and D under E G B", { 50, 64, 67, 71, 62 }, { 2 }, { 64, 67, 71 } },
        { "the C of F A C", { 65, 69, 60 }, { 0 }, { 65, 69, 60 } },
        { "the root of D3 C4 F#4 A4", { 50, 60, 66, 69 }, { 2 }, { 50, 60, 66, 69 } },
    };

    for (const auto& [name, notes, ringing, expected] : cases)
    {
        SCOPED_TRACE (name);
        std::bitset<12> pitchClasses;

        for (const auto pitchClass : ringing)
            pitchClasses.set (static_cast<size_t> (pitchClass));

        EXPECT_EQ (EssentiaAnalyser::withoutRingingNotes (notes, pitchClasses), expected);
    }
}

// A guitar's C3 E4 G4 B4 whose B4 fades first: a chord that ends while its last windows hear only
// the triad is read as its stretch sounded, as a chord change reads it. A stretch too short for a
// chord of its own keeps its last reading.
TEST (EssentiaAnalyserTest, AChordThatEndsIsReadFromAllItsWindows)
{
    const auto weighted = [] (const std::vector<std::pair<int, float>>& pitchClasses) {
        ChromaPeaks::Profile profile {};

        for (const auto& [pitchClass, weight] : pitchClasses)
            profile[binOf (pitchClass)] = weight;

        return profile;
    };

    const auto sounding = weighted ({ { 0, 1.0f }, { 4, 0.8f }, { 7, 0.7f }, { 11, 0.6f } });
    const auto faded = weighted ({ { 0, 1.0f }, { 4, 0.8f }, { 7, 0.7f }, { 11, 0.05f } });
    const auto c = profileOf ({ 0 });

    struct Case
    {
        const char* name;
        std::vector<const ChromaPeaks::Profile*> halves;
        juce::String pushed;
    };

    const std::vector<Case> cases {
        { "the seventh fading first", { &sounding, &sounding, &sounding, &sounding, &faded, &faded }, "C maj7" },
        { "two windows", { &sounding, &faded, &faded }, "C maj" },
    };

    for (const auto& [name, halves, pushed] : cases)
    {
        SCOPED_TRACE (name);
        EssentiaAnalyser analyser (true);

        for (const auto* half : halves)
            analyseHalfAWindow (analyser, *half, { c, c, c, c });

        analyser.tryToAddLastChord();
        EXPECT_EQ (queuedNames (analyser), std::vector<juce::String> { pushed });
    }
}

// C4 D4 G4 over a G that the bass band hears in some of the chord's windows: from the third
// window on, as a reed's slow low note speaks after the notes above it, it is the bass (G sus4,
// not C sus2 for the windows without); in the first windows alone it is the chord before's.
TEST (EssentiaAnalyserTest, ABassHeardInMostOfTheStretchIsItsBassNote)
{
    struct Case
    {
        const char* name;
        float bassLevel;
        std::vector<bool> heard; // each half a window
        juce::String pushed;
    };

    const std::vector<Case> cases {
        { "speaking late", 0.5f, { false, false, false, true, true, true, true, true }, "G sus4" },
        { "ringing on", 1.0f, { true, true, false, false, false, false, false, false }, "C sus2" },
    };

    const auto treble = profileOf ({ 0, 2, 7 });

    for (const auto& [name, bassLevel, heard, pushed] : cases)
    {
        SCOPED_TRACE (name);
        ChromaPeaks::Profile g {}, unheard {};
        g[binOf (7)] = bassLevel;
        EssentiaAnalyser analyser (true);

        for (const auto isHeard : heard)
        {
            const auto& bass = isHeard ? g : unheard;
            analyseHalfAWindow (analyser, treble, { bass, bass, bass, bass });
        }

        analyser.tryToAddLastChord();
        EXPECT_EQ (queuedNames (analyser), std::vector<juce::String> { pushed });
    }
}

// C major seventh, then its C going while E, G and B sound on, then F# major struck: a C that
// fades under the others (as a guitar's or a harp's note fades before the rest) or fades out
// leaves the chord as it was, one that stops (lifted, legato into E minor) makes a chord of its own.
TEST (EssentiaAnalyserTest, AChordChangesOnlyWhereANoteStartsOrStops)
{
    struct Case
    {
        const char* name;
        float fallPerFrame; // the C's level after each frame once it goes
        std::vector<juce::String> pushed;
    };

    const std::vector<Case> cases {
        { "a C fading under the others", 0.9f, { "C maj7", "F#/Gb maj" } },
        { "a C fading out", 0.8f, { "C maj7", "F#/Gb maj" } },
        { "a C lifted", 0.0f, { "C maj7", "E min", "F#/Gb maj" } },
    };

    for (const auto& [name, fallPerFrame, pushed] : cases)
    {
        SCOPED_TRACE (name);
        EssentiaAnalyser analyser (true);
        ChromaPeaks::Profile profile {};
        profile[binOf (4)] = 0.9f;
        profile[binOf (7)] = 0.8f;
        profile[binOf (11)] = 0.7f;
        auto cLevel = 1.0f;

        const auto frames = [&] (int count, const std::function<void()>& next) {
            for (int frame = 0; frame < count; ++frame)
            {
                next();
                analyser.addChromaFrame (profile, {}, 1.0f);

                if (frame % 4 == 3)
                    stepAWindow (analyser);
            }
        };

        frames (24, [&] { profile[binOf (0)] = cLevel; });
        frames (40, [&] { profile[binOf (0)] = cLevel *= fallPerFrame; });
        frames (16, [&] { profile = profileOf ({ 6, 10, 1 }); });
        analyser.tryToAddLastChord();
        EXPECT_EQ (queuedNames (analyser), pushed);
    }
}

// Into silence the notes of a chord fade at their own rates: what is left of it briefly is its
// release, what is left held is a chord.
TEST (EssentiaAnalyserTest, AChordsReleaseIntoSilenceIsNoChordOfItsOwn)
{
    struct Case
    {
        const char* name;
        int framesAfterTheC; // E G B sounding on after the C has gone, before the silence
        std::vector<juce::String> pushed;
    };

    const std::vector<Case> cases {
        { "the C fading first", 8, { "C maj7" } },
        { "E G B held on", 40, { "C maj7", "E min" } },
    };

    for (const auto& [name, framesAfterTheC, pushed] : cases)
    {
        SCOPED_TRACE (name);
        EssentiaAnalyser analyser (true);
        auto profile = profileOf ({ 0, 4, 7, 11 });

        for (int frame = 0; frame < 24 + framesAfterTheC; ++frame)
        {
            if (frame == 24)
                profile = profileOf ({ 4, 7, 11 });

            analyser.addChromaFrame (profile, {}, 1.0f);

            if (frame % 4 == 3)
                stepAWindow (analyser);
        }

        analyser.tryToAddLastChord();
        EXPECT_EQ (queuedNames (analyser), pushed);
    }
}

// E min7 struck loud, then G# B D softly while its E2 rings on under them and stops, then G sus4:
// the soft chord's first windows hear it over the E (E 7), which is no chord of its own. Played as
// loud as the chord before, the E under it is heard as the chord's.
TEST (EssentiaAnalyserTest, ASoftChordHeardOverTheLoudOnesRingingNotesIsTheSoftChord)
{
    const auto chord = [] (const std::vector<int>& notes, double seconds, double dbfs) { return atLevel (renderChords ({ notes }, seconds, 44100.0), dbfs); };
    const auto ringingOver = [] (std::vector<float> played, std::vector<float> ringing) {
        // Falling 6 dB a second.
        for (size_t i = 0; i < std::min (played.size(), ringing.size()); ++i)
            played[i] += ringing[i] * static_cast<float> (std::pow (10.0, -6.0 * static_cast<double> (i) / 44100.0 / 20.0));

        return played;
    };

    struct Case
    {
        const char* name;
        double dbfs; // of G# B D
        std::vector<juce::String> pushed;
    };

    const std::vector<Case> cases {
        { "soft", -36.0, { "E min7", "G#/Ab dim", "G sus4" } },
        { "as loud", -20.0, { "E min7", "E 7", "G sus4" } },
    };

    for (const auto& [name, dbfs, pushed] : cases)
    {
        SCOPED_TRACE (name);
        const auto audio = joined ({ chord ({ 40, 50, 55, 59 }, 2.0, -20.0), ringingOver (chord ({ 59, 62, 68 }, 2.0, dbfs), chord ({ 40 }, 1.4, -24.0)),
                                     chord ({ 55, 60, 62, 67 }, 2.0, -28.0), std::vector<float> (44100, 0.0f) });

        EssentiaAnalyser analyser (true);
        feed (analyser, audio, 1024);
        EXPECT_EQ (queuedNames (analyser), pushed);
    }
}
