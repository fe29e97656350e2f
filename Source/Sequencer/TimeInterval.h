#pragma once

#include "Sequencer/Serializable.h"
#include "Sequencer/SerializedData.h"

namespace Tonvia::Sequencer
{
/** A start and a length in ticks (960 per quarter note). A negative length is kept as given:
    the notes of a chord use it to last to the end of their clip. */
class TimeInterval : public Serializable
{
public:
    TimeInterval() = default;
    TimeInterval (double start, double length) noexcept : timeStart (start), timeLength (length) {}

    SerializedData serialize() const override;

    /** Both fields are always assigned: 0.0 for a missing entry or one that is not a double. */
    void deserialize (const SerializedData& data) override;

    double timeStart = 0.0;
    double timeLength = 0.0;
};
} // namespace Tonvia::Sequencer
