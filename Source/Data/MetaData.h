#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace Tonvia::Data
{
/** The header of a phrase: its resolution, time signature, notes and length. */
struct MetaData
{
    /** A phrase's time signature. */
    struct TimeSignature
    {
        std::int32_t numerator = 4;
        std::int32_t denominator = 4;

        bool operator== (const TimeSignature&) const = default;
    };

    /** Ticks per beat (a quarter note) of every tick value of the set. */
    std::int32_t ticksPerBeat = 0;
    /** 4/4 when the source gives none. */
    TimeSignature timeSignature;
    /** The distinct MIDI notes of the phrase, lowest first; events index into it. */
    std::vector<std::int32_t> allNotesNumber;
    /** Length of the phrase in ticks. */
    std::int32_t lastPosition = 0;

    /** Reads the cache form. A note count larger than the bytes left clears ok before reserving. */
    static MetaData deserialize (juce::InputStream& in, bool& ok);

    /** Writes the cache form. */
    void serialize (juce::OutputStream& out) const;

    bool operator== (const MetaData&) const = default;
};
} // namespace Tonvia::Data
