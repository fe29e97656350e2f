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

bool isAsciiWord (const std::uint8_t* bytes) noexcept
{
    std::uint64_t word;
    std::memcpy (&word, bytes, sizeof (word));
    return (word & 0x8080808080808080ull) == 0;
}

// The length of the sequence at the start of bytes, or 0 when it is malformed or overlong.
std::size_t shortestFormLength (const std::uint8_t* bytes, std::size_t available) noexcept
{
    for (const auto& sequence : sequences)
    {
        if ((bytes[0] & sequence.leadMask) != sequence.lead)
            continue;

        if (available <= sequence.continuations)
            return 0;

        auto value = static_cast<std::uint32_t> (bytes[0] & ~sequence.leadMask);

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
} // namespace

bool isWellFormedUtf8 (const char* text, std::size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text);
    std::size_t i = 0;

    // Word by word through ASCII, the bulk of every saved project.
    while (i < numBytes)
    {
        if (numBytes - i >= sizeof (std::uint64_t) && isAsciiWord (bytes + i))
            i += sizeof (std::uint64_t);
        else if (bytes[i] < 0x80)
            ++i;
        else if (const auto length = shortestFormLength (bytes + i, numBytes - i); length > 0)
            i += length;
        else
            return false;
    }

    return true;
}
} // namespace Tonvia::Utilities
