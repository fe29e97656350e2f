/*
 * Measures how well one scale fits a recorded set of notes and chords, and orders such results so
 * that the better fit compares as less. The recorded chords are reduced once to pitch-class masks,
 * which the results built on the same record share. Building a result keeps the chords whose mask
 * lies inside the scale's and counts hits on the scale's first and fifth notes. The comparison
 * reads those counts, or takes a separate path when just one note was recorded.
 */
#include "Analysis/AnalyseResult.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"

#include <utility>

namespace Tonvia::MusicTheory
{
namespace
{
constexpr size_t fifthPosition = 4;

// Sets bit p for pitch p: pitches 0, 4 and 7 give 1 + 16 + 128 = 145. A mask of 0 stands for a
// null chord, one without notes or one with an unusable note, and such a chord counts for no
// scale.
std::uint16_t pitchClassesOf (const Chord* chord)
{
    std::uint16_t mask = 0;

    if (chord == nullptr)
        return mask;

    for (const auto& note : chord->getNotes())
    {
        // A note outside the twelve pitch classes lies in no scale, and neither does its chord.
        if (note == nullptr || note->getPitch() < 0 || note->getPitch() > 11)
            return 0;

        mask = static_cast<std::uint16_t> (mask | (1u << note->getPitch()));
    }

    return mask;
}

// Null chords get a mask too, so that an index means the same chord in both lists.
std::vector<std::uint16_t> pitchClassesOf (const std::vector<std::shared_ptr<Chord>>& chords)
{
    std::vector<std::uint16_t> result;
    result.reserve (chords.size());

    for (const auto& chord : chords)
        result.push_back (pitchClassesOf (chord.get()));

    return result;
}

// Compares one key; 0 when equal, so the next key decides.
int compareDescending (int a, int b)
{
    return a == b ? 0 : (a > b ? -1 : 1);
}
} // namespace

// Members are initialised in declaration order, so `chords` has to be declared before
// `chordPitchClasses`, which is computed from it.
AnalyseResult::RecordedData::RecordedData (std::vector<std::shared_ptr<Note>> notesToRecord,
                                           std::vector<std::shared_ptr<Chord>> chordsToRecord)
    : notes (std::move (notesToRecord)), chords (std::move (chordsToRecord)), chordPitchClasses (pitchClassesOf (chords))
{
}

// Needs a scale with at least one note and a non-null record. Roots and notes are matched by
// shared pointer, not by pitch.
AnalyseResult::AnalyseResult (std::shared_ptr<Scale> scaleToUse, std::vector<std::shared_ptr<Note>> matchedNotes,
                              std::shared_ptr<const RecordedData> recorded)
    : scale (std::move (scaleToUse)), notes (std::move (matchedNotes)), recordedData (std::move (recorded))
{
    const auto& scaleNotes = scale->getNotes();
    const auto tonic = scaleNotes.front();
    const auto fifth = scaleNotes.size() > fifthPosition ? scaleNotes[fifthPosition] : nullptr;

    chords.reserve (recordedData->chords.size());
    const auto scaleMask = scale->getPitchClassMask();

    for (size_t i = 0; i < recordedData->chords.size(); ++i)
    {
        // With a scale mask of 2741 (pitches 0, 2, 4, 5, 7, 9, 11), chord 145 leaves no bit
        // outside and is kept; pitches 2, 6 and 9 (580) leave bit 6 and are skipped.
        const auto chordMask = recordedData->chordPitchClasses[i];

        // The chord's notes are not empty and all lie in the scale.
        if (chordMask == 0 || (chordMask & ~scaleMask) != 0)
            continue;

        const auto& chord = recordedData->chords[i];
        const auto chordRoot = chord->getRoot();

        if (chordRoot == tonic)
        {
            ++tonicChordCount;
            // The index is that in the recorded list, so when the first recorded chord lies
            // outside the scale, a later tonic chord does not set this.
            firstChordOnTonic = firstChordOnTonic || i == 0;
        }

        if (fifth != nullptr && chordRoot == fifth)
            ++fifthChordCount;

        chords.push_back (chord);
    }

    // Runs over the recorded notes rather than the matched ones; a note recorded twice counts
    // twice.
    for (const auto& note : recordedData->notes)
    {
        tonicNoteCount += note == tonic ? 1 : 0;
        fifthNoteCount += (fifth != nullptr && note == fifth) ? 1 : 0;
    }
}

// The source is left without a scale and with zero counts, so it must be assigned anew before it
// is compared.
AnalyseResult::AnalyseResult (AnalyseResult&& other) noexcept
    : scale (std::move (other.scale)),
      notes (std::move (other.notes)),
      chords (std::move (other.chords)),
      recordedData (std::move (other.recordedData)),
      tonicNoteCount (std::exchange (other.tonicNoteCount, 0)),
      fifthNoteCount (std::exchange (other.fifthNoteCount, 0)),
      tonicChordCount (std::exchange (other.tonicChordCount, 0)),
      fifthChordCount (std::exchange (other.fifthChordCount, 0)),
      firstChordOnTonic (std::exchange (other.firstChordOnTonic, false))
{
}

AnalyseResult& AnalyseResult::operator= (AnalyseResult&& other) noexcept
{
    scale = std::move (other.scale);
    notes = std::move (other.notes);
    chords = std::move (other.chords);
    recordedData = std::move (other.recordedData);
    tonicNoteCount = std::exchange (other.tonicNoteCount, 0);
    fifthNoteCount = std::exchange (other.fifthNoteCount, 0);
    tonicChordCount = std::exchange (other.tonicChordCount, 0);
    fifthChordCount = std::exchange (other.fifthChordCount, 0);
    firstChordOnTonic = std::exchange (other.firstChordOnTonic, false);
    return *this;
}

// The left side's record alone picks the rule, so a consistent order needs results that share one
// record.
bool AnalyseResult::operator< (const AnalyseResult& other) const
{
    if (recordedData != nullptr && recordedData->notes.size() == 1)
        return ranksBeforeForSingleNote (other);

    return ranksBeforeByCounts (other);
}

bool AnalyseResult::ranksBeforeForSingleNote (const AnalyseResult& other) const
{
    const auto& onlyNote = recordedData->notes.front();
    const auto onNote = scale->getNote() == onlyNote;
    const auto otherOnNote = other.scale->getNote() == onlyNote;

    if (onNote != otherOnNote)
        return onNote;

    if (const auto byPriority = compareDescending (scale->getType()->priority, other.scale->getType()->priority))
        return byPriority < 0;

    return scale->getNote()->getName() < other.scale->getNote()->getName();
}

bool AnalyseResult::ranksBeforeByCounts (const AnalyseResult& other) const
{
    // The first unequal pair decides: 5 notes and 1 chord rank before 4 notes and 3 chords.
    // `Analyse::quickRunSingleResult` skips scales on the first two keys, so these must stay in
    // front and in this order.
    const int keys[][2] {
        { static_cast<int> (notes.size()), static_cast<int> (other.notes.size()) },
        { static_cast<int> (chords.size()), static_cast<int> (other.chords.size()) },
        { firstChordOnTonic ? 1 : 0, other.firstChordOnTonic ? 1 : 0 },
        { tonicChordCount, other.tonicChordCount },
        { scale->getType()->priority, other.scale->getType()->priority },
        { tonicNoteCount, other.tonicNoteCount },
        { fifthChordCount, other.fifthChordCount },
        { fifthNoteCount, other.fifthNoteCount },
    };

    for (const auto& [mine, theirs] : keys)
        if (const auto order = compareDescending (mine, theirs))
            return order < 0;

    return scale->getNote()->getName() < other.scale->getNote()->getName();
}
} // namespace Tonvia::MusicTheory
