#pragma once

#include <cmath>
#include <limits>

namespace Tonvia::Utilities
{
/** True when the two values are equal up to rounding: both the same infinity, or apart by at
    most the smallest normal double, or by at most the larger magnitude times the epsilon.
    Unlike the framework's test this scales by magnitude, so negative values compare right. */
inline bool approximatelyEqual (double a, double b) noexcept
{
    if (std::isinf (a) || std::isinf (b))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<double>::min()
           || difference <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<double>::epsilon();
}
} // namespace Tonvia::Utilities
