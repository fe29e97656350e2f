#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <type_traits>

namespace Tonvia::Data
{
/** Whether count items of bytesEach bytes can still come from the stream: a count read from a
    damaged file is checked against the bytes left before anything is reserved for it.
*/
inline bool fitsInStream (juce::InputStream& in, std::int64_t count, std::int64_t bytesEach)
{
    const auto remaining = in.getNumBytesRemaining();
    return count >= 0 && (remaining < 0 || count <= remaining / bytesEach);
}

/** One little-endian primitive of the content cache, read under a shared validity flag.

    Once ok is false nothing more is read, so a whole record can be read before one check.
    An int32 read short becomes 0; a text is a byte count and that many UTF-8 bytes, and a
    negative count, or one larger than the bytes left in the stream, clears the flag before
    anything is reserved. The label names the field for debugging only.
*/
template <typename Value>
void readValue (juce::InputStream& in, Value& value, bool& ok, [[maybe_unused]] const char* label)
{
    static_assert (std::is_same_v<Value, std::int32_t> || std::is_same_v<Value, juce::String>);

    if (! ok)
        return;

    if constexpr (std::is_same_v<Value, std::int32_t>)
    {
        char bytes[4] {};

        if (in.read (bytes, 4) != 4)
        {
            ok = false;
            value = 0;
            return;
        }

        value = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (bytes));
    }
    else
    {
        std::int32_t size = 0;
        readValue (in, size, ok, label);

        if (! ok)
            return;

        if (size == 0)
        {
            value = {};
            return;
        }

        if (! fitsInStream (in, size, 1))
        {
            ok = false;
            return;
        }

        juce::HeapBlock<char> bytes (static_cast<size_t> (size));

        if (in.read (bytes.get(), size) != size)
        {
            ok = false;
            return;
        }

        value = juce::String::fromUTF8 (bytes.get(), static_cast<int> (::strnlen (bytes.get(), static_cast<size_t> (size))));
    }
}

/** Writes the counterpart of readValue: an int32, or a text as its byte count and UTF-8 bytes. */
void writeValue (juce::OutputStream& out, std::int32_t value);
void writeValue (juce::OutputStream& out, const juce::String& value);
} // namespace Tonvia::Data
