#include "Utilities/ValueTreeWriter.h"

#include <cstdint>
#include <cstring>

static_assert (JUCE_STRING_UTF_TYPE == 8, "texts are copied as the UTF-8 bytes the framework stores");

namespace Tonvia::Utilities
{
namespace
{
// The framework's marker of a text value (varMarker_String).
constexpr char textMarker = 5;

struct Sequence
{
    std::uint8_t leadMask;
    std::uint8_t lead;
    std::size_t continuations;
    std::uint32_t smallest;
};

// Well-formed UTF-8 sequences in their shortest form: the only ones the framework's
// character-by-character conversion writes back as they stand.
constexpr Sequence sequences[] { { 0xe0, 0xc0, 1, 0x80 }, { 0xf0, 0xe0, 2, 0x800 }, { 0xf8, 0xf0, 3, 0x10000 } };

bool isAsciiWord (const std::uint8_t* bytes) noexcept
{
    std::uint64_t word;
    std::memcpy (&word, bytes, sizeof (word));
    return (word & 0x8080808080808080ull) == 0;
}

// The length of the sequence at the start of bytes, or 0 when the conversion would change it.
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

bool convertsUnchanged (const char* text, std::size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text);
    std::size_t i = 0;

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

void writeValue (const juce::var& value, juce::OutputStream& output)
{
    if (value.isString())
    {
        const auto text = value.toString();
        const auto* bytes = text.toRawUTF8();
        const auto numBytes = text.getCharPointer().sizeInBytes() - 1;

        if (convertsUnchanged (bytes, numBytes))
        {
            // The framework's layout: the size of marker and terminated text, the marker, the text.
            output.writeCompressedInt (static_cast<int> (numBytes + 2));
            output.writeByte (textMarker);
            output.write (bytes, numBytes + 1);
            return;
        }
    }

    value.writeToStream (output);
}
} // namespace

void ValueTreeWriter::write (const juce::ValueTree& tree, juce::OutputStream& output)
{
    if (! tree.isValid())
    {
        tree.writeToStream (output);
        return;
    }

    output.writeString (tree.getType().toString());
    output.writeCompressedInt (tree.getNumProperties());

    for (auto i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        output.writeString (name.toString());
        writeValue (*tree.getPropertyPointer (name), output);
    }

    output.writeCompressedInt (tree.getNumChildren());

    for (const auto& child : tree)
        write (child, output);
}
} // namespace Tonvia::Utilities
