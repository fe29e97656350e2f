#pragma once

namespace Tonvia::Sequencer
{
class SerializedData;

/** Everything that writes itself to, and reads itself from, a serialisation tree. */
class Serializable
{
public:
    virtual ~Serializable() = default;

    virtual SerializedData serialize() const = 0;
    virtual void deserialize (const SerializedData& data) = 0;
};
} // namespace Tonvia::Sequencer
