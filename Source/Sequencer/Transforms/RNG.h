#pragma once

#include <bit>
#include <cstdint>

namespace Tonvia::Sequencer
{
/** The repeatable generator behind all transform randomness (the 64-bit small fast generator
    with rotations 7, 13 and 37). Users build a fresh one from a seed taken from the notes in
    hand, so re-applying a chain never changes its result. */
class RNG
{
public:
    /** Seeds the four words and drops the first 20 outputs. */
    explicit RNG (uint64_t seed) noexcept;

    /** One draw: advances the generator and returns its output. Inline: every seeding runs it
        twenty times, once per note in the randomised motions. */
    uint64_t step() noexcept
    {
        const auto e = a - std::rotl (b, 7);
        a = b ^ std::rotl (c, 13);
        b = c + std::rotl (d, 37);
        c = d + e;
        d = e + a;
        return d;
    }

    /** The output's low 32 bits read as a signed integer. */
    static int32_t lowWord (uint64_t output) noexcept;

    /** A value in [0, 1) from the top 23 of the low 32 bits, exact in single precision. */
    static float unitValue (uint64_t output) noexcept;

    /** A value in [-1, 1) made from unitValue. */
    static float signedUnitValue (uint64_t output) noexcept;

private:
    uint64_t a, b, c, d;
};
} // namespace Tonvia::Sequencer
