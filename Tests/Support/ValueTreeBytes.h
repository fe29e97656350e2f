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
