#pragma once

#include "Data/ExpressionEvent.h"
#include "Data/MetaData.h"

#include <vector>

namespace Tonvia::Data
{
/** A phrase: its header and its note events, copied by value. */
struct ExpressionsData
{
    MetaData metaData;
    std::vector<ExpressionEvent> events;

    /** Reads the cache form. An event count larger than the bytes left clears ok before reserving. */
    static ExpressionsData deserialize (juce::InputStream& in, bool& ok);

    /** Writes the cache form: the header, the event count and the events. */
    void serialize (juce::OutputStream& out) const;

    bool operator== (const ExpressionsData&) const = default;
};
} // namespace Tonvia::Data
