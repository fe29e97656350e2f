#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Tonvia::Test
{
/** The message at the tick. */
inline juce::MidiMessage at (juce::MidiMessage message, double tick)
{
    message.setTimeStamp (tick);
    return message;
}

/** A chord of the notes on channel 1 from `start` to `end`. */
inline void addChord (juce::MidiMessageSequence& track, const std::vector<int>& notes, double start, double end)
{
    for (const auto note : notes)
    {
        track.addEvent (at (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), start));
        track.addEvent (at (juce::MidiMessage::noteOff (1, note), end));
    }
}

/** The file as a standard MIDI file on disk holds it. */
inline juce::MemoryBlock midiFileBytes (const juce::MidiFile& file)
{
    juce::MemoryOutputStream stream;
    file.writeTo (stream, 1);
    return stream.getMemoryBlock();
}

/** One track of triads a quarter note apart (960 ticks), each released before the next: with
    thousands, far more than one slice of an import writes. */
inline juce::MemoryBlock manyChordsFile (int numChords)
{
    juce::MidiMessageSequence track;

    for (int c = 0; c < numChords; ++c)
        addChord (track, { 48 + c % 12, 52 + c % 12, 55 + c % 12 }, c * 960.0, c * 960.0 + 900.0);

    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    return midiFileBytes (file);
}
} // namespace Tonvia::Test
