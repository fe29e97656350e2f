/*
 * Builds one-track MIDI files around a single C4, with a different sysex or escape event between
 * its note-on and note-off, and runs each through MidiFileCheck. An accepted file is then parsed
 * with juce::MidiFile, so the verdict is held against the reader's own result; a refused one must
 * give the exact error message.
 */
#include "Analyser/MidiFileCheck.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <string>

namespace Tonvia::Analysis
{
namespace
{
// A type-0 file at 96 ticks per quarter note holding one track of these bytes.
juce::MemoryBlock fileWithTrack (const juce::String& trackHex)
{
    juce::MemoryBlock track;
    track.loadFromHexString (trackHex);
    juce::MemoryBlock file;
    file.loadFromHexString ("4d546864000000060000000100604d54726b");
    // MIDI chunk lengths are big-endian, so the size is swapped before its raw bytes are appended.
    const auto size = juce::ByteOrder::swapIfLittleEndian (static_cast<juce::uint32> (track.getSize()));
    file.append (&size, 4);
    file.append (track.getData(), track.getSize());
    return file;
}

// The note-ons the framework's reader finds: (tick, key, velocity).
std::vector<std::tuple<double, int, int>> notesReadByTheFramework (const juce::MemoryBlock& data)
{
    juce::MemoryInputStream stream (data, false);
    juce::MidiFile file;
    std::vector<std::tuple<double, int, int>> notes;

    // A failed read leaves the list empty, which can't equal the one expected note. Passing true
    // counts note-ons of velocity 0 too, so a silent phantom shows.
    if (file.readFrom (stream))
        for (const auto* event : *file.getTrack (0))
            if (event->message.isNoteOn (true))
                notes.emplace_back (event->message.getTimeStamp(), event->message.getNoteNumber(), event->message.getVelocity());

    return notes;
}

struct SysexCase
{
    const char* description;
    std::string trackHex; // between a note-on of C4 at 0 and its note-off 480 ticks later
    bool accepted;
};

// The length 81 48 is 1 * 128 + 72 = 200: 398 hex digits give 199 bytes, and f7 the last. After an
// open packet, the note-off's delta begins with 83, whose high bit ends the data; a delta of 00
// doesn't.
const SysexCase sysexCases[] {
    { "no sysex", "", true },
    { "a sysex ended by its F7", "00f0057e7f0901f7", true },
    { "an empty sysex", "00f001f7", true },
    { "a sysex whose length takes two bytes", "00f08148" + std::string (398, '1') + "f7", true },
    { "an escape event, whose length and data the reader takes for a note", "00f7021020", false },
    { "an escape event holding a status byte", "00f701f7", false },
    { "a sysex packet left open before a long delta, where the reader ends it too", "00f003434410", true },
    { "a sysex packet left open, whose next delta the reader takes for data", "00f00343441000b00764", false },
    { "a sysex with an F7 inside its declared data", "00f00441f71020", false },
};
} // namespace

TEST (MidiFileCheckTest, PassesOnlySysexTheFrameworksReaderReadsAsDeclared)
{
    for (const auto& row : sysexCases)
    {
        SCOPED_TRACE (row.description);
        // The delta 83 60 is 3 * 128 + 96 = 480 ticks.
        const auto data = fileWithTrack ("00903c64" + juce::String (row.trackHex) + "8360803c0000ff2f00");
        const auto result = MidiFileCheck::check (data);
        EXPECT_EQ (result.wasOk(), row.accepted) << result.getErrorMessage();

        // What passes reads as written: one C4, no phantom note, nothing shifted.
        if (result.wasOk())
            EXPECT_EQ (notesReadByTheFramework (data), (std::vector<std::tuple<double, int, int>> { { 0.0, 60, 100 } }));
        else
            EXPECT_EQ (result.getErrorMessage(), "The MIDI file is damaged");
    }
}
} // namespace Tonvia::Analysis
