/*
 * Stores a start and a length as two doubles in a serialized tree and reads them back, with 0.0
 * for whatever is missing.
 */
#include "Sequencer/TimeInterval.h"

namespace Tonvia::Sequencer
{
SerializedData TimeInterval::serialize() const
{
    SerializedData tree;
    tree.set ("timeStart", timeStart);
    tree.set ("timeLength", timeLength);
    return tree;
}

void TimeInterval::deserialize (const SerializedData& data)
{
    timeStart = data.getOrDefault ("timeStart", 0.0);
    timeLength = data.getOrDefault ("timeLength", 0.0);
}
} // namespace Tonvia::Sequencer
