/*
 * Seeds the generator and turns its 64-bit outputs into signed integers and floats; the
 * conversions are static, so callers pass in what step() returned.
 */
#include "Sequencer/Transforms/RNG.h"

#include <bit>

namespace Tonvia::Sequencer
{
RNG::RNG (uint64_t seed) noexcept : a (0xf1ea5eed), b (seed), c (seed), d (seed)
{
    // Three words start equal, so these draws mix them first.
    for (int i = 0; i < 20; ++i)
        (void) step();
}

int32_t RNG::lowWord (uint64_t output) noexcept
{
    return static_cast<int32_t> (static_cast<uint32_t> (output));
}

float RNG::unitValue (uint64_t output) noexcept
{
    // The float whose mantissa is those 23 bits lies in [1, 2).
    const auto mantissa = static_cast<uint32_t> (output) >> 9;
    return std::bit_cast<float> (0x3f800000u | mantissa) - 1.0f;
}

float RNG::signedUnitValue (uint64_t output) noexcept
{
    return unitValue (output) * 2.0f - 1.0f;
}
} // namespace Tonvia::Sequencer
