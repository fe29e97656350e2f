#include "Analyser/MidiFileCheck.h"

namespace Tonvia::Analysis
{
namespace
{
juce::uint32 readBigEndian32 (const juce::uint8* bytes)
{
    return juce::ByteOrder::bigEndianInt (bytes);
}

// A variable-length quantity of at most four bytes; false when it runs past the end.
bool readVariableLength (const juce::uint8* data, size_t size, size_t& position, juce::uint32& value)
{
    value = 0;

    for (int i = 0; i < 4; ++i)
    {
        if (position >= size)
            return false;

        const auto byte = data[position++];
        value = (value << 7) | (byte & 0x7f);

        if ((byte & 0x80) == 0)
            return true;
    }

    return false;
}

// Where the framework's reader ends a sysex event whose F0 is at start: it takes the length's
// bytes, then data up to and with the first F7, or up to the first other status byte, whatever
// the declared length says.
size_t readerEndOfSysex (const juce::uint8* data, size_t size, size_t start)
{
    auto lengthRead = false;

    for (auto position = start + 1; position < size; ++position)
    {
        if (data[position] < 0x80)
            lengthRead = true;
        else if (data[position] == 0xf7)
            return position + 1;
        else if (lengthRead)
            return position;
    }

    return size;
}

int dataBytesOfChannelMessage (juce::uint8 status)
{
    const auto kind = status & 0xf0;
    return kind == 0xc0 || kind == 0xd0 ? 1 : 2;
}
} // namespace

juce::Result MidiFileCheck::check (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    const auto size = block.getSize();
    const auto notStandard = juce::Result::fail ("Not a standard MIDI file");
    const auto damaged = juce::Result::fail ("The MIDI file is damaged");

    if (size < 14 || std::memcmp (data, "MThd", 4) != 0 || readBigEndian32 (data + 4) < 6)
        return notStandard;

    const auto headerEnd = 8 + static_cast<size_t> (readBigEndian32 (data + 4));

    if (headerEnd > size)
        return damaged;

    for (auto position = headerEnd; position < size;)
    {
        if (size - position < 8)
            return damaged;

        const auto length = static_cast<size_t> (readBigEndian32 (data + position + 4));
        const auto body = position + 8;

        if (length > size - body)
            return damaged;

        if (std::memcmp (data + position, "MTrk", 4) == 0 && ! isTrackWhole (data + body, length))
            return damaged;

        position = body + length;
    }

    return juce::Result::ok();
}

bool MidiFileCheck::isTrackWhole (const juce::uint8* data, size_t size)
{
    size_t position = 0;
    juce::uint8 runningStatus = 0;

    while (position < size)
    {
        juce::uint32 delta = 0;

        if (! readVariableLength (data, size, position, delta) || position >= size)
            return false;

        const auto start = position;
        const auto status = data[position];

        // The reader takes an F7 event's status byte alone and its length and data as the events
        // that follow, so such a file would gain notes that were never written.
        if (status == 0xf7)
            return false;

        if (status == 0xff || status == 0xf0)
        {
            position += status == 0xff ? 2 : 1;
            juce::uint32 length = 0;

            if (position > size || ! readVariableLength (data, size, position, length) || length > size - position)
                return false;

            position += length;
            runningStatus = 0;

            if (status == 0xf0 && readerEndOfSysex (data, size, start) != position)
                return false;

            continue;
        }

        if (status >= 0xf0)
            return false;

        if (status & 0x80)
        {
            runningStatus = status;
            ++position;
        }
        else if (runningStatus == 0)
        {
            return false;
        }

        const auto dataBytes = static_cast<size_t> (dataBytesOfChannelMessage (runningStatus));

        if (dataBytes > size - position)
            return false;

        for (size_t i = 0; i < dataBytes; ++i)
            if (data[position + i] & 0x80)
                return false;

        position += dataBytes;
    }

    return true;
}
} // namespace Tonvia::Analysis
