/*
 * Serialises a value tree recursively: type name, counted properties, then counted children, each
 * child through write again. Property values go through writeValue, which copies well-formed text
 * straight to the stream and leaves the rest to juce::var.
 */
#include "Utilities/ValueTreeWriter.h"

#include "Utilities/WellFormedUtf8.h"

static_assert (JUCE_STRING_UTF_TYPE == 8, "texts are copied as the UTF-8 bytes the framework stores");

namespace Tonvia::Utilities
{
namespace
{
// The framework's marker of a text value (varMarker_String).
constexpr char textMarker = 5;

void writeValue (const juce::var& value, juce::OutputStream& output)
{
    if (value.isString())
    {
        const auto text = value.toString();
        const auto* bytes = text.toRawUTF8();
        // sizeInBytes includes the terminator, hence the 1 taken off. For "abc" numBytes is 3, so
        // the size written is 5: one marker byte and four bytes of terminated text.
        const auto numBytes = text.getCharPointer().sizeInBytes() - 1;

        if (isWellFormedUtf8 (bytes, numBytes))
        {
            // The framework's layout: the size of marker and terminated text, the marker, the text.
            output.writeCompressedInt (static_cast<int> (numBytes + 2));
            output.writeByte (textMarker);
            output.write (bytes, numBytes + 1);
            return;
        }
    }

    // Text that is not well formed lands here too, so the framework's own conversion decides its
    // bytes.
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
