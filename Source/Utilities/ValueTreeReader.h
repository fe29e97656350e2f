#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

namespace Tonvia::Utilities
{
/** Reads the binary form that juce::ValueTree::writeToStream writes, trusting nothing in the
    bytes: every count is checked against the bytes that are left, nesting is limited, and data
    that ends early, holds an empty name, a malformed value or a text that is not UTF-8 in shortest
    form (which no writer would give back as it was read) fails as a whole. The framework's
    reader instead believes the counts (a few bytes can keep it busy for minutes) and returns a
    shorter tree for a truncated stream. Bytes after the tree are ignored, as the framework does. */
class ValueTreeReader
{
public:
    /** Deepest nesting of trees and value arrays that is read. */
    static constexpr int maximumDepth = 64;

    /** What a reader of one kind of data accepts besides the form itself. */
    struct Limits
    {
        /** Deepest nesting read; at most maximumDepth. */
        int depth;
        /** True refuses value arrays, binary blocks and unknown kinds of value. */
        bool plainValuesOnly;
    };

    /** The tree held by the bytes, or an invalid tree when they do not form a whole one. */
    static juce::ValueTree read (const void* data, std::size_t numBytes);

    /** As above within the limits; numBytesRead receives the bytes the tree takes (0 when it is
        refused), for data in which more follows. */
    static juce::ValueTree read (const void* data, std::size_t numBytes, const Limits& limits, std::size_t& numBytesRead);
};
} // namespace Tonvia::Utilities
