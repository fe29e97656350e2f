#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class Note;
class Scale;

// How well one candidate scale fits the notes and chords of one analysis run.
class AnalyseResult
{
public:
    // The inputs of a run, shared by all of its results.
    struct RecordedData
    {
        RecordedData (std::vector<std::shared_ptr<Note>> notes, std::vector<std::shared_ptr<Chord>> chords);

        const std::vector<std::shared_ptr<Note>> notes;
        const std::vector<std::shared_ptr<Chord>> chords;
        // Each chord's pitch classes as bits (0 for a chord without notes), so that a scale tests a chord in one step.
        const std::vector<std::uint16_t> chordPitchClasses;
    };

    AnalyseResult (std::shared_ptr<Scale> scale, std::vector<std::shared_ptr<Note>> matchedNotes,
                   std::shared_ptr<const RecordedData> recordedData);

    AnalyseResult (const AnalyseResult&) = default;
    AnalyseResult& operator= (const AnalyseResult&) = default;
    AnalyseResult (AnalyseResult&& other) noexcept;
    AnalyseResult& operator= (AnalyseResult&& other) noexcept;

    // True when this result ranks before the other.
    bool operator< (const AnalyseResult& other) const;

    const std::shared_ptr<Scale>& getScale() const noexcept { return scale; }
    const std::vector<std::shared_ptr<Note>>& getNotes() const noexcept { return notes; }
    const std::vector<std::shared_ptr<Chord>>& getChords() const noexcept { return chords; }
    const std::shared_ptr<const RecordedData>& getRecordedData() const noexcept { return recordedData; }
    int getTonicNoteCount() const noexcept { return tonicNoteCount; }
    int getFifthNoteCount() const noexcept { return fifthNoteCount; }
    int getTonicChordCount() const noexcept { return tonicChordCount; }
    int getFifthChordCount() const noexcept { return fifthChordCount; }
    bool isFirstChordOnTonic() const noexcept { return firstChordOnTonic; }

private:
    bool ranksBeforeForSingleNote (const AnalyseResult& other) const;
    bool ranksBeforeByCounts (const AnalyseResult& other) const;

    std::shared_ptr<Scale> scale;
    std::vector<std::shared_ptr<Note>> notes;
    std::vector<std::shared_ptr<Chord>> chords;
    std::shared_ptr<const RecordedData> recordedData;
    int tonicNoteCount = 0;
    int fifthNoteCount = 0;
    int tonicChordCount = 0;
    int fifthChordCount = 0;
    bool firstChordOnTonic = false;
};
} // namespace Tonvia::MusicTheory
