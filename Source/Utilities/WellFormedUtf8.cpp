#include "Utilities/WellFormedUtf8.h"

#include <cstdint>
#include <cstring>

namespace Tonvia::Utilities
{
namespace
{
struct Sequence
{
    std::uint8_t leadMask;
    std::uint8_t lead;
    std::size_t continuations;
    std::uint32_t smallest;
};

constexpr Sequence sequences[] { { 0xe0, 0xc0, 1, 0x80 }, { 0xf0, 0xe0, 2, 0x800 }, { 0xf8, 0xf0, 3, 0x10000 } };

// Eight bytes of ASCII without NUL, tested in the word itself: asking the library for the NUL of
// every word cost more than the walk.
bool isAsciiWordWithoutNul (const std::uint8_t* bytes) noexcept
{
    constexpr std::uint64_t lows = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy (&word, bytes, sizeof (word));
    const auto hasZeroByte = ((word - lows) & ~word & highs) != 0;
    return (word & highs) == 0 && ! hasZeroByte;
}

// The length of the multi-byte sequence at the start of bytes, with its code point, or 0 when it
// is malformed or overlong.
std::size_t shortestFormLength (const std::uint8_t* bytes, std::size_t available, std::uint32_t& value) noexcept
{
    for (const auto& sequence : sequences)
    {
        if ((bytes[0] & sequence.leadMask) != sequence.lead)
            continue;

        if (available <= sequence.continuations)
            return 0;

        value = static_cast<std::uint32_t> (bytes[0] & ~sequence.leadMask);

        for (std::size_t i = 1; i <= sequence.continuations; ++i)
        {
            if ((bytes[i] & 0xc0) != 0x80)
                return 0;

            value = (value << 6) | (bytes[i] & 0x3fu);
        }

        return value >= sequence.smallest ? sequence.continuations + 1 : 0;
    }

    return 0;
}

// Walks the bytes, word by word through ASCII without NUL (the bulk of every saved project),
// asking accepts of every other code point.
template <typename Accepts>
bool everyCodePoint (const char* text, std::size_t numBytes, Accepts&& accepts) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text);
    std::size_t i = 0;

    while (i < numBytes)
    {
        if (numBytes - i >= sizeof (std::uint64_t) && isAsciiWordWithoutNul (bytes + i))
        {
            i += sizeof (std::uint64_t);
            continue;
        }

        std::uint32_t value = bytes[i];
        const auto length = value < 0x80 ? std::size_t { 1 } : shortestFormLength (bytes + i, numBytes - i, value);

        if (length == 0 || ((value == 0 || value >= 0x80) && ! accepts (value)))
            return false;

        i += length;
    }

    return true;
}
} // namespace

bool isWellFormedUtf8 (const char* text, std::size_t numBytes) noexcept
{
    return everyCodePoint (text, numBytes, [] (std::uint32_t) { return true; });
}

bool isStrictUtf8 (const char* text, std::size_t numBytes) noexcept
{
    return everyCodePoint (text, numBytes, [] (std::uint32_t value)
                           { return value != 0 && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff); });
}
} // namespace Tonvia::Utilities
