#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Tonvia::State
{
/** The fretboard's settings; minimal for now: the state-tree hooks only. */
class FretboardModel
{
public:
    /** Writes the child "FretboardModel" of the state tree; nothing yet. */
    void serialize (juce::ValueTree&) {}

    /** Reads the child "FretboardModel" of the state tree; nothing yet. */
    void deserialize (juce::ValueTree&) {}
};
} // namespace Tonvia::State
