#include "Utilities/StableSort.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace Tonvia::Utilities
{
namespace
{
// Few distinct keys, so that most elements have equals whose order must survive; the lengths
// reach both sides of the insertion limit.
TEST (StableSort, KeepsEqualElementsInOrderLikeTheStandardSort)
{
    std::mt19937 random (7);

    for (const auto length : { 0, 1, 2, 7, 16, 17, 40 })
    {
        std::vector<std::pair<int, int>> entries;

        for (int index = 0; index < length; ++index)
            entries.emplace_back (static_cast<int> (random() % 4), index);

        const auto byKey = [] (const auto& first, const auto& second) { return first.first < second.first; };
        auto expected = entries;
        std::stable_sort (expected.begin(), expected.end(), byKey);
        stableSort (entries.begin(), entries.end(), byKey);
        EXPECT_EQ (entries, expected) << length << " elements";
    }
}
} // namespace
} // namespace Tonvia::Utilities
