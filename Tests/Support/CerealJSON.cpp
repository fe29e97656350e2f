// The adapter that carries the nesting depth through a load is among cereal's experimental parts.
#define CEREAL_FUTURE_EXPERIMENTAL

// cereal reports a broken document through RapidJSON assertions that throw, while the program's own
// RapidJSON code keeps the library's plain assertions: the two must not share template instances.
#define RAPIDJSON_NAMESPACE tonvia_cereal_rapidjson
#define RAPIDJSON_NAMESPACE_BEGIN namespace RAPIDJSON_NAMESPACE {
#define RAPIDJSON_NAMESPACE_END }

#include "Support/CerealJSON.h"

#include <cereal/archives/adapters.hpp>
#include <cereal/archives/json.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/unordered_map.hpp>
#include <cereal/types/variant.hpp>
#include <cereal/types/vector.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <sstream>
#include <streambuf>
#include <utility>

namespace cereal
{
void save (JSONOutputArchive& archive, const juce::Uuid& uuid)
{
    archive (uuid.toString().toStdString());
}

void load (JSONInputArchive& archive, juce::Uuid& uuid)
{
    std::string text;
    archive (text);
    uuid = juce::Uuid (juce::String (text));
}
} // namespace cereal

namespace Tonvia::Sequencer
{
// A tree is its entry map. Found by cereal through the tree's namespace.
void save (cereal::JSONOutputArchive& archive, const SerializedData& tree);
void load (cereal::JSONInputArchive& archive, SerializedData& tree);

// Takes the place of cereal's own variant load for this archive, which narrows bytes and floats
// without a check.
void load (cereal::JSONInputArchive& archive, SerializableTypes& value);
} // namespace Tonvia::Sequencer

namespace
{
using Tonvia::Sequencer::SerializableTypes;
using Tonvia::Sequencer::SerializedData;

// How many trees the load is inside; travels with the archive.
struct NestingDepth
{
    int levels = 0;
};

// Lets the archive read the text where it lies, without the copy an std::istringstream makes.
class TextReadBuffer : public std::streambuf
{
public:
    explicit TextReadBuffer (const std::string& text)
    {
        // The get area is only ever read.
        auto* start = const_cast<char*> (text.data());
        setg (start, start, start + text.size());
    }
};

template <class Value>
Value loadData (cereal::JSONInputArchive& archive)
{
    Value data {};
    archive (cereal::make_nvp ("data", data));
    return data;
}

// Narrow alternatives are read as the wider numbers they are written as; one that does not fit
// is refused, not truncated.
unsigned char byteFrom (unsigned int value)
{
    if (value > std::numeric_limits<unsigned char>::max())
        throw cereal::Exception ("byte out of range");

    return static_cast<unsigned char> (value);
}

float floatFrom (double value)
{
    if (std::isfinite (value) && std::abs (value) > static_cast<double> (std::numeric_limits<float>::max()))
        throw cereal::Exception ("float out of range");

    return static_cast<float> (value);
}

template <class Bytes, class Wide>
Bytes bytesFrom (const Wide& wide, Bytes bytes)
{
    std::transform (wide.begin(), wide.end(), bytes.begin(), byteFrom);
    return bytes;
}

template <>
unsigned char loadData (cereal::JSONInputArchive& archive)
{
    return byteFrom (loadData<unsigned int> (archive));
}

template <>
float loadData (cereal::JSONInputArchive& archive)
{
    return floatFrom (loadData<double> (archive));
}

template <>
std::vector<unsigned char> loadData (cereal::JSONInputArchive& archive)
{
    const auto wide = loadData<std::vector<unsigned int>> (archive);
    return bytesFrom (wide, std::vector<unsigned char> (wide.size()));
}

template <>
std::array<unsigned char, 16> loadData (cereal::JSONInputArchive& archive)
{
    return bytesFrom (loadData<std::array<unsigned int, 16>> (archive), std::array<unsigned char, 16> {});
}

template <std::size_t... Index>
SerializableTypes loadAlternative (cereal::JSONInputArchive& archive, std::int32_t index, std::index_sequence<Index...>)
{
    SerializableTypes value;
    const auto known = ((index == static_cast<std::int32_t> (Index)
                         && (value.emplace<Index> (loadData<std::variant_alternative_t<Index, SerializableTypes>> (archive)), true))
                        || ...);

    if (! known)
        throw cereal::Exception ("unknown alternative");

    return value;
}
} // namespace

namespace Tonvia::Sequencer
{
void load (cereal::JSONInputArchive& archive, SerializableTypes& value)
{
    std::int32_t index = -1;
    archive (cereal::make_nvp ("index", index));
    value = loadAlternative (archive, index, std::make_index_sequence<std::variant_size_v<SerializableTypes>>());
}

void save (cereal::JSONOutputArchive& archive, const SerializedData& tree)
{
    archive (tree.getValues());
}

void load (cereal::JSONInputArchive& archive, SerializedData& tree)
{
    auto& depth = cereal::get_user_data<NestingDepth> (archive);

    if (depth.levels >= SerializedData::maximumNesting)
        throw cereal::Exception ("trees nested too deeply");

    // The entries are read in place, so a failure keeps those read before it.
    SerializedData::Values values;
    ++depth.levels;

    try
    {
        archive (values);
    }
    catch (...)
    {
        tree = SerializedData (std::move (values));
        throw;
    }

    --depth.levels;
    tree = SerializedData (std::move (values));
}
} // namespace Tonvia::Sequencer

namespace Tonvia::Test
{
std::string toCerealJSONString (const Sequencer::SerializedData& tree)
{
    std::ostringstream stream;

    {
        cereal::JSONOutputArchive archive (stream, cereal::JSONOutputArchive::Options::Default());
        archive (tree);
    } // the archive closes the root object as it goes

    return std::move (stream).str();
}

Sequencer::SerializedData fromCerealJSONString (const std::string& text, bool& complete)
{
    Sequencer::SerializedData tree;
    complete = false;

    if (text.empty())
        return tree;

    try
    {
        TextReadBuffer buffer (text);
        std::istream stream (&buffer);
        NestingDepth depth;
        cereal::UserDataAdapter<NestingDepth, cereal::JSONInputArchive> archive (depth, stream);
        archive (tree);
        complete = true;
    }
    catch (const std::exception&)
    {
        // cereal reports a text that does not parse, and a structure that breaks off, by throwing.
    }

    return tree;
}
} // namespace Tonvia::Test
