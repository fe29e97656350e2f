/*
 * Stores a phrase header as a flat run of 32-bit integers with the note list, preceded by its
 * count, before the last field. Reading and writing must keep the same field order, since the
 * stream carries no names.
 */
#include "Data/MetaData.h"

#include "Data/ReadValue.h"

namespace Tonvia::Data
{
MetaData MetaData::deserialize (juce::InputStream& in, bool& ok)
{
    MetaData meta;
    readValue (in, meta.ticksPerBeat, ok, "ticksPerBeat");
    readValue (in, meta.timeSignature.numerator, ok, "numerator");
    readValue (in, meta.timeSignature.denominator, ok, "denominator");

    std::int32_t count = 0;
    readValue (in, count, ok, "allNotesNumber count");

    // A zero or negative count reads no notes and leaves ok set.
    if (ok && count > 0)
    {
        // Four bytes per note: a count of 50 needs 200 bytes left.
        if (! fitsInStream (in, count, 4))
        {
            ok = false;
            return meta;
        }

        meta.allNotesNumber.reserve (static_cast<size_t> (count));

        for (std::int32_t i = 0; i < count && ok; ++i)
        {
            std::int32_t note = 0;
            readValue (in, note, ok, "allNotesNumber");

            if (ok)
                meta.allNotesNumber.push_back (note);
        }
    }

    // Does nothing if a note failed above, so lastPosition then stays 0.
    readValue (in, meta.lastPosition, ok, "lastPosition");
    return meta;
}

void MetaData::serialize (juce::OutputStream& out) const
{
    writeValue (out, ticksPerBeat);
    writeValue (out, timeSignature.numerator);
    writeValue (out, timeSignature.denominator);
    writeValue (out, static_cast<std::int32_t> (allNotesNumber.size()));

    for (auto note : allNotesNumber)
        writeValue (out, note);

    writeValue (out, lastPosition);
}
} // namespace Tonvia::Data
