#pragma once

#include <algorithm>
#include <vector>

namespace Tonvia::Sequencer
{
/** The keys of a map in ascending order, for output that must not depend on hashing. */
template <class Map>
std::vector<typename Map::key_type> getSortedKeys (const Map& map)
{
    std::vector<typename Map::key_type> keys;
    keys.reserve (map.size());

    for (const auto& entry : map)
        keys.push_back (entry.first);

    std::sort (keys.begin(), keys.end());
    return keys;
}

/** The entries of a map in ascending key order, without copying keys or looking them up again;
    valid only while the map is not changed. */
template <class Map>
std::vector<const typename Map::value_type*> getSortedEntries (const Map& map)
{
    std::vector<const typename Map::value_type*> entries;
    entries.reserve (map.size());

    for (const auto& entry : map)
        entries.push_back (&entry);

    std::sort (entries.begin(), entries.end(), [] (const auto* first, const auto* second) { return first->first < second->first; });
    return entries;
}
} // namespace Tonvia::Sequencer
