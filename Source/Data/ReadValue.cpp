/*
 * Writes little-endian integers and length-prefixed texts; the prefix counts UTF-8 bytes, not
 * characters, so "é" is stored as 2.
 */
#include "Data/ReadValue.h"

namespace Tonvia::Data
{
void writeValue (juce::OutputStream& out, std::int32_t value)
{
    out.writeInt (value);
}

void writeValue (juce::OutputStream& out, const juce::String& value)
{
    const auto size = value.getNumBytesAsUTF8();
    out.writeInt (static_cast<int> (size));
    out.write (value.toRawUTF8(), size);
}
} // namespace Tonvia::Data
