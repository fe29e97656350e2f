#pragma once

#include <map>
#include <memory>
#include <type_traits>

namespace Tonvia::Utilities
{
/** The shared pointer stored under a key, or an empty pointer when the key is absent.
    The flag is accepted for the callers' sake and changes nothing.
*/
template <typename Key, typename Value, typename Compare, typename Allocator>
std::shared_ptr<Value> safeGetFromMapPtr (const std::map<Key, std::shared_ptr<Value>, Compare, Allocator>& map,
                                          const std::type_identity_t<Key>& key,
                                          bool /*unused*/)
{
    const auto found = map.find (key);
    return found != map.end() ? found->second : nullptr;
}

/** The value stored under a key, or a value-initialised one (0 for numbers) when the key is absent.
    The flag is accepted for the callers' sake and changes nothing.
*/
template <typename Key, typename Value, typename Compare, typename Allocator>
Value safeGetFromMap (const std::map<Key, Value, Compare, Allocator>& map, const std::type_identity_t<Key>& key, bool /*unused*/)
{
    const auto found = map.find (key);
    return found != map.end() ? found->second : Value {};
}
} // namespace Tonvia::Utilities
