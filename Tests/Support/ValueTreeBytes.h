#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Tonvia::Test
{
/** The tree in the framework's binary form, as states and the preferences file hold it. */
inline juce::MemoryBlock toBytes (const juce::ValueTree& tree)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream output (bytes, false);
    tree.writeToStream (output);
    output.flush();
    return bytes;
}
} // namespace Tonvia::Test
