#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Tonvia::Data
{
/** One fretboard tuning: the MIDI pitch of each open string, lowest first (-1: no such string). */
struct FretboardTuning
{
    juce::String name;
    /** "Standard", "Custom", "Baritone", "Regular", "Bass" or "Other". */
    juce::String category;
    juce::Uuid uuid { juce::Uuid::null() };
    /** Numeric identity and sort key. */
    int id = 0;
    std::vector<int> openStringMIDIPitchs;

    bool operator== (const FretboardTuning&) const = default;
};
} // namespace Tonvia::Data
