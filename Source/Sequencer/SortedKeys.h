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
} // namespace Tonvia::Sequencer
