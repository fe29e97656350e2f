#include "Sequencer/Transforms/TransformOrdering.h"

#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Melodic.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Pitch.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Rhythms.h"
#include "Sequencer/Transforms/StrummedSequences.h"
#include "Sequencer/Transforms/Strumming.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Utilities/StableSort.h"

#include <algorithm>
#include <utility>

namespace Tonvia::Sequencer
{
using namespace Transforms::Modifiers;

// The motions that do not exist yet slot in between these at their places as they arrive; the relative order of
// the ones here is final.

const std::unordered_set<std::type_index>& getMotionTypes()
{
    static const std::unordered_set<std::type_index> types {
        typeid (MotionTransform),
        typeid (Arpeggio::Transform),
        typeid (Strumming::Transform),
        typeid (Expression::Rhythms::Transform),
        typeid (Expression::StrummedSequences::Transform),
        typeid (Expression::MelodicTransform),
        typeid (Passages::Transform),
        typeid (Expression::Performances::Transform),
    };
    return types;
}

const std::vector<std::type_index>& getTransformTypeOrdering()
{
    static const std::vector<std::type_index> ordering {
        typeid (MasterTransform),
        typeid (Voicing::Transform),
        typeid (Semitones),
        typeid (MotionTransform),
        typeid (Inversion),
        typeid (Octaves),
        typeid (Pitch),
        typeid (Humanize::Transform),
        typeid (Velocity),
    };
    return ordering;
}

const std::vector<std::type_index>& getChordTransformTypeOrdering()
{
    static const std::vector<std::type_index> ordering {
        typeid (MasterTransform),
        typeid (Semitones),
        typeid (Velocity),
        typeid (Voicing::Transform),
        typeid (Octaves),
        typeid (Inversion),
        typeid (ChordDensity),
        typeid (MotionTransform),
        typeid (Pitch),
        typeid (Humanize::Transform),
    };
    return ordering;
}

std::vector<std::type_index> getSidebarTypeOrdering()
{
    return {
        typeid (MasterTransform),
        typeid (Humanize::Transform),
        typeid (MotionTransform),
        typeid (Octaves),
        typeid (Inversion),
        typeid (Semitones),
        typeid (ChordDensity),
        typeid (Pitch),
        typeid (Voicing::Transform),
    };
}

namespace
{
// Each class is looked up once per thread and then known by the address of its name: hashing
// the name at every ranking cost more than the rest of the ranking.
bool isMotionType (std::type_index type)
{
    thread_local std::vector<std::pair<const char*, bool>> known;
    const auto* name = type.name();
    const auto entry = std::find_if (known.begin(), known.end(), [name] (const auto& candidate) { return candidate.first == name; });

    if (entry != known.end())
        return entry->second;

    const auto motion = getMotionTypes().contains (type);
    known.emplace_back (name, motion);
    return motion;
}

// An ordering holds each class once, so the entry with the very same name is the one; the names'
// texts are compared only when no address matches.
std::ptrdiff_t positionOf (const std::vector<std::type_index>& ordering, std::type_index type)
{
    const auto sameName = std::find_if (ordering.begin(), ordering.end(), [&type] (const auto& entry) { return entry.name() == type.name(); });
    return (sameName != ordering.end() ? sameName : std::find (ordering.begin(), ordering.end(), type)) - ordering.begin();
}

// The position of the transform's type in the ordering (every motion as the motion entry); the
// ordering's size for a type it does not hold.
std::ptrdiff_t rankOf (const std::vector<std::type_index>& ordering, const Transform& transform)
{
    const auto type = isMotionType (transform.getType()) ? std::type_index (typeid (MotionTransform)) : transform.getType();
    return positionOf (ordering, type);
}

// As above, and the ordering's size for a dead transform.
std::ptrdiff_t rankOf (const Project& project, const std::vector<std::type_index>& ordering, unsigned int uid)
{
    const auto transform = project.getTransform (uid).lock();
    return transform != nullptr ? rankOf (ordering, *transform) : static_cast<std::ptrdiff_t> (ordering.size());
}

bool ranksBefore (std::ptrdiff_t first, std::ptrdiff_t second, std::size_t orderingSize)
{
    const auto size = static_cast<std::ptrdiff_t> (orderingSize);
    return first < size && second < size && first < second;
}
} // namespace

std::function<bool (unsigned int, unsigned int)> compareTransforms (Project& project, std::vector<std::type_index> ordering)
{
    return [&project, ordering = std::move (ordering)] (unsigned int first, unsigned int second)
    {
        return ranksBefore (rankOf (project, ordering, first), rankOf (project, ordering, second), ordering.size());
    };
}

bool hasPlaceIn (const std::vector<std::type_index>& ordering, const Transform& transform)
{
    return rankOf (ordering, transform) < static_cast<std::ptrdiff_t> (ordering.size());
}

bool sortTransforms (const Project& project, const std::vector<std::type_index>& ordering, std::list<unsigned int>& uids)
{
    std::vector<std::pair<unsigned int, std::ptrdiff_t>> ranks;
    ranks.reserve (uids.size());

    for (const auto uid : uids)
        ranks.emplace_back (uid, rankOf (project, ordering, uid));

    const auto size = static_cast<std::ptrdiff_t> (ordering.size());

    // With every rank in the ordering the comparison is a strict weak order, so any stable sort
    // gives the list's result.
    if (std::all_of (ranks.begin(), ranks.end(), [size] (const auto& entry) { return entry.second < size; }))
    {
        const auto byRank = [] (const auto& first, const auto& second) { return first.second < second.second; };

        if (std::is_sorted (ranks.begin(), ranks.end(), byRank))
            return true;

        Utilities::stableSort (ranks.begin(), ranks.end(), byRank);
        std::transform (ranks.begin(), ranks.end(), uids.begin(), [] (const auto& entry) { return entry.first; });
        return true;
    }

    const auto rankFor = [&ranks] (unsigned int uid)
    { return std::find_if (ranks.begin(), ranks.end(), [uid] (const auto& entry) { return entry.first == uid; })->second; };

    uids.sort ([&] (unsigned int first, unsigned int second) { return ranksBefore (rankFor (first), rankFor (second), ordering.size()); });
    return false;
}
} // namespace Tonvia::Sequencer
