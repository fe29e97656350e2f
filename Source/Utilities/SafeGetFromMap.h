#pragma once

namespace Tonvia::Utilities
{
/** The shared pointer stored under a key, or an empty pointer when the key is absent; for
    ordered and hashed maps alike. The flag is accepted for the callers' sake and changes nothing.
*/
template <typename Map>
typename Map::mapped_type safeGetFromMapPtr (const Map& map, const typename Map::key_type& key, bool /*unused*/ = false)
{
    const auto found = map.find (key);
    return found != map.end() ? found->second : nullptr;
}

/** The value stored under a key, or a value-initialised one (0 for numbers) when the key is absent.
    The flag is accepted for the callers' sake and changes nothing.
*/
template <typename Map>
typename Map::mapped_type safeGetFromMap (const Map& map, const typename Map::key_type& key, bool /*unused*/ = false)
{
    const auto found = map.find (key);
    return found != map.end() ? found->second : typename Map::mapped_type {};
}
} // namespace Tonvia::Utilities
