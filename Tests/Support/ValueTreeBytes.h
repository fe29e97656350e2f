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

/** The header and a state tree whose one child is named with the single byte 0x80, which is
    no UTF-8: 37 bytes. */
inline juce::MemoryBlock stateBlockWithAMalformedName()
{
    juce::MemoryBlock block;
    block.loadFromHexString ("544e564133303030303030312e303031746f6e766961335f73746174650000010180000000");
    return block;
}

/** Every kind of value the framework writes, two levels of children and a value array. */
inline juce::ValueTree makeRichTree()
{
    juce::ValueTree root ("tonvia3_state");
    root.setProperty ("int", 42, nullptr);
    root.setProperty ("negative", -7, nullptr);
    root.setProperty ("int64", juce::int64 (1) << 40, nullptr);
    root.setProperty ("double", 0.125, nullptr);
    root.setProperty ("on", true, nullptr);
    root.setProperty ("off", false, nullptr);
    root.setProperty ("text", juce::String (juce::CharPointer_UTF8 ("B\xe2\x99\xad major")), nullptr);
    root.setProperty ("empty", juce::String(), nullptr);
    root.setProperty ("binary", juce::var (juce::MemoryBlock ("\x01\x00\x02", 3)), nullptr);
    root.setProperty ("array", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.5 } }, nullptr);

    juce::ValueTree child ("hidden_param");
    child.setProperty ("param_name", "bpm", nullptr);
    child.setProperty ("param_val", 120.0, nullptr);
    child.appendChild (juce::ValueTree ("Grandchild"), nullptr);
    root.appendChild (child, nullptr);
    root.appendChild (juce::ValueTree ("Sequencer"), nullptr);
    return root;
}
} // namespace Tonvia::Test
