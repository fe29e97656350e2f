#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace Tonvia::Test
{
/** A dense loop for real-time checks: sixteen notes a quarter over 8 quarters (960 ticks a
    quarter), each 50 ticks long, pairs matched. */
std::unique_ptr<juce::MidiMessageSequence> makeBusySequence();
} // namespace Tonvia::Test
