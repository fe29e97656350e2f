#include "Sequencer/SerializedData.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

// A hostile document may nest arrays thousands deep: only an iterative parse keeps the stack flat.
static_assert ((RAPIDJSON_NAMESPACE::kParseDefaultFlags & RAPIDJSON_NAMESPACE::kParseIterativeFlag) != 0);

// The text is the one cereal's JSON archives make and read; RapidJSON is called directly because
// their stream archives move the text (mostly indentation) one character at a time.
namespace
{
using Tonvia::Sequencer::SerializableTypes;
using Tonvia::Sequencer::SerializedData;
using Json = RAPIDJSON_NAMESPACE::Value;
using JsonWriter = RAPIDJSON_NAMESPACE::PrettyWriter<RAPIDJSON_NAMESPACE::StringBuffer>;

// cereal's default output options: every digit a double needs, four spaces of indent.
constexpr int jsonPrecision = 324;
constexpr unsigned int jsonIndent = 4;

//==============================================================================
// Writing, in cereal's layout: every tree and every class value is an object whose unnamed
// members are called "value0", "value1", ...; lists and the entry map are arrays.
class TreeWriter
{
public:
    explicit TreeWriter (JsonWriter& writerToUse) : writer (writerToUse) {}

    bool writeDocument (const SerializedData& tree)
    {
        writer.StartObject();
        key ("value0");
        const auto written = writeTree (tree, 0);
        writer.EndObject();
        return written;
    }

private:
    void key (const char* name) { writer.Key (name, static_cast<RAPIDJSON_NAMESPACE::SizeType> (std::strlen (name))); }

    void string (const std::string& text) { writer.String (text.c_str(), static_cast<RAPIDJSON_NAMESPACE::SizeType> (text.size())); }

    bool writeTree (const SerializedData& tree, int depth)
    {
        if (depth >= SerializedData::maximumNesting)
            return false;

        writer.StartObject();
        key ("value0");
        writer.StartArray();

        for (const auto& [entryKey, value] : tree.getValues())
        {
            writer.StartObject();
            key ("key");
            string (entryKey);
            key ("value");
            writer.StartObject();
            key ("index");
            writer.Int (static_cast<int> (value.index()));
            key ("data");

            if (! std::visit ([this, depth] (const auto& data) { return writeData (data, depth); }, value))
                return false;

            writer.EndObject();
            writer.EndObject();
        }

        writer.EndArray();
        writer.EndObject();
        return true;
    }

    bool writeData (std::monostate, int)
    {
        writer.StartObject();
        writer.EndObject();
        return true;
    }

    bool writeData (bool data, int) { return writer.Bool (data); }
    bool writeData (unsigned char data, int) { return writer.Int (data); }
    bool writeData (unsigned int data, int) { return writer.Uint (data); }
    bool writeData (int data, int) { return writer.Int (data); }
    bool writeData (float data, int) { return writer.Double (static_cast<double> (data)); }
    bool writeData (double data, int) { return writer.Double (data); }

    bool writeData (const std::string& data, int)
    {
        string (data);
        return true;
    }

    bool writeData (const SerializedData& data, int depth) { return writeTree (data, depth + 1); }

    bool writeData (const std::vector<SerializedData>& data, int depth)
    {
        writer.StartArray();

        for (const auto& tree : data)
            if (! writeTree (tree, depth + 1))
                return false;

        return writer.EndArray();
    }

    template <class Number>
    bool writeData (const std::vector<Number>& data, int depth)
    {
        writer.StartArray();

        for (const auto number : data)
            writeData (number, depth);

        return writer.EndArray();
    }

    bool writeData (const juce::Uuid& data, int)
    {
        writer.StartObject();
        key ("value0");
        string (data.toString().toStdString());
        return writer.EndObject();
    }

    bool writeData (const std::array<unsigned char, 16>& data, int)
    {
        static constexpr const char* names[] = { "value0", "value1", "value2",  "value3",  "value4",  "value5",  "value6",  "value7",
                                                 "value8", "value9", "value10", "value11", "value12", "value13", "value14", "value15" };
        writer.StartObject();

        for (std::size_t i = 0; i < data.size(); ++i)
        {
            key (names[i]);
            writer.Int (data[i]);
        }

        return writer.EndObject();
    }

    JsonWriter& writer;
};

//==============================================================================
// Reading, by cereal's rules: a read by position takes the next member of an object or the next
// element of an array; a read by name takes the member at the position when it has that name,
// otherwise the first member of that name; numbers must fit the alternative they are read as.
struct BrokenDocument
{
};

[[noreturn]] void fail()
{
    throw BrokenDocument();
}

class Node
{
public:
    explicit Node (const Json& value)
    {
        if (value.IsObject())
        {
            members = value.MemberBegin();
            size = value.MemberCount();
            isObject = true;
        }
        else if (value.IsArray())
        {
            elements = value.Begin();
            size = value.Size();
        }
        else
        {
            fail();
        }
    }

    const Json& next()
    {
        if (index >= size)
            fail();

        const auto& value = isObject ? members[static_cast<std::ptrdiff_t> (index)].value : elements[index];
        ++index;
        return value;
    }

    const Json& named (const char* name)
    {
        if (! isObject)
            fail();

        if (index >= size || ! hasName (index, name))
        {
            index = 0;

            while (index < size && ! hasName (index, name))
                ++index;

            if (index == size)
                fail();
        }

        return next();
    }

private:
    // Names compare as C strings, as cereal compares them.
    bool hasName (std::size_t position, const char* name) const
    {
        return std::strcmp (members[static_cast<std::ptrdiff_t> (position)].name.GetString(), name) == 0;
    }

    Json::ConstMemberIterator members;
    const Json* elements = nullptr;
    std::size_t size = 0;
    std::size_t index = 0;
    bool isObject = false;
};

const Json& checked (const Json& value, bool fits)
{
    if (! fits)
        fail();

    return value;
}

unsigned int readUnsigned (const Json& value) { return checked (value, value.IsUint()).GetUint(); }

// Narrow alternatives are read as the wider numbers they are written as; one that does not fit
// is refused, not truncated.
unsigned char readByte (const Json& value)
{
    const auto wide = readUnsigned (value);

    if (wide > std::numeric_limits<unsigned char>::max())
        fail();

    return static_cast<unsigned char> (wide);
}

int readInt (const Json& value) { return checked (value, value.IsInt()).GetInt(); }

double readDouble (const Json& value) { return checked (value, value.IsNumber()).GetDouble(); }

float readFloat (const Json& value)
{
    const auto wide = readDouble (value);

    if (std::isfinite (wide) && std::abs (wide) > static_cast<double> (std::numeric_limits<float>::max()))
        fail();

    return static_cast<float> (wide);
}

// A string ends at its first NUL byte, as cereal reads it.
std::string readString (const Json& value) { return checked (value, value.IsString()).GetString(); }

const Json& readArray (const Json& value) { return checked (value, value.IsArray()); }

template <class Element, class Read>
std::vector<Element> readList (const Json& value, Read read)
{
    const auto& array = readArray (value);
    std::vector<Element> list;
    list.reserve (array.Size());

    for (const auto& element : array.GetArray())
        list.push_back (read (element));

    return list;
}

class TreeReader
{
public:
    // Reads the entries into `values` one by one, so a failure keeps those read before.
    static void readTreeInto (const Json& value, int depth, SerializedData::Values& values)
    {
        Node tree (value);

        if (depth >= SerializedData::maximumNesting)
            fail();

        for (const auto& element : readArray (tree.next()).GetArray())
        {
            Node entry (element);
            auto key = readString (entry.named ("key"));
            auto data = readValue (entry.named ("value"), depth);
            values.emplace (std::move (key), std::move (data));
        }
    }

private:
    static SerializedData readTree (const Json& value, int depth)
    {
        SerializedData::Values values;
        readTreeInto (value, depth, values);
        return SerializedData (std::move (values));
    }

    static SerializableTypes readValue (const Json& value, int depth)
    {
        Node node (value);
        const auto index = readInt (node.named ("index"));

        if (index < 0 || index >= static_cast<int> (std::variant_size_v<SerializableTypes>))
            fail();

        const auto& data = node.named ("data");

        switch (index)
        {
            case 0: Node { data }; return std::monostate {}; // any object or array, whatever it holds
            case 1: return checked (data, data.IsBool()).GetBool();
            case 2: return readByte (data);
            case 3: return readUnsigned (data);
            case 4: return readInt (data);
            case 5: return readFloat (data);
            case 6: return readDouble (data);
            case 7: return readString (data);
            case 8: return readTree (data, depth + 1);
            case 9: return readList<SerializedData> (data, [depth] (const Json& tree) { return readTree (tree, depth + 1); });
            case 10: return readList<int> (data, readInt);
            case 11: return readList<unsigned char> (data, readByte);
            case 12: return readList<unsigned int> (data, readUnsigned);
            case 13: return juce::Uuid (juce::String (readString (Node (data).next())));
            default: break;
        }

        Node bytes (data);
        std::array<unsigned char, 16> array {};

        for (auto& byte : array)
            byte = readByte (bytes.next());

        return array;
    }
};
} // namespace

namespace Tonvia::Sequencer
{
void SerializedData::set (std::string key, SerializableTypes value)
{
    values.insert_or_assign (std::move (key), std::move (value));
}

bool SerializedData::has (const std::string& key) const
{
    return values.find (key) != values.end();
}

std::any SerializedData::SerializableTypesToAny (const SerializableTypes& value)
{
    return std::visit ([] (const auto& alternative) { return std::any (alternative); }, value);
}

namespace
{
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

SerializableTypes SerializedData::anyToSerializableTypes (const std::any& value)
{
    return alternativeHeldBy (value, std::make_index_sequence<std::variant_size_v<SerializableTypes>>());
}

std::string SerializedData::toJSONString() const
{
    RAPIDJSON_NAMESPACE::StringBuffer buffer;
    JsonWriter writer (buffer);
    writer.SetMaxDecimalPlaces (jsonPrecision);
    writer.SetIndent (' ', jsonIndent);

    if (! TreeWriter (writer).writeDocument (*this))
        return {};

    return { buffer.GetString(), buffer.GetSize() };
}

SerializedData SerializedData::fromJSONString (const std::string& text)
{
    bool complete = false;
    return fromJSONString (text, complete);
}

SerializedData SerializedData::fromJSONString (const std::string& text, bool& complete)
{
    SerializedData tree;
    complete = false;

    if (text.empty())
        return tree;

    // Parsed up to the first NUL byte, as a stream reader would stop there. The SSE2 scans read
    // whole aligned 16-byte blocks, so the copy parsed in place has room for one behind the text.
    constexpr std::size_t scanPadding = 16;
    auto buffer = std::make_unique_for_overwrite<char[]> (text.size() + scanPadding);
    std::memcpy (buffer.get(), text.data(), text.size());
    std::memset (buffer.get() + text.size(), 0, scanPadding);

    RAPIDJSON_NAMESPACE::Document document;
    document.ParseInsitu (buffer.get());

    if (document.HasParseError())
        return tree;

    try
    {
        TreeReader::readTreeInto (Node (document).next(), 0, tree.values);
        complete = true;
    }
    catch (const BrokenDocument&)
    {
        // The tree keeps the entries read before.
    }

    return tree;
}

SerializedData operator+ (SerializedData& first, SerializedData& second)
{
    first.values.merge (second.values);
    return first;
}
} // namespace Tonvia::Sequencer
