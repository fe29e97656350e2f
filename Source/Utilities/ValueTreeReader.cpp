/*
 * Parses a serialised value tree by recursive descent over a bounds-checked byte cursor. readTree
 * takes a type name, a counted list of named values and a counted list of child trees, calling
 * itself for the children and readVar for the values; readVar and readArray call each other for
 * nested arrays. Trees and their values advance one shared Cursor, so the reads must follow the
 * order in which the fields were written. A failure comes back as nullopt or an invalid tree and
 * is passed up to the top, so no partial tree gets out.
 */
#include "Utilities/ValueTreeReader.h"

#include "Utilities/WellFormedUtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace Tonvia::Utilities
{
namespace
{
// Type markers of juce::var's binary form.
enum Marker : std::uint8_t
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8
};

// Only what the writer gives back byte for byte: any other text would be written changed or cut
// short, and the next save would not read.
std::optional<juce::String> readText (const std::uint8_t* bytes, std::size_t numBytes)
{
    const auto* text = reinterpret_cast<const char*> (bytes);

    if (! isWellFormedUtf8 (text, numBytes))
        return std::nullopt;

    return juce::String::fromUTF8 (text, static_cast<int> (numBytes));
}

// Keeps position from ever passing end: take is the only method that moves it, and it refuses a
// count beyond what remains.
class Cursor
{
public:
    Cursor (const std::uint8_t* start, std::size_t size) noexcept : position (start), end (start + size) {}

    std::size_t remaining() const noexcept { return static_cast<std::size_t> (end - position); }

    const std::uint8_t* current() const noexcept { return position; }

    const std::uint8_t* take (std::size_t count) noexcept
    {
        if (count > remaining())
            return nullptr;

        const auto* taken = position;
        position += count;
        return taken;
    }

    std::optional<std::uint8_t> readByte() noexcept
    {
        const auto* byte = take (1);
        return byte != nullptr ? std::optional (*byte) : std::nullopt;
    }

    // The framework's compressed int: a byte holding the length (1 to 4) and the sign, then the
    // little-endian magnitude.
    std::optional<int> readCompressedInt() noexcept
    {
        const auto sizeByte = readByte();

        if (! sizeByte || *sizeByte == 0)
            return sizeByte ? std::optional (0) : std::nullopt;

        const auto numBytes = static_cast<std::size_t> (*sizeByte & 0x7f);
        const auto* bytes = numBytes <= 4 ? take (numBytes) : nullptr;

        if (bytes == nullptr)
            return std::nullopt;

        // Built from the highest byte down: size byte 0x02 with bytes 0x2c 0x01 gives (0x01 << 8)
        // | 0x2c = 300, and size byte 0x82 with the same bytes gives -300.
        std::uint32_t magnitude = 0;

        for (auto i = numBytes; i-- > 0;)
            magnitude = (magnitude << 8) | bytes[i];

        // No count exceeds an int, and refused before the sign is applied the lowest int's
        // negation cannot overflow.
        if (magnitude > static_cast<std::uint32_t> (std::numeric_limits<int>::max()))
            return std::nullopt;

        const auto number = static_cast<int> (magnitude);
        return (*sizeByte & 0x80) != 0 ? -number : number;
    }

    // A count of items that take at least one byte each, so it can never exceed what is left.
    std::optional<int> readCount() noexcept
    {
        const auto count = readCompressedInt();

        if (! count || *count < 0 || static_cast<std::size_t> (*count) > remaining())
            return std::nullopt;

        return count;
    }

    // A NUL-terminated UTF-8 text that must not be empty.
    std::optional<juce::String> readName() noexcept
    {
        const auto* terminator = static_cast<const std::uint8_t*> (std::memchr (position, 0, remaining()));

        if (terminator == nullptr || terminator == position)
            return std::nullopt;

        const auto length = static_cast<std::size_t> (terminator - position);
        // Takes the terminator as well, so the next read starts behind it, while length leaves it
        // out of the text.
        const auto* start = take (length + 1);
        return readText (start, length);
    }

private:
    const std::uint8_t* position;
    const std::uint8_t* end;
};

// Assembles the value by shifts, so the machine's byte order does not matter. The caller must have
// checked that sizeof (Integer) bytes are there.
template <typename Integer>
Integer readLittleEndian (const std::uint8_t* bytes) noexcept
{
    std::uint64_t bits = 0;

    for (auto i = sizeof (Integer); i-- > 0;)
        bits = (bits << 8) | bytes[i];

    return static_cast<Integer> (bits);
}

using Limits = ValueTreeReader::Limits;

std::optional<juce::var> readVar (Cursor& input, int depth, const Limits& limits);

// An array held directly by a property has its tree's depth, and an array inside it one more, so
// trees and arrays draw on the same limit. With a limit of 0, a root tree may hold an array, but
// not an array within an array.
std::optional<juce::var> readArray (Cursor& payload, int depth, const Limits& limits)
{
    const auto count = payload.readCount();

    if (! count || depth > limits.depth)
        return std::nullopt;

    juce::Array<juce::var> items;
    // The count is no larger than the payload in bytes, so a few bytes of input cannot ask for a
    // huge reservation.
    items.ensureStorageAllocated (*count);

    for (auto i = 0; i < *count; ++i)
    {
        auto item = readVar (payload, depth + 1, limits);

        if (! item)
            return std::nullopt;

        items.add (std::move (*item));
    }

    return juce::var (std::move (items));
}

// The leading size covers the marker byte and the payload: 5 for a 32-bit int, 9 for a double, 1
// for a bool. The payload is taken whole before the marker is examined, so the cursor ends up
// behind the value whatever its kind.
std::optional<juce::var> readVar (Cursor& input, int depth, const Limits& limits)
{
    const auto numBytes = input.readCount();

    if (! numBytes)
        return std::nullopt;

    // Size 0 means a void value with no marker. Leaving here also keeps payloadSize below from
    // wrapping around.
    if (*numBytes == 0)
        return juce::var();

    // readCount has shown that numBytes bytes are left, so neither this dereference nor the take
    // of the payload can fail.
    const auto marker = *input.readByte();
    const auto payloadSize = static_cast<std::size_t> (*numBytes - 1);
    const auto* payload = input.take (payloadSize);

    const auto fixedSize = [payloadSize] (std::size_t expected) { return payloadSize == expected; };

    switch (marker)
    {
        case intMarker:
            return fixedSize (4) ? std::optional (juce::var (readLittleEndian<std::int32_t> (payload))) : std::nullopt;
        case int64Marker:
            return fixedSize (8) ? std::optional (juce::var (static_cast<juce::int64> (readLittleEndian<std::int64_t> (payload))))
                                 : std::nullopt;
        case boolTrueMarker:
        case boolFalseMarker:
            return fixedSize (0) ? std::optional (juce::var (marker == boolTrueMarker)) : std::nullopt;
        case doubleMarker:
        {
            if (! fixedSize (8))
                return std::nullopt;

            const auto bits = readLittleEndian<std::uint64_t> (payload);
            double number;
            std::memcpy (&number, &bits, sizeof (number));
            return juce::var (number);
        }
        case stringMarker:
        {
            // The text runs to its terminator, which the writer includes in the payload.
            const auto* terminator = static_cast<const std::uint8_t*> (std::memchr (payload, 0, payloadSize));
            const auto length = terminator != nullptr ? static_cast<std::size_t> (terminator - payload) : payloadSize;
            const auto text = readText (payload, length);
            return text ? std::optional (juce::var (*text)) : std::nullopt;
        }
        case binaryMarker:
            return limits.plainValuesOnly ? std::nullopt : std::optional (juce::var (juce::MemoryBlock (payload, payloadSize)));
        case arrayMarker:
        {
            if (limits.plainValuesOnly)
                return std::nullopt;

            // A cursor of its own confines the items to this payload, so a wrong size inside
            // cannot reach into the value that follows.
            Cursor items (payload, payloadSize);
            return readArray (items, depth, limits);
        }
        default:
            // Unknown kinds read as nothing, as in the framework.
            return limits.plainValuesOnly ? std::nullopt : std::optional (juce::var());
    }
}

juce::ValueTree readTree (Cursor& input, int depth, const Limits& limits)
{
    // The root has depth 0, so a limit of 64 admits trees at depths 0 to 64 and refuses one at 65.
    if (depth > limits.depth)
        return {};

    const auto type = input.readName();

    if (! type)
        return {};

    juce::ValueTree tree { juce::Identifier (*type) };
    const auto numProperties = input.readCount();

    if (! numProperties)
        return {};

    for (auto i = 0; i < *numProperties; ++i)
    {
        const auto name = input.readName();
        auto value = name ? readVar (input, depth, limits) : std::nullopt;

        if (! value)
            return {};

        // A repeated name replaces the earlier value, so the tree can end up with fewer properties
        // than the count.
        tree.setProperty (juce::Identifier (*name), std::move (*value), nullptr);
    }

    const auto numChildren = input.readCount();

    if (! numChildren)
        return {};

    for (auto i = 0; i < *numChildren; ++i)
    {
        auto child = readTree (input, depth + 1, limits);

        if (! child.isValid())
            return {};

        tree.appendChild (child, nullptr);
    }

    return tree;
}
} // namespace

juce::ValueTree ValueTreeReader::read (const void* data, std::size_t numBytes)
{
    std::size_t numBytesRead = 0;
    return read (data, numBytes, { maximumDepth, false }, numBytesRead);
}

juce::ValueTree ValueTreeReader::read (const void* data, std::size_t numBytes, const Limits& limits, std::size_t& numBytesRead)
{
    numBytesRead = 0;

    if (data == nullptr)
        return {};

    const auto* start = static_cast<const std::uint8_t*> (data);
    Cursor input (start, numBytes);
    // Clamping the caller's depth bounds the recursion, and with it the stack used, whatever
    // limits are passed in.
    auto tree = readTree (input, 0, { std::min (limits.depth, maximumDepth), limits.plainValuesOnly });

    if (tree.isValid())
        numBytesRead = static_cast<std::size_t> (input.current() - start);

    return tree;
}
} // namespace Tonvia::Utilities
