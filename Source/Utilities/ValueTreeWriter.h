#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Tonvia::Utilities
{
/** Writes the binary form of juce::ValueTree::writeToStream, byte for byte, the counterpart of
    ValueTreeReader. The framework's writer converts every text character by character into a
    temporary copy, which for the megabytes of project text in a saved state is most of the save;
    this one copies a text's bytes in one piece whenever that conversion would give them back
    unchanged, and leaves every other value to the framework. */
class ValueTreeWriter
{
public:
    /** Writes the tree (an invalid tree as the framework writes it: an empty type, no properties,
        no children). */
    static void write (const juce::ValueTree& tree, juce::OutputStream& output);
};
} // namespace Tonvia::Utilities
