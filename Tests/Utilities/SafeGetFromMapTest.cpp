/*
 * Checks that a map lookup gives the stored value for a present key and a null pointer, zero or an
 * empty string for a missing one.
 */
#include "Utilities/SafeGetFromMap.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace Tonvia::Utilities
{
namespace
{
TEST (SafeGetFromMap, MissingKeysGiveEmptyValues)
{
    const std::map<juce::String, std::shared_ptr<int>> pointers { { "one", std::make_shared<int> (1) } };
    const std::map<int, int> numbers { { 1, 10 } };
    const std::map<int, juce::String> texts { { 1, "ten" } };

    EXPECT_EQ (safeGetFromMapPtr (pointers, "one", true), pointers.at ("one"));
    // Keys are compared exactly, so a different case makes a missing key.
    EXPECT_EQ (safeGetFromMapPtr (pointers, "One", true), nullptr);
    EXPECT_EQ (safeGetFromMapPtr (pointers, "one", false), pointers.at ("one"));
    EXPECT_EQ (safeGetFromMap (numbers, 1, true), 10);
    // A missing number reads as 0 and cannot be told from a stored 0.
    EXPECT_EQ (safeGetFromMap (numbers, 2, true), 0);
    EXPECT_EQ (safeGetFromMap (texts, 2, false), juce::String());
}
} // namespace
} // namespace Tonvia::Utilities
