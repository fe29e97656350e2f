#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Analysis
{
/** Walks the chunks and events of a standard MIDI file before the framework reads it: the
    framework refuses cut chunks and trailing bytes, but stops silently at a bad event and
    keeps the track's start, which would import part of a damaged file as if it were whole. */
class MidiFileCheck
{
public:
    /** "Not a standard MIDI file" without a valid header, "The MIDI file is damaged" for a cut
        or overlong chunk, trailing bytes or an event that does not end inside its track. */
    static juce::Result check (const juce::MemoryBlock& data);

private:
    static bool isTrackWhole (const juce::uint8* data, size_t size);
};
} // namespace Tonvia::Analysis
