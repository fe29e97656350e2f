#include "Sequencer/Transforms/Modifiers/ChordDensity.h"

#include "MusicTheory/Note.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Transforms/TransformParameters.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
namespace
{
constexpr int lowestPitch = 12;
constexpr int highestPitch = 127;

// The highest pitch of the class, one octave or more above it, that lies
// strictly under `top`.
std::optional<int> below (int pitchClass, int top)
{
    for (int k = 10; k >= 1; --k)
        if (const auto pitch = pitchClass + 12 * k; pitch <= highestPitch && pitch < top)
            return pitch;

    return std::nullopt;
}

// Index of the first note of the pitch class, in the sorted list.
std::optional<size_t> findClass (const std::vector<TransformedNote>& notes, int pitchClass)
{
    for (size_t i = 0; i < notes.size(); ++i)
        if (notes[i].noteKey % 12 == pitchClass)
            return i;

    return std::nullopt;
}

bool holdsKey (const std::vector<TransformedNote>& notes, int key)
{
    return std::any_of (notes.begin(), notes.end(), [key] (const auto& note) { return note.noteKey == key; });
}
} // namespace

ChordDensity::ChordDensity (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    static const auto density = []
    {
        // The host sees it, as it sees the other modifiers.
        auto description = makeIntParameter ("Density", "density", 0, 6, 0);
        description.isHostParameter = true;
        return description;
    }();
    registerSharedParameter (density);
}

bool ChordDensity::isAppliedImpl() const
{
    return properties.getOrDefault ("octaveRange", 0) != 0 || properties.getOrDefault ("density", 0) != 0;
}

bool ChordDensity::applyImpl (std::vector<TransformedNote>& notes) const
{
    if (notes.empty())
        return true;

    const auto density = applyDensity (notes, properties.getOrDefault ("density", 0));
    const auto octaves = applyOctaveRange (notes, properties.getOrDefault ("octaveRange", 0));
    return density && octaves;
}

bool ChordDensity::applyDensity (std::vector<TransformedNote>& notes, int count) const
{
    if (notes.empty())
        return true;

    const auto start = notes.front().timeStart;

    // Only a block chord has one bass to build under.
    if (std::any_of (notes.begin(), notes.end(), [start] (const auto& note) { return ! (note.timeStart == start); }))
        return false;

    sortNotes (notes, false);

    const auto chord = notes.front().chord.lock();

    if (chord == nullptr)
        return true;

    // A rest chord has no root to build on.
    const auto root = chord->getRoot();

    if (root == nullptr || root->getPitch() < 0)
        return false;

    const auto rootClass = root->getPitch() % 12;
    const auto fifthClass = (rootClass + 7) % 12;
    const auto rootTemplate = findClass (notes, rootClass);

    if (! rootTemplate)
        return false;

    const auto fifthTemplate = findClass (notes, fifthClass);
    const TransformedNote rootNote = notes[*rootTemplate];
    const std::optional<TransformedNote> fifthNote = fifthTemplate ? std::optional (notes[*fifthTemplate]) : std::nullopt;

    // The voice that sits closer under the chord goes first; one without any
    // place under it goes first too, so that its empty pass comes before the
    // other's.
    constexpr int none = 255;
    const auto lowest = notes.front().noteKey;
    auto onRoot = ! fifthNote || below (rootClass, lowest).value_or (none) > below (fifthClass, lowest).value_or (none);

    // A stored count beyond the parameter's range stops once every voice has
    // reached the bottom.
    const auto voices = fifthNote ? 2 : 1;

    for (int i = 0, emptyPasses = 0; i < count && emptyPasses < voices; ++i)
    {
        const auto& voice = onRoot ? rootNote : *fifthNote;

        if (const auto pitch = below (voice.noteKey % 12, notes.front().noteKey))
        {
            auto added = voice;
            added.noteKey = static_cast<unsigned char> (*pitch);
            notes.push_back (added);
            sortNotes (notes, false);
            emptyPasses = 0;
        }
        else
        {
            ++emptyPasses;
        }

        onRoot = fifthNote ? ! onRoot : true;
    }

    return true;
}

bool ChordDensity::applyOctaveRange (std::vector<TransformedNote>& notes, int octaves) const
{
    if (notes.empty() || octaves == 0)
        return true;

    const auto entry = notes;
    std::vector<TransformedNote> additions;
    const auto direction = octaves > 0 ? 1 : -1;
    const auto count = std::abs (static_cast<std::int64_t> (octaves));

    for (std::int64_t i = 1; i <= count; ++i)
    {
        const auto shift = static_cast<std::int64_t> (12) * i * direction;
        const auto before = additions.size();

        for (const auto& note : entry)
        {
            const auto pitch = note.noteKey + shift;

            if (pitch < lowestPitch || pitch > highestPitch)
                continue;

            const auto key = static_cast<int> (pitch);

            if (holdsKey (entry, key) || holdsKey (additions, key))
                continue;

            auto copy = note;
            copy.noteKey = static_cast<unsigned char> (key);
            additions.push_back (copy);
        }

        // A round that adds nothing leaves every further octave out of range or
        // already held.
        if (additions.size() == before)
            break;
    }

    notes.insert (notes.end(), additions.begin(), additions.end());
    return true;
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers
