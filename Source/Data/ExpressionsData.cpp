/*
 * Stores a phrase as its header, an event count and the events, and reads them back in that order.
 * The shared ok flag stops reading at the first failure, and the caller must check it, because a
 * partial phrase is still returned.
 */
#include "Data/ExpressionsData.h"

#include "Data/ReadValue.h"

namespace Tonvia::Data
{
namespace
{
// Eight 32-bit fields per event, so 100 events need 3200 bytes; it must match what ExpressionEvent
// writes.
constexpr std::int64_t eventBytes = 8 * 4;
}

ExpressionsData ExpressionsData::deserialize (juce::InputStream& in, bool& ok)
{
    ExpressionsData data;
    data.metaData = MetaData::deserialize (in, ok);

    std::int32_t count = 0;
    readValue (in, count, ok, "event count");

    if (! ok || count <= 0)
        return data;

    if (! fitsInStream (in, count, eventBytes))
    {
        ok = false;
        return data;
    }

    data.events.reserve (static_cast<size_t> (count));

    for (std::int32_t i = 0; i < count && ok; ++i)
    {
        auto event = ExpressionEvent::deserialize (in, ok);

        if (ok)
            data.events.push_back (event);
    }

    return data;
}

void ExpressionsData::serialize (juce::OutputStream& out) const
{
    metaData.serialize (out);
    writeValue (out, static_cast<std::int32_t> (events.size()));

    for (const auto& event : events)
        event.serialize (out);
}
} // namespace Tonvia::Data
