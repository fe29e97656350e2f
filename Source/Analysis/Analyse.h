#pragma once

#include "Analysis/AnalyseResult.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
/** Ranks the scales of the catalogue by how well they fit a set of notes or chords, best first.

    Each run publishes a new read-only list; holders of an earlier list keep it. Inputs and results are
    guarded by a lock, so a run may happen on another thread than the one that sets the inputs.
*/
class Analyse
{
public:
    /** One result per fitting scale, best first. */
    using Results = std::vector<AnalyseResult>;

    /** An analysis without inputs or results. */
    Analyse() = default;

    /** Replaces the notes to analyse; the chords are kept. */
    void setNotes (const std::vector<std::shared_ptr<Note>>& notes);
    /** Replaces the chords; also replaces the notes with those of the chords, in voicing order, each once. */
    void setChords (const std::vector<std::shared_ptr<Chord>>& chords);
    /** Drops the notes, the chords and the results. */
    void clear();

    /** Ranks every scale of the catalogue that holds at least one of the notes. */
    void run();
    /** As run, over only the modes of the major, harmonic major, harmonic minor and melodic minor families. */
    void quickRun();
    /** As quickRun, keeping only the best result. */
    void quickRunSingleResult();

    /** The list of the last run; empty before the first run and after clear(). */
    std::shared_ptr<const Results> getResults() const;

    /** A copy of the notes to analyse. */
    std::vector<std::shared_ptr<Note>> getNotes() const;
    /** A copy of the chords to analyse. */
    std::vector<std::shared_ptr<Chord>> getChords() const;

private:
    std::shared_ptr<const AnalyseResult::RecordedData> recordInputs() const;
    void runOver (bool commonFamiliesOnly);
    void publish (Results results);

    std::vector<std::shared_ptr<Note>> inputNotes;
    std::vector<std::shared_ptr<Chord>> inputChords;
    std::shared_ptr<const Results> results;
    mutable juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Analyse)
};
} // namespace Tonvia::MusicTheory
