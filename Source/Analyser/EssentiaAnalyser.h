#pragma once

#include "Analyser/ChromaPeaks.h"
#include "Analyser/InputLevel.h"
#include "Analyser/NoteChanges.h"
#include "Analyser/RingingNotes.h"
#include "Utilities/ObjectFifo.h"
#include "Utilities/WakeSignal.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <bitset>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia
{
class MagnitudeSpectrum;

/** Turns a mono stream into chords: it resamples to 44.1 kHz, cuts frames of 4096 samples
    every 2048 (with the 16384 samples ending there for the bass band), measures silence,
    makes treble and bass pitch-class profiles of every frame, follows the chord they sound
    across overlapping windows of 8 frames (a sound that falls silent sooner is read from the
    frames it made) and pushes each finished chord into `chordQueue`.

    `add` may run on the audio thread: it only writes a lock-free ring. Every other operation
    runs on one analysis thread under `analysisLock`. Each frame is dropped once its profiles
    are made, so the memory stays flat however long the input. */
class EssentiaAnalyser
{
public:
    /** Pitch class (0 = C) and weight, for the twelve pitch classes. */
    using WeightArray = std::array<std::pair<int, float>, 12>;
    using ChordPtr = std::shared_ptr<const MusicTheory::Chord>;

    /** The live analyser (true) drops a chord the queue has no room for; the file analyser
        waits for room. Both read the same samples the same way. */
    explicit EssentiaAnalyser (bool isRealTime);
    ~EssentiaAnalyser();

    /** The input's sample rate (the block size does not matter); the next step starts clean. */
    void setSampleRate (double sampleRate, int blockSize);

    /** Any thread, one at a time: replaces non-finite samples by 0 in the caller's buffer,
        then copies them into the ring; samples that do not fit are dropped. */
    void add (float* samples, int numSamples);

    /** One analysis step on at most 1024 input samples; true while more are waiting. */
    bool process();

    /** Resets the framing and the input's level (first flag), forgets the chords (second)
        and resets the count of silent steps (third); the waiting frames and profiles always go. */
    void clear (bool resetFraming, bool forgetChords, bool resetSilence);

    /** Step parts, also run one by one by a file analysis; `more` tells whether a whole step
        of input is still waiting. */
    bool preprocessing (bool& more);
    bool clearIfSilence();
    bool checkIsSilent();
    bool computeHPCP (bool& more);

    /** Builds `weights` and `bassWeights` from the window; false below 8 profiles. */
    bool processHPCP();

    /** Advances the chord following by one window; true when a chord was pushed. A window
        whose reading changes long after any note started or stopped, or, once the chord being
        followed has held for three windows, long after any note started or was cut off, counts
        as reading none; a window extends that chord only if it reads like its stretch's first
        window too. Over a chord played softer than the last pushed one, a stretch that reads it
        with notes of that chord still ringing is not pushed. */
    bool tryToDetectChord();

    /** Drops the older half of a window of 8 profiles or more. */
    void clearHalfHPCPVector();

    /** Pushes the chord being followed unless it repeats the last pushed one, or is a brief
        stretch of nothing but the last pushed chord's notes (its release); a chord followed for
        three windows or more is read from their mean when one of them read it so. */
    bool tryToAddLastChord();

    /** Appends one frame's treble and bass profiles to the window, with the magnitude of the
        frame's loudest treble peak, by which the notes still ringing from the chord before are
        followed, and follows where notes start and stop. */
    void addChromaFrame (const ChromaPeaks::Profile& treble, const ChromaPeaks::Profile& bass, float loudest);

    /** Input samples waiting in the ring. */
    int getNumWaitingSamples() const noexcept { return ring.getNumReady(); }

    /** The number of profiles in the window. */
    size_t getNumHpcpFrames() const noexcept { return hpcpVector.size(); }

    /** Message thread, after reading `chordQueue`: a file analysis waiting for room goes on. */
    void chordsWereRead() noexcept { roomInQueue.wake(); }

    /** Makes every operation a no-op, and ends a wait for room in the queue. */
    void shutDown() noexcept;

    /** Whether the analyser works (until shutDown). */
    bool isReadyToUse() const noexcept { return isReady.load(); }

    /** Profile weights to notes: a bass note (pitch class + 48) when the strongest bass weight
        is above 0.35, then the treble pitch classes (+ 60) that pass rising thresholds, from
        the strongest down; `spread` receives the standard deviation of the normalised weights. */
    static std::vector<int> getMidiNotesFromWeights (const WeightArray& weights, const WeightArray& bassWeights, float& spread);

    /** The notes to recognise: a treble note a fifth or a major third above the strongest bass
        pitch class (on its third or fifth partial), whether or not that made a bass note so long
        as the band holds more than a trace of it (0.15), and weighing no more than the bass's
        pitch class in the treble is left out when the notes without it read a chord of fewer
        formula items with its third and fifth on the same root. */
    static std::vector<int> withoutBassPartials (const std::vector<int>& notes, const WeightArray& trebleWeights, const WeightArray& bassWeights);

    /** The notes to recognise: a note of one of the ringing pitch classes (0 = C), still
        sounding from the chord before, is left out only when the notes without it read a chord
        of fewer formula items with its third and fifth on the same root; the root and any note
        the chord needs stay. */
    static std::vector<int> withoutRingingNotes (const std::vector<int>& notes, std::bitset<12> ringing);

    /** The weights' notes to recognise: without the bass note's partials, then without the
        ringing pitch classes' notes the chord does without, named as the template they are
        (ChordTemplates::asTemplate); where they are none, the notes of the template that fits
        the weights best. */
    static std::vector<int> notesToRecognise (const std::vector<int>& notes, const WeightArray& trebleWeights, const WeightArray& bassWeights,
                                              std::bitset<12> ringing);

    /** Weighs the intervals above the root by a major, minor, suspended or diminished profile. */
    static void applyProfile (WeightArray& weights, int root);

    /** A recognised chord of a known type, neither suspended nor without third, of at most
        `maxNotes` formula items. */
    static bool isValidChord (const ChordPtr& chord, int maxNotes);

    /** The same pitch classes, or the same root, the same second formula item and the same
        minor flag unless either is a suspended, third-less or power chord; other types of fewer
        than two items never match. */
    static bool isChordSimilar (const ChordPtr& a, const ChordPtr& b);

    /** The weighted mean of the profiles, frames near the sixth of the window counting most,
        strongest first. */
    static WeightArray processHPCPVector (const std::vector<ChromaPeaks::Profile>& frames);

    /** The catalogue chord of the notes, empty for none or a rest. */
    static ChordPtr recognise (const std::vector<int>& notes);

    static constexpr int frameSize = 4096, hopSize = 2048, stepSize = 1024, ringSize = 1048576;

    /** The samples, ending where a frame ends, of a longer look at the bass band under a
        Blackman window: it tells which notes a peak merged in the frame stands for. */
    static constexpr int bassFrameSize = 16384;
    // An organ's B2 under C3 (7.3 Hz apart) stays one peak at 8192 samples under any window and
    // at 16384 under Blackman-Harris; Blackman and Hann at 16384 show the C3 (-4 dB), Blackman
    // with no side lobe above -30 dB. At 32768 every note stands apart, but the look-back
    // reaches 0.65 s into the chord before.

    static constexpr double analysisRate = 44100.0;

    /** Detected chords, octave 2, inversion 0, for the message thread. */
    ObjectFifo<std::shared_ptr<MusicTheory::Chord>> chordQueue { 1024 };

    /** Set by other threads: the next step clears the analyser first. */
    std::atomic<bool> clearRequested { false };

    /** Held by every analysis operation. */
    std::recursive_mutex analysisLock;

private:
    void readWindow();
    void readAShortSound();
    ChordPtr getLastFrameChord (const WeightArray& weights, const WeightArray& bassWeights) const;
    void initialiseAccumulators (const WeightArray& weights, const WeightArray& bassWeights, const ChordPtr& reading);
    void accumulateNotes (const WeightArray& weights, const WeightArray& bassWeights, const ChordPtr& reading);
    bool wasRead (const ChordPtr& chord) const;
    bool isSofterThanTheLastChord() const noexcept;
    ChordPtr identifyAverageChord (std::deque<WeightArray>& treble, std::deque<WeightArray>& bass) const;
    static void computeNotesFromAccumulator (WeightArray& out, const std::deque<WeightArray>& accumulator);
    bool pushUnlessItRepeats();
    void pushChord (const ChordPtr& chord);
    void addChordNonRealTime (const std::shared_ptr<MusicTheory::Chord>& chord);
    void resetResampler();
    void startFraming();
    void cutFrames (const float* samples, size_t numSamples);

    const bool isRealTime;
    std::atomic<bool> isReady { false };

    juce::AbstractFifo ring { ringSize };
    std::vector<float> ringBuffer;
    std::vector<float> stepInput, resampled, pendingSamples;
    void* resampler = nullptr;
    double inputRate = analysisRate;
    std::unique_ptr<MagnitudeSpectrum> spectrum, bassSpectrum;
    ChromaPeaks::Peaks treblePeaks, bassPeaks, lookBackPeaks;
    InputLevel inputLevel;
    bool frameIsQuiet = false, frameIsSilent = false; // the newest frame's, against the input's level

    std::vector<ChromaPeaks::Profile> hpcpVector;
    std::vector<std::vector<float>> frames; // each with the bass band's look-back before the frame
    std::vector<ChromaPeaks::Profile> bassHpcpVector;
    bool aWindowWasRead = false; // since the last clear
    RingingNotes ringing;
    NoteChanges noteChanges;

    WeightArray weights {}, bassWeights {};
    std::bitset<12> ringingNotes, ringingInTheStretch; // ringing in the newest frame, and in the stretch's last window
    std::deque<WeightArray> accumulator, bassAccumulator;
    std::vector<ChordPtr> readings; // each accumulated window's chord
    int framesAccumulated = 0;
    int windowsSinceTheStretchBegan = 0, windowsOfTheStretch = 0; // the latter up to its last window read as it
    ChordPtr currentChord, lastAddedChord;
    long framesAtTheLastPush = 0; // the input level's frames followed when the last chord was pushed

    int silentCount = 0;
    WakeSignal roomInQueue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EssentiaAnalyser)
};
} // namespace Tonvia
