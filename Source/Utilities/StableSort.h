#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace Tonvia::Utilities
{
/** What std::stable_sort gives, equal elements in their order; a short range (a chord's notes,
    a transform chain) is sorted by insertion instead, sparing the buffer std::stable_sort
    allocates on every call. */
template <typename Iterator, typename Less>
void stableSort (Iterator first, Iterator last, Less less)
{
    constexpr std::ptrdiff_t shortRange = 16;

    if (std::distance (first, last) > shortRange)
    {
        std::stable_sort (first, last, less);
        return;
    }

    // Each element goes behind the sorted ones that are not greater.
    for (auto entry = first; entry != last; ++entry)
        std::rotate (std::upper_bound (first, entry, *entry, less), entry, std::next (entry));
}
} // namespace Tonvia::Utilities
