/*
 * Reshapes the rhythm of a note list in three stages that applyTiming runs in order: density,
 * rotation and length. The density stage groups the notes by 3840-tick bar and fills or thins each
 * bar in a coarse-to-fine order, so a small count lands on widely spaced places. Added notes are
 * copies picked by a generator seeded from the bar itself, which makes the result repeatable. The
 * rotation then shifts the starts inside a loop measured from the last note in the list, so it
 * needs the notes in time order and their lengths not yet scaled.
 */
#include "Sequencer/Transforms/Modifiers/Timing.h"

#include "Sequencer/Transforms/RNG.h"
#include "Sequencer/Transforms/TransformParameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
namespace
{
constexpr double barTicks = 3840.0;
constexpr double densityStepTicks = 60.0;
constexpr double wrapMargin = 240.0;
constexpr double shortestClippedLength = 120.0;

// The positions 0 to size - 1 (a power of two) from coarse to fine, 0 last: the odd multiples
// of size / 2, then of size / 4, and so on.
std::vector<int> getSpreadOrder (int size)
{
    std::vector<int> order;
    order.reserve (static_cast<size_t> (size));

    // For a size of 8 this gives 4, then 2 and 6, then 1, 3, 5 and 7. Size 1 skips the loop and
    // leaves just the 0.
    for (auto step = size / 2; step >= 1; step /= 2)
        for (auto position = step; position < size; position += 2 * step)
            order.push_back (position);

    order.push_back (0);
    return order;
}

// A signed draw reduced modulo the count, the sign-extended value taken as unsigned.
size_t reduceIndex (int32_t value, size_t count)
{
    // A draw of -1 with a count of 7 gives 1; widened without its sign it would give 3. The count
    // must not be 0.
    return static_cast<size_t> (static_cast<uint64_t> (static_cast<int64_t> (value)) % count);
}

int32_t truncateToInt32 (double value)
{
    // Casting a double beyond the 64-bit range is undefined, so larger values, and NaN, which
    // fails the comparison, become 0. The rest keep their low 32 bits: 4294971136 gives 3840.
    constexpr auto limit = 9.0e18;
    return std::abs (value) < limit ? static_cast<int32_t> (static_cast<uint32_t> (static_cast<int64_t> (value))) : 0;
}

// Removes the entries whose mark is set, keeping the order of the others.
template <class T>
void eraseMarked (std::vector<T>& entries, const std::vector<bool>& marks)
{
    size_t kept = 0;

    for (size_t index = 0; index < entries.size(); ++index)
        if (! marks[index])
            entries[kept++] = std::move (entries[index]);

    entries.resize (kept);
}

// Collects the pitches at the closest start at or after the position and at the closest one before
// it, whole chords included. The bar must be sorted by start, as the search stops at the first
// match.
std::vector<unsigned char> getNeighbourPitches (const std::vector<TransformedNote>& bar, double position)
{
    std::vector<unsigned char> pitches;
    const auto next = std::find_if (bar.begin(), bar.end(), [position] (const auto& note) { return note.timeStart >= position; });

    const auto addPitchesAt = [&] (double start)
    {
        for (const auto& note : bar)
            if (note.timeStart == start)
                pitches.push_back (note.noteKey);
    };

    if (next != bar.end())
        addPitchesAt (next->timeStart);

    if (next != bar.begin())
        addPitchesAt (std::prev (next)->timeStart);

    return pitches;
}
} // namespace

const juce::StringArray& getResolutionDescriptions()
{
    static const juce::StringArray descriptions { "1 bar", "1/2 bars", "1/4 bars", "1/8 bars", "1/16 bars" };
    return descriptions;
}

template <size_t Size>
const std::array<int, Size>& getNoteIndexTable()
{
    static const auto table = []
    {
        const auto order = getSpreadOrder (static_cast<int> (Size));
        std::array<int, Size> entries {};
        std::copy (order.begin(), order.end(), entries.begin());
        return entries;
    }();

    return table;
}

template const std::array<int, 64>& getNoteIndexTable<64>();

Timing::Timing (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    const auto settings = readTimingSettings();
    registerParameter (makeIntParameter ("Density", "timingDensity", -16, 16, settings.density));

    auto length = makeFloatParameter ("Length", "timingLength", { 0.05f, 2.0f, 0.05f }, settings.length);
    length.stringFromValue = [] (float value, int, const ParameterManager::ParamData&) { return juce::String (value * 100.0f); };
    length.valueFromString = [] (const juce::String& text) { return text.getFloatValue() / 100.0f; };
    registerParameter (length);

    registerParameter (makeChoiceParameter<Resolution> ("Rotate resolution", "timingRotateResolution", getResolutionDescriptions(), settings.resolution));
    registerParameter (makeIntParameter ("Rotate increment", "timingRotateIncrement", 0, 32, settings.increment));
}

Timing::Settings Timing::readTimingSettings() const
{
    return { properties.getOrDefault ("timingDensity", 0),
             getIntInRange (properties, "timingRotateResolution", OneBar, SixteenthBar, HalfBar),
             properties.getOrDefault ("timingRotateIncrement", 0),
             getFiniteFloat (properties, "timingLength", 1.0f) };
}

bool Timing::applyImpl (std::vector<TransformedNote>& notes) const
{
    return applyTiming (readTimingSettings(), notes);
}

bool Timing::applyTiming (const Settings& settings, std::vector<TransformedNote>& notes) const
{
    if (notes.empty())
        return false;

    // A refused density does not stop the other stages. Lengths are scaled last because the
    // rotation measures its loop from them.
    const auto ok = settings.density == 0 || applyDensity (notes, settings.density);
    rotate (notes, settings.resolution, settings.increment);

    for (auto& note : notes)
        note.timeLength *= settings.length;

    return ok;
}

bool Timing::applyDensity (std::vector<TransformedNote>& notes, int density) const
{
    constexpr int densityLimit = 64;

    if (density > densityLimit)
        return false;

    // Only bars that hold notes are visited, so one far note costs one bar, not every bar
    // before it. Notes before tick 0 (and starts that are not numbers) belong to no bar.
    std::vector<std::pair<double, const TransformedNote*>> placed;

    for (const auto& note : notes)
        if (note.timeStart >= 0.0 && std::isfinite (note.timeStart))
            placed.emplace_back (std::floor (note.timeStart / barTicks), &note);

    // A start of 4000 goes to bar 1. The stable sort keeps the list's order within a bar.
    std::stable_sort (placed.begin(), placed.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<TransformedNote> result;
    std::vector<TransformedNote> bar;

    for (auto first = placed.begin(); first != placed.end();)
    {
        const auto barIndex = first->first;
        const auto end = std::find_if (first, placed.end(), [barIndex] (const auto& entry) { return entry.first != barIndex; });

        bar.clear();

        for (auto entry = first; entry != end; ++entry)
            bar.push_back (*entry->second);

        if (density > 0)
            densityAddNotesForBar (notes, bar, barIndex * barTicks, density);
        else
            densityRemoveNotes (bar, density == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -density);

        result.insert (result.end(), bar.begin(), bar.end());
        first = end;
    }

    // Replaced only after the last bar: placed points into the old list, and each fill draws its
    // copies from it, so notes added to one bar are no source for the next.
    notes = std::move (result);
    sortNotes (notes, false);
    adjustNoteLength (notes, false);
    return true;
}

void Timing::densityAddNotesForBar (const std::vector<TransformedNote>& source, std::vector<TransformedNote>& bar, double barStart, int count)
{
    if (bar.empty() || source.empty())
        return;

    double total = 0.0;
    auto lowest = bar.front().noteVelocity;
    auto highest = lowest;

    for (const auto& note : bar)
    {
        // The running sum is cut to whole ticks after each note: lengths 100.7 and 50.6 give 100,
        // then 150, and an average of 75.
        total = std::trunc (total + note.timeLength);
        lowest = std::min (lowest, note.noteVelocity);
        highest = std::max (highest, note.noteVelocity);
    }

    const auto averageLength = total / static_cast<double> (bar.size());
    const auto& table = getNoteIndexTable<64>();
    const auto sourceSize = source.size();
    const auto attempts = std::max<size_t> (sourceSize, 1);

    for (size_t i = 0, added = 0; i < table.size() && added < static_cast<size_t> (std::max (count, 0)); ++i)
    {
        // The first entry, 32, puts a note 1860 ticks into the bar and the second, 16, at 900.
        // Taken positions are skipped without counting towards the total.
        const auto position = barStart + (table[i] - 1) * densityStepTicks;

        if (std::any_of (bar.begin(), bar.end(), [position] (const auto& note) { return note.timeStart == position; }))
            continue;

        const auto neighbours = getNeighbourPitches (bar, position);
        uint32_t pitchSum = 0;

        for (const auto& note : bar)
            pitchSum += note.noteKey;

        // Both the pitch sum and the entry index feed the seed, so later steps are seeded
        // differently. Unsigned arithmetic lets it wrap: pitches 60 and 64 in the bar at 3840 give
        // 3964 for the first entry.
        const auto seed = static_cast<int32_t> (pitchSum + static_cast<uint32_t> (truncateToInt32 (barStart)) + static_cast<uint32_t> (i));
        RNG generator (static_cast<uint64_t> (static_cast<int64_t> (seed)));

        // Fallback for when each candidate tried clashes with a neighbour. The order of draws
        // matters: moving or adding one changes the notes that come out.
        auto index = reduceIndex (RNG::lowWord (generator.step()), sourceSize);

        for (size_t attempt = 0; attempt < attempts; ++attempt)
        {
            const auto draw = static_cast<uint32_t> (RNG::lowWord (generator.step()));
            const auto candidate = reduceIndex (static_cast<int32_t> (static_cast<uint32_t> (attempt) + draw), sourceSize);

            if (std::find (neighbours.begin(), neighbours.end(), source[candidate].noteKey) == neighbours.end())
            {
                index = candidate;
                break;
            }
        }

        auto note = source[index];
        note.timeStart = position;
        note.timeLength = averageLength;

        const auto unit = RNG::unitValue (generator.step());
        note.noteVelocity = static_cast<unsigned char> (static_cast<float> (lowest) + unit * static_cast<float> (highest - lowest));

        bar.push_back (note);
        // getNeighbourPitches needs the sorted order on the next pass.
        sortNotes (bar, false);
        ++added;
    }
}

bool Timing::densityRemoveNotes (std::vector<TransformedNote>& bar, int count)
{
    const auto size = static_cast<int> (bar.size());
    auto spread = 1;

    // Five notes give a spread of 8 and the order 4, 2, 6, 1, 3, 5, 7, 0. A count of 3 marks 4, 2
    // and 6, but 6 has no note, so two go. The clamp stops short of the final 0.
    while (spread < size)
        spread *= 2;

    const auto order = getSpreadOrder (spread);
    const auto removed = std::clamp (count, 0, spread - 1);
    std::vector<bool> marks (static_cast<size_t> (spread), false);

    for (int entry = 0; entry < removed; ++entry)
        marks[static_cast<size_t> (order[static_cast<size_t> (entry)])] = true;

    marks.resize (bar.size());
    eraseMarked (bar, marks);
    return true;
}

bool Timing::rotate (std::vector<TransformedNote>& notes, int resolution, int increment)
{
    if (increment == 0)
        return true;

    if (notes.empty())
        return false;

    if (resolution < OneBar || resolution > SixteenthBar)
        resolution = HalfBar;

    const auto step = barTicks / static_cast<double> (1 << resolution);
    // The loop end is rounded up to the grid with one tick of tolerance: on a 960 grid an end of
    // 3841 gives 3840, while 3842 gives 4800.
    const auto lastEnd = notes.back().timeStart + notes.back().timeLength;
    const auto span = step * std::ceil ((lastEnd - 1.0) / step);

    if (! (span > 0.0) || ! std::isfinite (span))
        return false;

    const auto shift = static_cast<double> (increment) * step;
    const auto limit = span - wrapMargin;
    std::vector<bool> removed (notes.size(), false);

    for (auto index = notes.size(); index-- > 0;)
    {
        auto& note = notes[index];
        auto start = note.timeStart + shift;

        // The closed form of subtracting the loop length until the start lies before the
        // limit, so an increment of millions costs no more than one of 1.
        if (start >= limit)
        {
            start -= (std::floor ((start - limit) / span) + 1.0) * span;

            // These two loops only correct rounding in the closed form above.
            while (start >= limit)
                start -= span;

            while (start + span < limit)
                start += span;
        }

        // In a loop of 3840 a note at 2700 shifted by 960 reaches 3660, passes the limit of 3600
        // and wraps to -180. Its start is cut to 0, so a length of 480 leaves 300, while 240
        // leaves 60 and is removed.
        const auto end = std::min (span, start + note.timeLength);

        if (start < 0.0)
        {
            removed[index] = end < shortestClippedLength;
            note.timeStart = 0.0;
            note.timeLength = end;
        }
        else
        {
            removed[index] = end - start == 0.0;
            note.timeStart = start;
            note.timeLength = end - start;
        }
    }

    // The entries keep their list order, so a wrapped note can stand after later ones.
    eraseMarked (notes, removed);
    return false;
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers
