/*
 * Moves chord notes along a pool of allowed pitches instead of by plain semitones. applyImpl
 * splits the list into chords, applySingleChord builds one pool per chord from the chord and the
 * project scale, and transpose and then spread edit the chord through step, which turns a count of
 * pool entries into a new pitch. The pool is built before either stage and shared by both, so
 * pitches set by the first can be found again by the second.
 */
#include "Sequencer/Transforms/Modifiers/Pitch.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Modifiers/Transposition.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
namespace
{
using Pool = std::vector<int>;

// Every pitch from 12 to 127 of the chord's pitch classes and the scale's,
// ascending.
Pool makePool (const std::vector<TransformedNote>& chord, const MusicTheory::Scale* scale)
{
    std::array<bool, 12> classes {};

    for (const auto& note : chord)
        classes[note.noteKey % 12] = true;

    if (scale != nullptr)
        for (const auto& note : scale->getNotes())
            if (note != nullptr && note->getPitch() >= 0)
                classes[static_cast<size_t> (note->getPitch() % 12)] = true;

    Pool pool;

    for (int pitch = 12; pitch <= 127; ++pitch)
        if (classes[static_cast<size_t> (pitch % 12)])
            pool.push_back (pitch);

    return pool;
}

enum class Move
{
    outsidePool,
    offTheEnd,
    made
};

// Moves the pitch `steps` pool entries; the lowest entry is never reached
// downwards. Indexes are 64-bit so that a huge stored step count cannot wrap
// back into the pool.
Move step (const Pool& pool, int& pitch, std::int64_t steps)
{
    const auto found = std::find (pool.begin(), pool.end(), pitch);

    if (found == pool.end())
        return Move::outsidePool;

    // With a C major triad and no scale, the pool runs 12, 16, 19, 24 and so on, so one step up
    // takes 60 to 64 and one step down takes it to 55.
    const auto target = static_cast<std::int64_t> (found - pool.begin()) + steps;
    const auto last = static_cast<std::int64_t> (pool.size()) - 1;

    if ((steps > 0 && target > last) || (steps < 0 && target < 1))
        return Move::offTheEnd;

    pitch = pool[static_cast<size_t> (target)];
    return Move::made;
}

void transpose (std::vector<TransformedNote>& chord, const Pool& pool, int steps)
{
    // Walks backwards so that an erase shifts only notes already handled. A pitch outside the pool
    // comes back unchanged and is written as it was.
    for (auto i = chord.size(); i-- > 0;)
    {
        int pitch = chord[i].noteKey;

        if (step (pool, pitch, steps) == Move::offTheEnd)
            chord.erase (chord.begin() + static_cast<std::ptrdiff_t> (i));
        else
            chord[i].noteKey = static_cast<unsigned char> (pitch);
    }
}

void spread (std::vector<TransformedNote>& chord, const Pool& pool, int range)
{
    std::vector<int> distinct;

    for (const auto& note : chord)
        distinct.push_back (note.noteKey);

    std::sort (distinct.begin(), distinct.end());
    distinct.erase (std::unique (distinct.begin(), distinct.end()), distinct.end());

    // Middle pair of the distinct pitches: 60, 64, 67 gives 64 twice, and 60, 64, 67, 71 gives 64
    // and 67. The chord must not be empty, or count - 1 would wrap.
    const auto count = distinct.size();
    const auto lower = distinct[(count - 1) / 2];
    const auto upper = distinct[count / 2];

    for (auto i = chord.size(); i-- > 0;)
    {
        const int pitch = chord[i].noteKey;

        // With an odd count the middle pitch stays put; with an even count both halves move.
        if (pitch == lower && lower == upper)
            continue;

        // Outwards for a positive range, towards the middle for a negative one.
        const auto below = pitch < upper;
        const auto magnitude = std::abs (static_cast<std::int64_t> (range));
        const auto steps = below == (range > 0) ? -magnitude : magnitude;
        auto moved = pitch;
        const auto move = step (pool, moved, steps);

        // The clamp keeps a narrowed note from crossing the middle: in the triad 60, 64, 67
        // without a scale, a range of -2 would take 60 to 67, but it stops at 64.
        if (move == Move::offTheEnd)
            chord.erase (chord.begin() + static_cast<std::ptrdiff_t> (i));
        else if (move == Move::made)
            chord[i].noteKey = static_cast<unsigned char> (below ? std::min (moved, lower) : std::max (moved, upper));
    }
}
} // namespace

Pitch::Pitch (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    static const auto transpose = makeTranspositionParameter ("Transpose", "transpose", 12.0f);
    static const auto range = makeTranspositionParameter ("Range", "range", 12.0f);
    registerSharedParameter (transpose);
    registerSharedParameter (range);
}

bool Pitch::applyImpl (std::vector<TransformedNote>& notes) const
{
    auto chords = getChords (notes);

    // Notes without a live chord cannot be grouped; they are left as they came.
    if (chords.empty())
        return true;

    notes.clear();

    for (auto& chord : chords)
    {
        applySingleChord (chord);
        notes.insert (notes.end(), chord.begin(), chord.end());
    }

    return true;
}

bool Pitch::applySingleChord (std::vector<TransformedNote>& chord) const
{
    const auto scaleId = getProject().getScaleId();
    // A scale counts only when both its root and its type are set; otherwise the pool holds just
    // the chord's own pitch classes.
    const auto hasScale = ! scaleId.getRootUuid().isNull() && ! scaleId.getTypeUuid().isNull();
    const auto scale = hasScale ? MusicTheory::ScalesData::get().getScaleFromScaleId (scaleId, false) : nullptr;
    const auto pool = makePool (chord, scale.get());

    if (const auto steps = properties.getOrDefault ("transpose", 0); steps != 0)
        transpose (chord, pool, steps);

    // A chord emptied by the transposition has no middle to spread around.
    if (const auto range = properties.getOrDefault ("range", 0); range != 0 && ! chord.empty())
        spread (chord, pool, range);

    return true;
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers
