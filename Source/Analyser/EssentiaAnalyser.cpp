#include "Analyser/EssentiaAnalyser.h"

#include "Analyser/ChordTemplates.h"
#include "Analyser/MagnitudeSpectrum.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace Tonvia
{
namespace
{
constexpr int silentStepsToEndAChord = 9;
constexpr size_t windowFrames = 8;

// A sound that falls silent before it fills a window, a muted string's or a soft mallet's
// chord (0.15 to 0.35 s), is read from the frames it made, if it made this many.
constexpr size_t fewestFramesOfASound = 3;

// Below the input's own level (the loudest frame lately): a quiet frame is not analysed, a run
// of silent ones ends the chord. A chord struck softly after a loud one lies 15 dB and more
// below it (velocity 45 after 110) and lost its reading at 15 dB; the rendered table's chords,
// whose loudest frames lie at -28 to -33 dBFS, read as they did at the fixed -45 and -55 dBFS
// (397 of 408 right, none stray; at 25/35 and 30/40 dB the decays leave strays).
constexpr double quietBelowDb = 20.0, silentBelowDb = 25.0;

// Windows overlap by half, so a transition (an attack over the last chord's release) leads two
// windows in a row; a chord of its own lasts three, from its first window to its last read as
// it: the windows between may read no chord at all (a brass chord's partials make six notes).
constexpr int windowsOfAChord = 3;

// A stretch of fewer windows (about 0.75 s) may still be a transition.
constexpr int windowsOfASettledChord = 4;

// Frames (0.74 s) after a note started or stopped, a chord's notes sound as they will until the
// next change. The rendered matrix's tuning programs left 8 stray clips on the two paths, not 14,
// and read one chord more on each; at 12 frames they read two chords fewer than at 16 and left
// 6, at 20 frames one fewer with 8, at 8 frames four fewer with 8.
constexpr int framesOfOneSound = 16;

// Whether the note's pitch class is one of the chord's.
bool sounds (const MusicTheory::Chord& in, const MusicTheory::Note& note)
{
    return std::any_of (in.getNotes().begin(), in.getNotes().end(), [&] (const auto& other) { return other->getPitch() == note.getPitch(); });
}

// Frames (0.56 s) after a note started or was cut off, a chord followed for three windows sounds
// as it will until the next start or cut, however its notes fade out meanwhile. The rendered
// matrix's tuning programs and extension read 764 of 819 chords on each path with 2 stray clips,
// 765 with 4 without it; played with vibrato, the tuning half leaves no stray clip, 2 without it.
constexpr int framesOfAFadingChord = 12;

// Whether every pitch class of the chord is one of the two others'.
bool isMadeOf (const EssentiaAnalyser::ChordPtr& chord, const EssentiaAnalyser::ChordPtr& before, const EssentiaAnalyser::ChordPtr& after)
{
    if (chord == nullptr || before == nullptr || after == nullptr)
        return false;

    return std::all_of (chord->getNotes().begin(), chord->getNotes().end(),
                        [&] (const auto& note) { return sounds (*before, *note) || sounds (*after, *note); });
}

// Whether the chord is the next one heard with notes of the one before: it holds every pitch
// class of `next`, and others only of `before`.
bool isHeardWithNotesOf (const EssentiaAnalyser::ChordPtr& chord, const EssentiaAnalyser::ChordPtr& before, const EssentiaAnalyser::ChordPtr& next)
{
    return isMadeOf (chord, before, next)
        && std::all_of (next->getNotes().begin(), next->getNotes().end(), [&] (const auto& note) { return sounds (*chord, *note); });
}

// The loudest bass-band peak must reach this share of the loudest peak of the whole spectrum
// (-22 dB) for the frame to have a bass note. Rendered chords with a note below 227 Hz put it
// between 0 and -20 dB; chords wholly above it leave hammer noise, leakage and resonances at
// -25 to -65 dB, which the profile's scaling would otherwise raise into a note.
const float bassFloor = std::pow (10.0f, -22.0f / 20.0f);

size_t positionOf (const EssentiaAnalyser::WeightArray& weights, int pitchClass)
{
    const auto entry = std::find_if (weights.begin(), weights.end(), [&] (const auto& e) { return e.first == pitchClass; });
    return static_cast<size_t> (entry - weights.begin());
}

// The bass note's partials are left in the profile for its fifth (see ChromaPeaks), so its third
// and fifth partials read as a fifth and a major third above it. Such a note is taken for the
// partial up to the weight of the bass's own pitch class in the treble: the synth brass's
// partials reach 0.1 to 1.5 of it, the guitar's 0.15 to 0.8; at 0.7 the brass's C3 A3 C4 F4 and
// G#3 E4 G#4 B4 still read as major sevenths, at 1.5 no chord reads otherwise than at 1.
constexpr float bassPartialShare = 1.0f;

// The weight the bass band's strongest pitch class needs for partials of its own. Tuning programs
// and extension, of 819 chords on each path: 752 from any weight, 753 at 0.05, 755 at 0.1, 0.15
// and 0.2, 754 at 0.3.
constexpr float bassWithPartials = 0.15f;

// A chord a window may read: valid, of three to five notes.
bool isAReading (const EssentiaAnalyser::ChordPtr& chord, size_t numNotes)
{
    return numNotes >= 3 && numNotes <= 5 && EssentiaAnalyser::isValidChord (chord, 5);
}

// A reading with its third and its fifth: a partial taken off never leaves a bare interval or
// a chord without its fifth (a piano's C3 C4 E4 G4 stays C major).
bool isAFullReading (const EssentiaAnalyser::ChordPtr& chord, size_t numNotes)
{
    if (! isAReading (chord, numNotes))
        return false;

    const auto& type = *chord->getChordType();
    return (type.hasInterval (3) || type.hasInterval (4)) && (type.hasInterval (6) || type.hasInterval (7) || type.hasInterval (8));
}

// Whether the notes left read the chord more simply than the full reading: with its third and
// fifth, of fewer formula items than `items`, on the same root.
bool isASimplerReading (const EssentiaAnalyser::ChordPtr& simpler, const std::vector<int>& notes, const EssentiaAnalyser::ChordPtr& full,
                        size_t items)
{
    return isAFullReading (simpler, notes.size()) && simpler->getChordType()->formula.size() < items
        && simpler->getRoot()->getPitch() == full->getRoot()->getPitch();
}

// The notes with those of the candidates left out that read the chord most simply: each alone,
// then together, the reading of fewest formula items wins; the notes as they are without one.
std::vector<int> simplestWithout (const std::vector<int>& notes, const EssentiaAnalyser::ChordPtr& full, const std::vector<int>& candidates)
{
    auto best = notes;
    auto bestItems = full->getChordType()->formula.size();

    for (size_t leftOut = 1; leftOut < (size_t { 1 } << candidates.size()); ++leftOut)
    {
        auto fewer = notes;

        for (size_t i = 0; i < candidates.size(); ++i)
            if ((leftOut & (size_t { 1 } << i)) != 0)
                fewer.erase (std::find (fewer.begin(), fewer.end(), candidates[i]));

        if (const auto simpler = EssentiaAnalyser::recognise (fewer); isASimplerReading (simpler, fewer, full, bestItems))
        {
            bestItems = simpler->getChordType()->formula.size();
            best = std::move (fewer);
        }
    }

    return best;
}

// The notes a fifth or a major third above the bass pitch class, on its third or fifth partial,
// that weigh no more than such a partial may.
std::vector<int> notesOnBassPartials (const std::vector<int>& notes, const EssentiaAnalyser::WeightArray& trebleWeights, int bass)
{
    const auto weightOf = [&] (int note) { return trebleWeights[positionOf (trebleWeights, note % 12)].second; };
    std::vector<int> partials;

    for (const auto note : notes)
        if (const auto interval = (note - bass) % 12; (interval == 7 || interval == 4) && weightOf (note) <= bassPartialShare * weightOf (bass))
            partials.push_back (note);

    return partials;
}

void sortByWeight (EssentiaAnalyser::WeightArray& weights)
{
    std::sort (weights.begin(), weights.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });
}

void sortByPitchOrder (EssentiaAnalyser::WeightArray& weights)
{
    std::sort (weights.begin(), weights.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
}

EssentiaAnalyser::WeightArray pitchClassesAtZero()
{
    EssentiaAnalyser::WeightArray weights {};

    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        weights[static_cast<size_t> (pitchClass)] = { pitchClass, 0.0f };

    return weights;
}

// The bass band's look-back: the samples before the frame that its longer transform also sees.
constexpr size_t lookBack = EssentiaAnalyser::bassFrameSize - EssentiaAnalyser::frameSize;

SRC_STATE* asResampler (void* state) { return static_cast<SRC_STATE*> (state); }
} // namespace

EssentiaAnalyser::EssentiaAnalyser (bool realTime)
    : isRealTime (realTime),
      ringBuffer (static_cast<size_t> (ringSize)),
      stepInput (static_cast<size_t> (stepSize)),
      resampled (static_cast<size_t> (stepSize) * 8),
      spectrum (std::make_unique<MagnitudeSpectrum> (frameSize)),
      bassSpectrum (std::make_unique<MagnitudeSpectrum> (bassFrameSize, MagnitudeSpectrum::Window::blackman))
{
    int error = 0;
    resampler = src_new (SRC_LINEAR, 1, &error);
    pendingSamples.reserve (static_cast<size_t> (bassFrameSize) + resampled.size());
    treblePeaks.sinusoidWidth = bassPeaks.sinusoidWidth = spectrum->getSinusoidWidth();
    lookBackPeaks.sinusoidWidth = bassSpectrum->getSinusoidWidth();
    startFraming();
    isReady = resampler != nullptr;
}

EssentiaAnalyser::~EssentiaAnalyser()
{
    shutDown();

    if (resampler != nullptr)
        src_delete (asResampler (resampler));
}

void EssentiaAnalyser::shutDown() noexcept
{
    isReady = false;
    roomInQueue.wake();
}

void EssentiaAnalyser::setSampleRate (double sampleRate, int)
{
    const std::lock_guard<std::recursive_mutex> lock (analysisLock);

    if (! isReady || sampleRate <= 0.0)
        return;

    clearRequested = true;
    inputRate = sampleRate;
    resetResampler();
}

void EssentiaAnalyser::resetResampler()
{
    src_reset (asResampler (resampler));
}

void EssentiaAnalyser::add (float* samples, int numSamples)
{
    if (! isReady.load())
        return;

    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;

    const auto scope = ring.write (numSamples);
    std::copy (samples, samples + scope.blockSize1, ringBuffer.data() + scope.startIndex1);
    std::copy (samples + scope.blockSize1, samples + scope.blockSize1 + scope.blockSize2, ringBuffer.data() + scope.startIndex2);
}

bool EssentiaAnalyser::process()
{
    const std::lock_guard<std::recursive_mutex> lock (analysisLock);

    if (! isReady)
        return false;

    if (clearRequested.exchange (false))
        clear (false, true, true);

    auto more = false;

    if (! preprocessing (more) || clearIfSilence() || ! computeHPCP (more) || ! processHPCP())
        return more;

    tryToDetectChord();
    clearHalfHPCPVector();
    return more;
}

bool EssentiaAnalyser::preprocessing (bool& more)
{
    more = false;

    // Without a whole step of input there is nothing new to measure.
    if (ring.getNumReady() < stepSize)
        return false;

    const auto scope = ring.read (stepSize);
    std::copy_n (ringBuffer.data() + scope.startIndex1, scope.blockSize1, stepInput.data());
    std::copy_n (ringBuffer.data() + scope.startIndex2, scope.blockSize2, stepInput.data() + scope.blockSize1);

    if (inputRate == analysisRate)
    {
        cutFrames (stepInput.data(), stepInput.size());
    }
    else
    {
        SRC_DATA data {};
        data.data_in = stepInput.data();
        data.input_frames = stepSize;
        data.data_out = resampled.data();
        data.output_frames = static_cast<long> (resampled.size());
        data.src_ratio = std::clamp (analysisRate / inputRate, 1.0 / 256.0, 8.0);

        if (src_process (asResampler (resampler), &data) != 0)
            return false;

        cutFrames (resampled.data(), static_cast<size_t> (data.output_frames_gen));
    }

    more = ring.getNumReady() >= stepSize;
    return true;
}

void EssentiaAnalyser::startFraming()
{
    // The first frame is centred on the first sample, as the library's frame cutter does; the
    // bass band's look-back before it is silence.
    pendingSamples.assign (static_cast<size_t> (bassFrameSize - frameSize / 2), 0.0f);
}

void EssentiaAnalyser::cutFrames (const float* samples, size_t numSamples)
{
    pendingSamples.insert (pendingSamples.end(), samples, samples + numSamples);

    while (pendingSamples.size() >= static_cast<size_t> (bassFrameSize))
    {
        frames.emplace_back (pendingSamples.begin(), pendingSamples.begin() + bassFrameSize);
        const auto first = pendingSamples.begin() + lookBack;

        double power = 0.0;

        for (auto sample = first; sample != first + frameSize; ++sample)
            power += static_cast<double> (*sample) * static_cast<double> (*sample);

        power /= frameSize;

        inputLevel.follow (power);
        frameIsQuiet = inputLevel.isBelow (quietBelowDb);
        frameIsSilent = inputLevel.isBelow (silentBelowDb);

        pendingSamples.erase (pendingSamples.begin(), pendingSamples.begin() + hopSize);
    }
}

bool EssentiaAnalyser::clearIfSilence()
{
    const auto quiet = checkIsSilent();

    // Only an unbroken run of really silent steps ends the chord: a decay, or a short gap
    // between two hits, still has it sounding.
    silentCount = quiet && frameIsSilent ? silentCount + 1 : 0;

    if (silentCount >= silentStepsToEndAChord)
    {
        readAShortSound();

        if (framesAccumulated > 0)
            tryToAddLastChord();

        clear (false, false, true);
        currentChord.reset();
        lastAddedChord.reset();
        silentCount = 0;
    }

    return quiet;
}

bool EssentiaAnalyser::checkIsSilent()
{
    return frameIsQuiet;
}

bool EssentiaAnalyser::computeHPCP (bool&)
{
    // A step that cut no frame leaves `more` alone: it tells whether input is waiting.
    if (frames.empty())
        return false;

    for (const auto& frame : frames)
        if (! std::all_of (frame.begin(), frame.end(), [] (float sample) { return std::isfinite (sample); }))
        {
            frames.clear();
            return false;
        }

    for (const auto& frame : frames)
    {
        const auto& magnitudes = spectrum->compute (frame.data() + lookBack);
        ChromaPeaks::findPeaks (magnitudes, analysisRate, 27.0f, 1760.0f, 48, treblePeaks);
        ChromaPeaks::findPeaks (magnitudes, analysisRate, 27.0f, ChromaPeaks::bassBandTop, 32, bassPeaks);

        // The longer transform costs four to five times the frame's; most frames need none.
        if (ChromaPeaks::hasMergedPeaks (treblePeaks) || ChromaPeaks::hasMergedPeaks (bassPeaks))
        {
            ChromaPeaks::findPeaks (bassSpectrum->compute (frame.data()), analysisRate, 27.0f, ChromaPeaks::bassBandTop, 32, lookBackPeaks);
            ChromaPeaks::resolveMerged (treblePeaks, lookBackPeaks);
            ChromaPeaks::resolveMerged (bassPeaks, lookBackPeaks);
        }

        const auto bassHeard = ChromaPeaks::loudest (bassPeaks) >= bassFloor * ChromaPeaks::loudest (treblePeaks);
        ChromaPeaks::keepTheBassNote (bassPeaks);
        addChromaFrame (ChromaPeaks::makeProfile (treblePeaks, 110.0f, 1760.0f, false),
                        bassHeard ? ChromaPeaks::makeProfile (bassPeaks, 27.0f, ChromaPeaks::bassBandTop, true) : ChromaPeaks::Profile {},
                        ChromaPeaks::loudest (treblePeaks));
    }

    frames.clear();
    return true;
}

void EssentiaAnalyser::addChromaFrame (const ChromaPeaks::Profile& treble, const ChromaPeaks::Profile& bass, float loudest)
{
    hpcpVector.push_back (treble);
    bassHpcpVector.push_back (bass);
    ringingNotes = ringing.follow (treble, loudest);
    noteChanges.follow (treble, bass);
}

void EssentiaAnalyser::clear (bool resetFraming, bool forgetChords, bool resetSilence)
{
    const std::lock_guard<std::recursive_mutex> lock (analysisLock);

    if (! isReady)
        return;

    framesAccumulated = 0;

    if (forgetChords)
    {
        currentChord.reset();
        lastAddedChord.reset();
    }

    if (resetSilence)
        silentCount = 0;

    if (resetFraming)
    {
        startFraming();
        resetResampler();
        inputLevel.reset();
        frameIsQuiet = frameIsSilent = false;
    }

    hpcpVector.clear();
    bassHpcpVector.clear();
    aWindowWasRead = false;
    ringing.reset();
    noteChanges.reset();
    ringingNotes.reset();
    frames.clear();
}

void EssentiaAnalyser::readAShortSound()
{
    if (aWindowWasRead || hpcpVector.size() < fewestFramesOfASound)
        return;

    readWindow();
    tryToDetectChord();
}

bool EssentiaAnalyser::processHPCP()
{
    if (hpcpVector.size() < windowFrames)
        return false;

    readWindow();
    return true;
}

void EssentiaAnalyser::readWindow()
{
    aWindowWasRead = true;
    weights = processHPCPVector (hpcpVector);
    bassWeights = processHPCPVector (bassHpcpVector);

    float spread = 0.0f;
    const auto chord = recognise (notesToRecognise (getMidiNotesFromWeights (weights, bassWeights, spread), weights, bassWeights, ringingNotes));

    // Without a bass note in the window the treble's strongest pitch class stands for the root.
    if (chord != nullptr && isValidChord (chord, 5) && spread > 0.2f)
        applyProfile (weights, chord->getRoot()->getPitch());
    else
        applyProfile (weights, bassWeights[0].second > 0.0f ? bassWeights[0].first : weights[0].first);
}

EssentiaAnalyser::WeightArray EssentiaAnalyser::processHPCPVector (const std::vector<ChromaPeaks::Profile>& profiles)
{
    WeightArray result {};

    for (size_t bin = 0; bin < result.size(); ++bin)
        result[bin] = { ChromaPeaks::pitchClassOfBin (bin), 0.0f };

    float sum = 0.0000001f;

    for (size_t i = 0; i < profiles.size(); ++i)
    {
        const auto index = static_cast<double> (i);
        const auto e1 = static_cast<float> (std::pow (2.71828, -0.0625 * (index - 6.0) * (index - 6.0)));
        const auto e2 = static_cast<float> (std::pow (2.71828, -(index - 20.0) * (index - 20.0) / 6400.0));
        const auto weight = e1 * e2;

        for (size_t bin = 0; bin < result.size(); ++bin)
            result[bin].second += profiles[i][bin] * weight;

        sum += weight;
    }

    if (sum != 0.0f)
        for (auto& entry : result)
            entry.second /= sum;

    sortByWeight (result);
    return result;
}

std::vector<int> EssentiaAnalyser::getMidiNotesFromWeights (const WeightArray& trebleWeights, const WeightArray& bass, float& spread)
{
    std::vector<int> notes;
    std::array<float, 12> normalised {};

    for (size_t i = 0; i < normalised.size(); ++i)
        normalised[i] = trebleWeights[0].second != 0.0f ? trebleWeights[i].second / trebleWeights[0].second : trebleWeights[i].second;

    if (bass[0].second > ChordTemplates::bassNote)
        notes.push_back (bass[0].first + 48);

    auto ascending = normalised;
    std::sort (ascending.begin(), ascending.end());
    const auto median = (ascending[5] + ascending[6]) / 2.0f;

    float mean = 0.0f;

    for (const auto value : normalised)
        mean += value / 12.0f;

    float deviation = 0.0f;

    for (const auto value : normalised)
        deviation += (value - mean) * (value - mean) / 12.0f;

    spread = std::sqrt (deviation);

    // A sixth of the second and third weights cut a sounding seventh at 0.19 of the strongest
    // (D3 C4 F#4 A4 on a piano read as A min add 11 until the F# came back).
    const auto floor = (normalised[1] + normalised[2]) / 6.5f;
    const auto base = 0.34f * mean + median;
    const auto rising = [&] (size_t l) { return (1.0f + 0.15f * static_cast<float> (l)) * base; };

    for (size_t l = 0; l < normalised.size(); ++l)
    {
        auto threshold = rising (l);

        if (l >= 3)
            threshold = std::max (threshold, floor);

        if (threshold > normalised[l])
            break;

        notes.push_back (trebleWeights[l].first + 60);
    }


    return notes;
}

std::vector<int> EssentiaAnalyser::withoutBassPartials (const std::vector<int>& notes, const WeightArray& trebleWeights,
                                                         const WeightArray& bassWeights)
{
    // The bass band's strongest pitch class, also when too weak for a bass note of its own: its
    // partials are left in the profile all the same (a guitar's B2 under D4 G4 B4 fades below
    // the bass-note weight within a second, and its third partial read G major seventh). A trace
    // in the band, heard in a frame or two, has none to speak of: a piano's B3 D4 F#4 A4 over a D
    // at 0.01 lost its A as D's fifth.
    if (bassWeights[0].second < bassWithPartials)
        return notes;

    const auto partials = notesOnBassPartials (notes, trebleWeights, bassWeights[0].first);

    if (partials.empty())
        return notes;

    // A suspended or unknown reading stays as it is. So does one of six notes or more: left
    // without partials, the synth brass's A2 A3 C4 E4 read as A minor seventh from a file.
    const auto full = recognise (notes);

    if (! isAReading (full, notes.size()))
        return notes;

    // The simpler reading keeps the root: a sixth chord's fifth, on its root's third partial,
    // is one of its notes (F A C D over F is F 6, not D minor).
    return simplestWithout (notes, full, partials);
}

std::vector<int> EssentiaAnalyser::withoutRingingNotes (const std::vector<int>& notes, std::bitset<12> ringing)
{
    if (ringing.none())
        return notes;

    const auto full = recognise (notes);

    if (! isAReading (full, notes.size()))
        return notes;

    // The root stays, so the simpler reading keeps it: left out, a ringing D under D3 C4 F#4 A4
    // read F# diminished.
    std::vector<int> candidates;

    for (const auto note : notes)
        if (const auto pitchClass = note % 12; ringing[static_cast<size_t> (pitchClass)] && pitchClass != full->getRoot()->getPitch())
            candidates.push_back (note);

    // Only a note the chord can do without is left out: the C of C E G held on under F A, or
    // a common tone held legato into the next triad, is one of its notes and stays.
    return simplestWithout (notes, full, candidates);
}

std::vector<int> EssentiaAnalyser::notesToRecognise (const std::vector<int>& notes, const WeightArray& trebleWeights,
                                                       const WeightArray& bassWeights, std::bitset<12> ringing)
{
    auto picked = withoutRingingNotes (withoutBassPartials (notes, trebleWeights, bassWeights), ringing);

    // Picked notes that read no template (an added eleventh, a diminished chord's thirteenth)
    // hold a partial or a leftover note taken for a tone, or miss a quiet one: the template that
    // fits the weights best reads the window instead.
    if (picked.empty())
        return picked;

    if (auto named = ChordTemplates::asTemplate (picked, bassWeights); ! named.empty())
        return named;

    return ChordTemplates::bestFittingNotes (trebleWeights, bassWeights);
}

void EssentiaAnalyser::applyProfile (WeightArray& toWeigh, int root)
{
    std::array<size_t, 12> rank {};

    for (size_t position = 0; position < toWeigh.size(); ++position)
        rank[static_cast<size_t> ((toWeigh[position].first - root + 12) % 12)] = position;

    // A major chord's minor seventh weighs as a minor chord's does: at 0.6 a piano's G3 B3 D4 F4,
    // its F at 0.15 to 0.3 of the G, read G major in every window. Rendered chords right of 24,
    // acoustic and bright piano file/live and the sampler's Grand Piano live: 22/22, 22/22, 21 at
    // 0.6; the same at 0.8 but the sampler 22; at 1.0 23/23, 22/23, 22; at 1.1, 1.2 and 1.4
    // 23/23, 23/23, 22; at 1.3 the sampler left a stray clip. No other program changed.
    const auto major = rank[4] < rank[3];
    auto profile = major ? std::array<float, 12> { 1.1f, 0.7f, 0.4f, 0.5f, 1.1f, 0.4f, 0.3f, 1.0f, 0.8f, 0.75f, 1.1f, 1.2f }
                         : std::array<float, 12> { 1.1f, 0.7f, 0.4f, 1.1f, 0.7f, 0.4f, 0.3f, 1.0f, 0.8f, 0.75f, 1.1f, 0.7f };

    if (std::min (rank[2], rank[5]) < std::min (rank[3], rank[4]))
    {
        profile[rank[2] < rank[5] ? 2 : 5] = 1.0f;
        profile[3] = 0.7f;
        profile[4] = 0.7f;
        profile[10] = 0.8f;
        profile[11] = 0.8f;
    }

    if (rank[6] < rank[7])
    {
        profile[6] = 1.0f;
        profile[7] = 0.3f;
    }

    for (auto& [pitchClass, weight] : toWeigh)
        weight *= profile[static_cast<size_t> ((pitchClass - root + 12) % 12)];

    sortByWeight (toWeigh);
}

EssentiaAnalyser::ChordPtr EssentiaAnalyser::recognise (const std::vector<int>& notes)
{
    if (notes.empty())
        return {};

    auto chord = MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (notes);
    return chord != nullptr && chord->getChordType() != nullptr && ! chord->getNotes().empty() ? chord : nullptr;
}

bool EssentiaAnalyser::isValidChord (const ChordPtr& chord, int maxNotes)
{
    if (chord == nullptr || chord->getChordType() == nullptr || chord->getChordType()->name == "?")
        return false;

    const auto name = chord->getName (false);
    return ! name.contains ("(sus") && ! name.contains ("(no3 ") && static_cast<int> (chord->getChordType()->formula.size()) <= maxNotes;
}

bool EssentiaAnalyser::isChordSimilar (const ChordPtr& a, const ChordPtr& b)
{
    if (a == nullptr || b == nullptr || a->getChordType() == nullptr || b->getChordType() == nullptr)
        return false;

    const auto& typeA = *a->getChordType();
    const auto& typeB = *b->getChordType();

    // One set of pitch classes read on two roots (A# sus4 and D# sus2) is one chord.
    if (ChordTemplates::intervalsAbove (*a, 0) == ChordTemplates::intervalsAbove (*b, 0))
        return true;

    if (a->getRoot() != b->getRoot() || typeA.formula.size() < 2 || typeB.formula.size() < 2 || typeA.formula[1] != typeB.formula[1])
        return false;

    const auto loose = [] (const juce::String& name) { return name.contains ("sus") || name.contains ("no3") || name.contains (" 5 "); };
    return typeA.isMinor == typeB.isMinor || loose (typeA.name) || loose (typeB.name);
}

EssentiaAnalyser::ChordPtr EssentiaAnalyser::getLastFrameChord (const WeightArray& trebleWeights, const WeightArray& bass) const
{
    float spread = 0.0f;
    const auto notes = notesToRecognise (getMidiNotesFromWeights (trebleWeights, bass, spread), trebleWeights, bass, ringingNotes);

    if (spread <= 0.2f || notes.size() < 3 || notes.size() > 5)
        return {};

    const auto chord = recognise (notes);
    return chord != nullptr && chord->getChordType()->name != "?" ? chord : nullptr;
}

void EssentiaAnalyser::initialiseAccumulators (const WeightArray& trebleWeights, const WeightArray& bass, const ChordPtr& reading)
{
    accumulator.clear();
    bassAccumulator.clear();
    readings.clear();
    framesAccumulated = 0;
    accumulateNotes (trebleWeights, bass, reading);
    windowsSinceTheStretchBegan = windowsOfTheStretch = 1;
}

void EssentiaAnalyser::accumulateNotes (const WeightArray& trebleWeights, const WeightArray& bass, const ChordPtr& reading)
{
    readings.push_back (reading);
    accumulator.push_back (trebleWeights);
    sortByPitchOrder (accumulator.back());
    bassAccumulator.push_back (bass);
    sortByPitchOrder (bassAccumulator.back());
    ringingInTheStretch = ringingNotes;
    ++framesAccumulated;
}

void EssentiaAnalyser::computeNotesFromAccumulator (WeightArray& out, const std::deque<WeightArray>& stored)
{
    out = pitchClassesAtZero();

    // A window in which the band heard nothing tells nothing of its notes where most of the
    // stretch's windows heard them: a reed's G3 under C4 D4 G4 reached the bass floor from the
    // third of nine windows on, and with the first two counted as silence it fell under the bass
    // note's weight, so that the stretch read C sus2. A bass heard in fewer windows is the chord
    // before's ringing on: averaged over those alone, the rendered table's ensembles and pad gave
    // their high triads a seventh or a ninth.
    size_t windowsHeard = 0;

    for (const auto& entry : stored)
        if (std::any_of (entry.begin(), entry.end(), [] (const auto& e) { return e.second > 0.0f; }))
        {
            ++windowsHeard;

            for (size_t pitchClass = 0; pitchClass < out.size(); ++pitchClass)
                out[pitchClass].second += entry[pitchClass].second;
        }

    const auto windowsCounted = 2 * windowsHeard > stored.size() ? windowsHeard : stored.size();

    for (auto& entry : out)
        entry.second /= static_cast<float> (windowsCounted) + 0.0000001f;

    sortByWeight (out);
}

EssentiaAnalyser::ChordPtr EssentiaAnalyser::identifyAverageChord (std::deque<WeightArray>& treble, std::deque<WeightArray>& bass) const
{
    const auto averaged = [&] {
        WeightArray trebleAverage {}, bassAverage {};
        computeNotesFromAccumulator (trebleAverage, treble);
        computeNotesFromAccumulator (bassAverage, bass);
        float spread = 0.0f;
        const auto notes = getMidiNotesFromWeights (trebleAverage, bassAverage, spread);
        return recognise (notesToRecognise (notes, trebleAverage, bassAverage, ringingInTheStretch));
    };

    if (treble.size() == 1)
        return averaged();

    // Trim the stretch from alternate ends, newest first, until the rest reads as a chord.
    for (auto newest = true; ! treble.empty(); newest = ! newest)
    {
        if (newest)
        {
            treble.pop_back();
            bass.pop_back();
        }
        else
        {
            treble.pop_front();
            bass.pop_front();
        }

        if (const auto chord = averaged(); isValidChord (chord, 5) || treble.size() <= 1)
            return chord;
    }

    return {};
}

bool EssentiaAnalyser::tryToDetectChord()
{
    const auto frameChord = getLastFrameChord (weights, bassWeights);
    ++windowsSinceTheStretchBegan;

    if (frameChord == nullptr)
        return false;

    if (currentChord == nullptr)
    {
        initialiseAccumulators (weights, bassWeights, frameChord);
        currentChord = frameChord;
        return false;
    }

    // Readings each like the one before may drift off the chord: a synth string ensemble's D maj7,
    // read D 6 over its D as it rang into a gap, went on into the B min7 after it (those pitch
    // classes without the D) and was lost. A reading is the stretch's chord only if it is like
    // the stretch's first reading too; so a window back on the chord just finished does not fill
    // the stretch of the one window that closed it (a string section's vibrato read otherwise).
    if (isChordSimilar (frameChord, currentChord) && (readings.empty() || isChordSimilar (frameChord, readings.front())))
    {
        accumulateNotes (weights, bassWeights, frameChord);
        windowsOfTheStretch = windowsSinceTheStretchBegan;
        currentChord = frameChord;
        return false;
    }

    // Between note changes the notes sounding only fade or hold: a reading that changes there is
    // the chord heard otherwise as its notes fade at their own rates (a guitar's E3 E4 A4 B4 read
    // E minor once its A4 had faded under the G ringing from the chord before), not another chord.
    // A note fading out is such a change too, but no new chord: a cello's Bb2 F3 Eb4 F4, read Bb
    // sus4 for three windows, read Bb major once its Eb4 had faded under the Bb2's fifth partial.
    if (noteChanges.framesSinceAChange() > framesOfOneSound
        || (windowsOfTheStretch >= windowsOfAChord && noteChanges.framesSinceAStartOrCut() > framesOfAFadingChord))
        return false;

    if (windowsOfTheStretch >= windowsOfAChord)
    {
        const auto brief = windowsOfTheStretch < windowsOfASettledChord;
        auto average = identifyAverageChord (accumulator, bassAccumulator);
        initialiseAccumulators (weights, bassWeights, frameChord);

        if (! isValidChord (average, 5))
            average = currentChord;

        currentChord = average;

        // Over a chord played softer than the last, the last one's notes ring on as loud as its
        // own until they fade: the stretch is the next chord heard with them, no chord of its
        // own. A pad's E sus4 after a loud C# dim read A 9 with the C# and the G, so that the
        // E sus4 was lost as that chord's release and the A major after it as its repeat. A
        // louder chord's common tone is played again (a piano's D2 A2 F#3 C#4 after G min).
        if (isSofterThanTheLastChord() && isHeardWithNotesOf (average, lastAddedChord, frameChord))
        {
            currentChord = frameChord;
            return false;
        }

        // A brief stretch of nothing but the notes of the chords around it is the last chord's
        // release sounding into the next one.
        if (brief && isMadeOf (average, lastAddedChord, frameChord))
            return false;

        return pushUnlessItRepeats();
    }

    initialiseAccumulators (weights, bassWeights, frameChord);
    currentChord = frameChord;
    return false;
}

bool EssentiaAnalyser::tryToAddLastChord()
{
    const std::lock_guard<std::recursive_mutex> lock (analysisLock);

    // A chord that ends in silence or with the input is read from its stretch, as a chord change
    // reads it: its last window hears only the decay, and a guitar's C3 E4 G4 B4, whose B4 fades
    // first, read C major (rendered guitar chords from a file 19 of 24, now 20). Only a stretch of a
    // chord of its own, and only as one of its windows read it: otherwise the bright piano's F4 A4
    // C5 read F major #11 with the B of the chord before, and the organ and the synth brass left
    // stray clips of one-window stretches.
    if (framesAccumulated > 0 && windowsOfTheStretch >= windowsOfAChord && currentChord != nullptr)
        if (const auto average = identifyAverageChord (accumulator, bassAccumulator); wasRead (average))
            currentChord = average;

    // A brief stretch of nothing but the last chord's notes is its release into the silence, its
    // notes fading at their own rates (a D major seventh's F# A C# once the D has faded).
    if (windowsOfTheStretch < windowsOfASettledChord && isMadeOf (currentChord, lastAddedChord, lastAddedChord))
        return false;

    return pushUnlessItRepeats();
}

bool EssentiaAnalyser::isSofterThanTheLastChord() const noexcept
{
    // From the window that pushed the last chord on, no frame reached the input's level.
    return inputLevel.getLastFrameAtTheLevel() <= framesAtTheLastPush - static_cast<long> (windowFrames);
}

bool EssentiaAnalyser::wasRead (const ChordPtr& chord) const
{
    return chord != nullptr
        && std::any_of (readings.begin(), readings.end(), [&] (const ChordPtr& reading) { return reading != nullptr && reading->hasSameRootAndType (*chord); });
}

bool EssentiaAnalyser::pushUnlessItRepeats()
{
    if (currentChord == nullptr || (lastAddedChord != nullptr && isChordSimilar (currentChord, lastAddedChord)))
        return false;

    pushChord (currentChord);
    return true;
}

void EssentiaAnalyser::pushChord (const ChordPtr& chord)
{
    // Recognised chords may be the catalogue's own: the queue gets a copy to re-voice.
    auto copy = std::make_shared<MusicTheory::Chord> (chord);
    copy->setOctave (2);
    copy->setInversionIdx (0);

    if (isRealTime)
        chordQueue.addToFIFO (&copy, 1);
    else
        addChordNonRealTime (copy);

    lastAddedChord = copy;
    framesAtTheLastPush = inputLevel.getNumFrames();
}

void EssentiaAnalyser::addChordNonRealTime (const std::shared_ptr<MusicTheory::Chord>& chord)
{
    // A long file waits for the message thread to make room rather than lose chords.
    while (chordQueue.getFreeSpace() == 0 && isReady)
        roomInQueue.wait();

    chordQueue.addToFIFO (&chord, 1);
}

void EssentiaAnalyser::clearHalfHPCPVector()
{
    if (hpcpVector.size() < windowFrames)
        return;

    const auto half = static_cast<std::ptrdiff_t> (hpcpVector.size() / 2);
    hpcpVector.erase (hpcpVector.begin(), hpcpVector.begin() + half);
    bassHpcpVector.erase (bassHpcpVector.begin(), bassHpcpVector.begin() + half);
}
} // namespace Tonvia
