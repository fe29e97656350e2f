#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Analysis
{
/** Walks the chunks and events of a standard MIDI file before the framework reads it: the
    framework refuses cut chunks and trailing bytes, but stops silently at a bad event and
    keeps the track's start, which would import part of a damaged file as if it were whole.
    Its reader also walks system-exclusive events its own way (an F0 event ends at its first F7
    or status byte, an F7 event is one byte long), so a file whose sysex it would read otherwise
    than declared is refused too: it would gain notes and shift the events after it. */
class MidiFileCheck
{
public:
    /** "Not a standard MIDI file" without a valid header, "The MIDI file is damaged" for a cut
        or overlong chunk, trailing bytes, an event that does not end inside its track or a
        sysex event the framework would not read as declared. */
    static juce::Result check (const juce::MemoryBlock& data);

private:
    static bool isTrackWhole (const juce::uint8* data, size_t size);
};
} // namespace Tonvia::Analysis
