/*
 * Replaces each chord of a note list by a generated pattern that repeats for as long as the chord
 * lasts. applyMotion checks and sorts the notes, then slice cuts them into runs sharing a chord,
 * has a Pattern turn each run into notes timed from 0, may apply the timing stages, and lays the
 * repetitions out on the timeline. The buffers sit in a Workspace that the pattern maker also
 * receives; its result holds the slices finished so far and must be left alone. A separate helper
 * groups expression events by position.
 */
#include "Sequencer/Transforms/MotionTransform.h"

#include "Sequencer/Transforms/TransformOrdering.h"

#include <algorithm>
#include <cmath>

namespace Tonvia::Sequencer
{
namespace
{
// The pattern maker of a motion transform: its own applyMotionTransform.
class OwnPattern : public MotionTransform::Pattern
{
public:
    explicit OwnPattern (const MotionTransform& owner) : motion (owner) {}

    bool makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace&) const override
    {
        return motion.applyMotionTransform (slice);
    }

private:
    const MotionTransform& motion;
};

// Stable, in place and without a buffer: the lists are chords and patterns, short and nearly
// sorted, and this runs on the audio thread.
void insertionSortNotes (std::vector<TransformedNote>& notes)
{
    for (size_t index = 1; index < notes.size(); ++index)
    {
        if (! Transform::compareNotes (notes[index], notes[index - 1]))
            continue;

        auto moving = std::move (notes[index]);
        auto hole = index;

        for (; hole > 0 && Transform::compareNotes (moving, notes[hole - 1]); --hole)
            notes[hole] = std::move (notes[hole - 1]);

        notes[hole] = std::move (moving);
    }
}

bool sameChord (const TransformedNote& a, const TransformedNote& b)
{
    // Compares ownership without locking, so it also works on expired pointers; two empty ones
    // count as the same chord.
    return ! a.chord.owner_before (b.chord) && ! b.chord.owner_before (a.chord);
}

double roundUpTo (double value, double grid)
{
    // 1000 on a grid of 960 becomes 1920; a grid of 0 or less leaves the value alone.
    return grid > 0.0 ? std::ceil (value / grid) * grid : value;
}
} // namespace

const juce::StringArray& getMotionNames()
{
    // Order matters: the functions below take the first five entries as articulations and the last
    // seven as expressions.
    static const juce::StringArray names { "Arpeggio", "Passages", "Strumming", "Chord Follow", "User", "Performances",
                                           "Phrases",  "Rhythms",  "Bass",      "Melody",       "Sequences", "StrummedSequences" };
    return names;
}

const juce::StringArray& getArticulationNames()
{
    static const juce::StringArray names { getMotionNames().begin(), 5 };
    return names;
}

const juce::StringArray& getExpressionNames()
{
    static const juce::StringArray names { getMotionNames().begin() + 5, 7 };
    return names;
}

juce::String getExpressionName (ExpressionType type)
{
    // A negative value turns into a huge one and fails the check; value 2 reads entry 7, Rhythms.
    const auto index = static_cast<unsigned int> (type);
    return index < 7 ? getMotionNames()[static_cast<int> (index) + 5] : juce::String();
}

MotionTransform::MotionTransform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Timing (uid, owner, manager, serialise)
{
}

bool MotionTransform::shouldReplace (const Transform& other) const
{
    return getMotionTypes().contains (other.getType());
}

MotionTransform::Settings MotionTransform::readMotionSettings() const
{
    return { readTimingSettings(),        getQuantization(),          getAnticipationTime(),
             properties.getOrDefault ("global", false), shouldPlayChordBelowMotion(), letNotesRing(), restartsOnEachChord() };
}

bool MotionTransform::applyImpl (std::vector<TransformedNote>& notes) const
{
    Workspace workspace;
    return applyMotion (readMotionSettings(), notes, workspace, OwnPattern (*this), this);
}

// Goes straight to slice, without the checks and the sort of applyMotion: the list must be
// non-empty and sorted already.
bool MotionTransform::sliceAndApply (std::vector<TransformedNote>& notes) const
{
    Workspace workspace;
    return slice (readMotionSettings(), notes, workspace, OwnPattern (*this), this);
}

bool MotionTransform::applyMotion (const Settings& settings,
                                   std::vector<TransformedNote>& notes,
                                   Workspace& workspace,
                                   const Pattern& pattern,
                                   const MotionTransform* stages)
{
    if (notes.empty() || ! validateNoteSelection (notes))
        return false;

    insertionSortNotes (notes);

    // A negative first length sends the whole list to the pattern maker once, with no slicing,
    // timing or repetition.
    if (notes.front().timeLength < 0.0)
        return pattern.makePattern (notes, workspace);

    return slice (settings, notes, workspace, pattern, stages);
}

bool MotionTransform::slice (const Settings& settings,
                             std::vector<TransformedNote>& notes,
                             Workspace& workspace,
                             const Pattern& pattern,
                             const MotionTransform* stages)
{
    const auto chordClip = notes.front().isChord;
    const auto firstStart = notes.front().timeStart;
    const auto quantization = settings.quantization;
    const auto quantized = quantization != -1.0;
    auto clipEnd = notes.front().timeStart + notes.front().timeLength;

    for (const auto& note : notes)
        clipEnd = std::max (clipEnd, note.timeStart + note.timeLength);

    if (quantized)
        clipEnd = roundUpTo (clipEnd, quantization);

    auto& result = workspace.result;
    auto& patternNotes = workspace.slice;
    auto& output = workspace.pattern;
    result.clear();

    for (size_t first = 0; first < notes.size();)
    {
        auto end = first + 1;

        while (end < notes.size() && sameChord (notes[end], notes[first]))
            ++end;

        const auto isLast = end == notes.size();
        const auto sliceStart = notes[first].timeStart;
        const auto sliceLength = notes[first].timeLength;
        const auto sliceEnd = sliceStart + sliceLength;

        patternNotes.assign (notes.begin() + static_cast<std::ptrdiff_t> (first), notes.begin() + static_cast<std::ptrdiff_t> (end));
        // Advanced before the early continue below, which would otherwise visit this slice again.
        first = end;

        if (settings.playChordBelow)
            workspace.chord.assign (patternNotes.begin(), patternNotes.end());

        pattern.makePattern (patternNotes, workspace);

        // Nothing has been written to notes yet, so they leave as they came.
        if (patternNotes.empty())
            return false;

        auto patternLength = 0.0;

        for (auto& note : patternNotes)
        {
            const auto startsInside = note.timeStart < sliceEnd;

            if (! chordClip && ! startsInside)
                continue;

            patternLength = std::max (patternLength, note.timeStart + note.timeLength);
            note.sliceFlag = startsInside ? 1 : 0;
        }

        if (quantized)
            patternLength = roundUpTo (patternLength, quantization);

        // Runs after patternLength is measured, so added, rotated or stretched notes do not change
        // how often the pattern repeats.
        if (! settings.global && stages != nullptr)
            stages->applyTiming (settings.timing, patternNotes);

        const auto anticipation = settings.anticipation;
        const auto playedLength = sliceLength + anticipation;

        // A pattern length of 0 would keep the loop below from advancing; the negated tests also
        // catch NaN.
        if (! (patternLength > 0.0) || ! (playedLength > 0.0))
            continue;

        // An anticipation of -60 would end each slice 60 ticks early to make room for the next
        // chord's early notes; the last slice has no successor and keeps its full end.
        const auto limitEnd = sliceEnd + (isLast ? 0.0 : anticipation);
        const auto cap = settings.letNotesRing ? clipEnd : sliceEnd;
        // Lets the pattern run on across chord changes: a slice 4800 ticks after the first note,
        // with a pattern of 3840, enters it at 960.
        auto offset = settings.restartOnEachChord ? 0.0 : std::fmod (sliceStart - firstStart, patternLength);
        auto repetition = 0.0;
        output.clear();

        do
        {
            // With an anticipation of -60 and an offset of 960, notes from 900 on are taken, and
            // the earliest can start 60 ticks before the slice.
            const auto threshold = std::max (anticipation + offset, 0.0);

            for (const auto& note : patternNotes)
            {
                if (note.timeStart < threshold)
                    continue;

                const auto start = note.timeStart - offset + sliceStart + repetition;

                if (! chordClip && start >= limitEnd)
                    continue;

                // Chord clips keep the full length; other notes are cut at the chord's end, or at
                // the clip's end when they may ring.
                const auto length = chordClip ? note.timeLength : std::min (cap, start + note.timeLength) - start;

                if (! (length > 0.0))
                    continue;

                auto& placed = output.emplace_back (note);
                // Kept relative to the slice, because playChordBelowMotion places its held notes
                // at 0; the slice start is added back afterwards.
                placed.timeStart = start - sliceStart;
                placed.timeLength = length;

                if (repetition > 0.0)
                    placed.repeatFlag = 1;
            }

            // The first pass covers only what was left after the offset, 2880 of 3840 for an
            // offset of 960; later passes start from the beginning.
            repetition += patternLength - offset;
            offset = 0.0;
        } while (playedLength > repetition);

        if (settings.playChordBelow && stages != nullptr)
            stages->playChordBelowMotion (output, workspace.chord);

        for (auto& note : output)
        {
            note.timeStart += sliceStart;
            result.push_back (note);
        }
    }

    // Copying instead of moving leaves the workspace its buffer for the next call.
    notes.assign (result.begin(), result.end());
    return true;
}

bool MotionTransform::validateNoteSelection (const std::vector<TransformedNote>& notes)
{
    if (notes.empty())
        return true;

    // A dead chord reference or a mix of chord and non-chord notes rejects the whole list.
    const auto chordFlag = notes.front().isChord;
    return std::all_of (notes.begin(), notes.end(), [chordFlag] (const auto& note) { return ! note.chord.expired() && note.isChord == chordFlag; });
}

bool MotionTransform::playChordBelowMotion (std::vector<TransformedNote>& patternNotes, const std::vector<TransformedNote>& chordNotes) const
{
    removeDuplicates (patternNotes);

    for (const auto& chordNote : chordNotes)
    {
        auto until = chordNote.timeLength;
        const auto played = std::find_if (patternNotes.begin(), patternNotes.end(), [&] (const auto& note) { return note.noteKey == chordNote.noteKey; });

        // A chord note is held until the motion plays the same key: with a first hit at 480 it
        // sounds from 0 to 480, and with a hit at 0 it is left out.
        if (played != patternNotes.end())
            until = played->timeStart;

        if (until > 0.0)
        {
            auto& held = patternNotes.emplace_back (chordNote);
            held.timeStart = 0.0;
            held.timeLength = until;
        }
    }

    sortNotes (patternNotes, false);
    adjustNoteLength (patternNotes, false);
    return true;
}

std::vector<std::vector<Data::ExpressionEvent>> MotionTransform::groupSimultaneousEvents (const std::vector<Data::ExpressionEvent>& events)
{
    std::vector<std::vector<Data::ExpressionEvent>> groups;
    // Only neighbours are compared, so the events must be sorted by position for equal positions
    // to meet: 0, 0, 240 gives groups of two and one.
    const auto startsGroup = [&events] (size_t index) { return index == 0 || events[index].position != events[index - 1].position; };
    size_t count = 0;

    for (size_t index = 0; index < events.size(); ++index)
        count += startsGroup (index) ? 1u : 0u;

    // Each run is copied whole: one allocation per group, as phrases hold dozens of them.
    groups.reserve (count);

    for (size_t first = 0; first < events.size();)
    {
        auto end = first + 1;

        while (end < events.size() && ! startsGroup (end))
            ++end;

        groups.emplace_back (events.begin() + static_cast<std::ptrdiff_t> (first), events.begin() + static_cast<std::ptrdiff_t> (end));
        first = end;
    }

    const auto byNoteNumber = [] (const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; };

    // The library's phrases come sorted; a stable sort would allocate its buffer for each group.
    for (auto& group : groups)
        if (! std::is_sorted (group.begin(), group.end(), byNoteNumber))
            std::stable_sort (group.begin(), group.end(), byNoteNumber);

    return groups;
}
} // namespace Tonvia::Sequencer
