#pragma once

#include <cstddef>

namespace Tonvia::Bench
{
/** Number of global operator new calls so far in this executable (it replaces operator new). */
std::size_t getAllocationCount() noexcept;
} // namespace Tonvia::Bench
