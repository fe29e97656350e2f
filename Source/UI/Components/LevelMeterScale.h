#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Tonvia::UI::Components
{
/** The meters' scale: a linear gain in decibels (floor −100 dB) clamped to −60 … +6 dB and mapped
    linearly onto 0 … 1 of a bar. 1.0 (0 dB) fills 60/66. */
inline float levelToBarProportion (float level)
{
    const auto decibels = juce::jlimit (-60.0f, 6.0f, juce::Decibels::gainToDecibels (level, -100.0f));
    return juce::jlimit (0.0f, 1.0f, (decibels + 60.0f) / 66.0f);
}

/** Whether two levels differ enough to repaint. */
inline bool levelsDiffer (float a, float b) { return ! juce::approximatelyEqual (a, b); }
} // namespace Tonvia::UI::Components
