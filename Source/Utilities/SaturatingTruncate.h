#pragma once

#include <cmath>
#include <limits>

namespace Tonvia::Utilities
{
/** The float truncated toward zero, saturated to the int range; NaN gives 0. A plain cast of a
    value outside the range is undefined, and parameter values come from hosts and files. */
inline int saturatingTruncate (float value) noexcept
{
    if (std::isnan (value))
        return 0;

    if (value >= static_cast<float> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();

    if (value <= static_cast<float> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();

    return static_cast<int> (value);
}
} // namespace Tonvia::Utilities
