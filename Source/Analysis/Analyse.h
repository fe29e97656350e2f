#pragma once

#include "Analysis/AnalyseResult.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
// Ranks the scales of the catalogue by how well they fit a set of notes or chords, best first.
// Each run publishes a new read-only list; holders of an earlier list keep it.
class Analyse
{
public:
    using Results = std::vector<AnalyseResult>;

    Analyse() = default;

    void setNotes (const std::vector<std::shared_ptr<Note>>& notes);
    // Also replaces the notes with those of the chords, in voicing order, each once.
    void setChords (const std::vector<std::shared_ptr<Chord>>& chords);
    void clear();

    // Every scale of the catalogue.
    void run();
    // Only the modes of the major, harmonic major, harmonic minor and melodic minor families.
    void quickRun();
    // As quickRun, keeping only the best result.
    void quickRunSingleResult();

    // Empty before the first run and after clear().
    std::shared_ptr<const Results> getResults() const;

    std::vector<std::shared_ptr<Note>> getNotes() const;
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
