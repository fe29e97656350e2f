/*
 * Inverts chords by working on bare pitches and then carrying the result back to the notes.
 * applyImpl splits the notes into chord groups, and applyInversion repeats invertMidiNotes on a
 * group's distinct pitches and maps old to new by rank. findClosestInversion walks with the same
 * step to find how many inversions bring one chord's top near another's. The step leaves its list
 * unsorted, so both callers sort again before they compare or read the top note.
 */
#include "Sequencer/Transforms/Modifiers/Inversion.h"

#include "Sequencer/Chord.h"
#include "Sequencer/Transforms/Modifiers/Transposition.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
Inversion::Inversion (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    // The description is built once and shared by the instances; each one's value is read from its
    // own properties.
    static const auto inversion = makeTranspositionParameter ("Inversion", "inversion", 10.0f);
    registerSharedParameter (inversion);
}

bool Inversion::isAppliedImpl() const
{
    return properties.getOrDefault ("inversion", 0) != 0;
}

bool Inversion::applyImpl (std::vector<TransformedNote>& notes) const
{
    auto chords = getChords (notes);

    // Notes that form no group give false and stay untouched, because the list is cleared only
    // after this check.
    if (chords.empty())
        return notes.empty();

    const auto inversion = properties.getOrDefault ("inversion", 0);
    auto inverted = true;
    notes.clear();

    for (auto& chord : chords)
    {
        // The call stands left of && so that a later chord is still inverted after an earlier one
        // has failed.
        inverted = applyInversion (chord, inversion) && inverted;
        notes.insert (notes.end(), chord.begin(), chord.end());
    }

    return inverted;
}

bool Inversion::applyInversion (std::vector<TransformedNote>& notes, int32_t inversion) const
{
    if (inversion == 0 || notes.size() < 2)
        return true;

    const auto up = inversion > 0;
    auto pitches = Chord::getMidiNotes (notes);
    sortMidiNotes (pitches, ! up);
    pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
    // Kept in the same direction as the final sort, so equal ranks belong together. For 60, 64, 67
    // one step up gives 64, 67, 72, and the note on 60 goes to 64, 64 to 67 and 67 to 72.
    const auto before = pitches;

    // Each step moves a note by an octave or drops it, so an empty list ends any count early.
    for (auto steps = std::abs (static_cast<int64_t> (inversion)); steps > 0 && ! pitches.empty(); --steps)
        invertMidiNotes (pitches, up);

    sortMidiNotes (pitches, ! up);

    std::array<int, 256> mapped;
    mapped.fill (-1);

    // When pitches were dropped, the last ranks stay at -1: 120, 124, 127 one step up leaves 124,
    // 127, so the note on 127 has no target.
    for (size_t rank = 0; rank < std::min (before.size(), pitches.size()); ++rank)
        mapped[before[rank]] = pitches[rank];

    // Erasing comes first; a -1 written as a key would turn into 255.
    std::erase_if (notes, [&mapped] (const TransformedNote& note) { return mapped[note.noteKey] < 0; });

    for (auto& note : notes)
        note.noteKey = static_cast<unsigned char> (mapped[note.noteKey]);

    return true;
}

void Inversion::invertMidiNotes (std::vector<uint8_t>& notes, bool up)
{
    if (notes.empty())
        return;

    sortMidiNotes (notes, ! up);
    const int moved = notes.front();
    notes.erase (notes.begin());

    // With no note left the moved one is its own neighbour, so it goes one octave.
    const int neighbour = notes.empty() ? moved : notes.front();
    const auto step = up ? 12 : -12;

    for (auto candidate = moved + step; candidate >= 12 && candidate <= 127; candidate += step)
    {
        const auto beyond = up ? candidate > neighbour : candidate < neighbour;

        // Going up, 48, 64, 79 skips 60, which is still under 64, and puts the note on 72. In 60,
        // 64, 72 the 72 is taken, so it lands on 84. If the loop runs out, the note is already
        // erased and stays dropped.
        if (beyond && std::find (notes.begin(), notes.end(), static_cast<uint8_t> (candidate)) == notes.end())
        {
            notes.push_back (static_cast<uint8_t> (candidate));
            return;
        }
    }
}

void Inversion::sortMidiNotes (std::vector<uint8_t>& notes, bool descending)
{
    if (descending)
        std::stable_sort (notes.begin(), notes.end(), std::greater<>());
    else
        std::stable_sort (notes.begin(), notes.end());
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers

namespace Tonvia::Sequencer
{
std::pair<int32_t, std::vector<uint8_t>> findClosestInversion (const std::vector<TransformedNote>& reference,
                                                               const std::vector<TransformedNote>& target)
{
    using Transforms::Modifiers::Inversion;

    if (reference.size() < 2 || target.size() < 2)
        return { 0, {} };

    auto referencePitches = Chord::getMidiNotes (reference);
    auto best = Chord::getMidiNotes (target);
    Inversion::sortMidiNotes (referencePitches, false);
    Inversion::sortMidiNotes (best, false);

    const int referenceTop = referencePitches.back();
    // The direction is fixed for the whole walk. Equal tops choose down, where a step that lowers
    // the top ends the walk at 0.
    const auto up = referenceTop > best.back();
    const auto distance = [referenceTop] (const std::vector<uint8_t>& notes) { return std::abs (notes.back() - referenceTop); };

    auto current = best;
    int32_t steps = 0;

    // Equal distances are walked and counted; best keeps the first inversion that reached it.
    for (;;)
    {
        auto candidate = current;
        Inversion::invertMidiNotes (candidate, up);
        Inversion::sortMidiNotes (candidate, false);

        // A shorter list means the step dropped a note at the edge of the range, which also ends
        // the walk. With reference top 72 and target 60, 64, 67, the first step reaches 72 at
        // distance 0, the second gives 76 and stops, so the result is 1 with 64, 67, 72.
        if (candidate.size() != target.size() || distance (candidate) > distance (best))
            break;

        if (distance (candidate) < distance (best))
            best = candidate;

        current = std::move (candidate);
        steps += up ? 1 : -1;
    }

    return { steps, best };
}
} // namespace Tonvia::Sequencer
