#pragma once

#include <functional>
#include <list>
#include <typeindex>
#include <unordered_set>
#include <vector>

namespace Tonvia::Sequencer
{
class Project;
class Transform;

/** The motion classes; in the orderings each counts as the motion entry. Each motion class
    adds itself here. */
const std::unordered_set<std::type_index>& getMotionTypes();

/** The chain order of a sequence that is not a chord sequence. Each transform class takes
    its place here as it arrives. */
const std::vector<std::type_index>& getTransformTypeOrdering();

/** The chain order of a chord sequence. */
const std::vector<std::type_index>& getChordTransformTypeOrdering();

/** The order of the arrange sidebar, a new copy on every call. */
std::vector<std::type_index> getSidebarTypeOrdering();

/** Less-than on transform uids by the position of their types in the ordering (motions as the
    motion entry); false when either uid is dead or either type is not in the ordering. */
std::function<bool (unsigned int, unsigned int)> compareTransforms (Project& project, std::vector<std::type_index> ordering);

/** Sorts the uids exactly as `uids.sort (compareTransforms (project, ordering))` would, looking
    each transform up once instead of at every comparison. Returns whether every uid names a
    live transform with a place in the ordering: only then is the order total, and the uids
    sorted once come out as they would sorted after each one added. */
bool sortTransforms (const Project& project, const std::vector<std::type_index>& ordering, std::list<unsigned int>& uids);

/** Whether the ordering holds the transform's type (a motion as the motion entry). */
bool hasPlaceIn (const std::vector<std::type_index>& ordering, const Transform& transform);
} // namespace Tonvia::Sequencer
