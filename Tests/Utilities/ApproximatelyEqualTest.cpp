/*
 * Checks a comparison of doubles whose tolerance grows with their magnitude, on negative values,
 * zero and infinities as well.
 */
#include "Utilities/ApproximatelyEqual.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tonvia::Utilities
{
namespace
{
TEST (ApproximatelyEqual, ScalesByMagnitudeOnBothSidesOfZero)
{
    constexpr auto epsilon = std::numeric_limits<double>::epsilon();
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        double a, b;
        bool equal;
    };

    // At 1e10 neighbouring doubles lie about 1.9e-6 apart, so the third row is one step off and
    // still equal, while four steps at 8 are not. A tolerance scaled by infinity would wrongly
    // accept 1e308.
    for (const auto& [a, b, equal] : std::initializer_list<Case> {
             { 8.0, 8.0 * (1.0 + epsilon), true },
             { -8.0, -8.0 * (1.0 + epsilon), true }, // pre-roll positions: the framework's test says no
             { -1.0e10, -1.0e10 - 1.0e-6, true },
             { -8.0, -8.0 * (1.0 + 4.0 * epsilon), false },
             { 0.0, std::numeric_limits<double>::denorm_min(), true },
             { 0.0, 1.0e-300, false },
             { infinity, infinity, true },
             { -infinity, infinity, false },
             { infinity, 1.0e308, false },
         })
        EXPECT_EQ (approximatelyEqual (a, b), equal) << a << " vs " << b;
}
} // namespace
} // namespace Tonvia::Utilities
