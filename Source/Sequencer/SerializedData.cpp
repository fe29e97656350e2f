#include "Sequencer/SerializedData.h"

#include "Sequencer/JsonTreeReader.h"
#include "Sequencer/JsonTreeWriter.h"

#include <cstddef>
#include <utility>

namespace
{
using Tonvia::Sequencer::SerializableTypes;

template <std::size_t Index>
bool takeAlternativeIfHeld (const std::any& value, SerializableTypes& result)
{
    using Alternative = std::variant_alternative_t<Index, SerializableTypes>;

    if (const auto* held = std::any_cast<Alternative> (&value))
    {
        result.emplace<Index> (*held);
        return true;
    }

    return false;
}

template <std::size_t... Index>
SerializableTypes alternativeHeldBy (const std::any& value, std::index_sequence<Index...>)
{
    SerializableTypes result;
    (void) (takeAlternativeIfHeld<Index> (value, result) || ...);
    return result;
}
} // namespace

namespace Tonvia::Sequencer
{
void SerializedData::set (const std::string& key, const SerializableTypes& value)
{
    values.insert_or_assign (key, value);
}

bool SerializedData::has (const std::string& key) const
{
    return values.find (key) != values.end();
}

std::any SerializedData::SerializableTypesToAny (const SerializableTypes& value)
{
    return std::visit ([] (const auto& alternative) { return std::any (alternative); }, value);
}

SerializableTypes SerializedData::anyToSerializableTypes (const std::any& value)
{
    return alternativeHeldBy (value, std::make_index_sequence<std::variant_size_v<SerializableTypes>>());
}

std::string SerializedData::toJSONString() const
{
    return JsonTreeWriter::write (*this);
}

SerializedData SerializedData::fromJSONString (const std::string& text)
{
    return JsonTreeReader::read (text);
}

SerializedData operator+ (SerializedData& first, SerializedData& second)
{
    first.values.merge (second.values);
    return first;
}
} // namespace Tonvia::Sequencer
