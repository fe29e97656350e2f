#include "Sequencer/SerializedData.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#if JUCE_LINUX
 #include <sys/mman.h>
#endif

// A hostile document may nest arrays thousands deep: only an iterative parse keeps the stack flat.
static_assert ((RAPIDJSON_NAMESPACE::kParseDefaultFlags & RAPIDJSON_NAMESPACE::kParseIterativeFlag) != 0);

// The text is the one cereal's JSON archives make and read; RapidJSON is called directly because
// their stream archives move the text (mostly indentation) one character at a time.
namespace
{
using Tonvia::Sequencer::SerializableTypes;
using Tonvia::Sequencer::SerializedData;
using Json = RAPIDJSON_NAMESPACE::Value;

// cereal's default output options: every digit a double needs, four spaces of indent.
constexpr int jsonPrecision = 324;
constexpr unsigned int jsonIndent = 4;

// A text of megabytes is faulted in far faster in huge pages, where the system offers them; the
// advice is only a hint, so it changes nothing else.
void adviseHugePages ([[maybe_unused]] char* start, [[maybe_unused]] std::size_t length)
{
#if JUCE_LINUX
    constexpr std::uintptr_t hugePage = 2 << 20;
    const auto first = (reinterpret_cast<std::uintptr_t> (start) + hugePage - 1) & ~(hugePage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t> (start) + length) & ~(hugePage - 1);

    if (last > first)
        madvise (reinterpret_cast<void*> (first), last - first, MADV_HUGEPAGE);
#endif
}

// The writer's output goes straight into the string that is returned, which is allocated once
// beforehand: a document of tens of megabytes is then neither copied nor moved while it grows.
// Characters are gathered in a small block first, as appending them one by one costs a call each.
class TextOutput
{
public:
    using Ch = char;

    TextOutput (std::string& textToFill, std::size_t lengthBound) : text (textToFill)
    {
        text.reserve (lengthBound);
        adviseHugePages (text.data(), text.capacity());
    }

    RAPIDJSON_FORCEINLINE void Put (char c)
    {
        if (used == block.size())
            Flush();

        block[used++] = c;
    }

    void putRun (char c, std::size_t count)
    {
        if (block.size() - used < count)
            Flush();

        if (count > block.size())
        {
            text.append (count, c);
            return;
        }

        std::memset (block.data() + used, c, count);
        used += count;
    }

    void Flush()
    {
        text.append (block.data(), used);
        used = 0;
    }

private:
    std::string& text;
    std::array<char, 4096> block;
    std::size_t used = 0;
};

// Found by the writer through argument-dependent lookup: indentation goes in as one run.
void PutN (TextOutput& output, char c, std::size_t count) { output.putRun (c, count); }

// An upper bound of the text's length, from the layout the writer follows, so that the text is
// allocated once. Only a bound: one too small costs a reallocation, never a wrong text.
class LengthBound
{
public:
    static std::size_t ofDocument (const SerializedData& tree) { return 2 * line (1) + ofTree (tree, 1); }

private:
    static constexpr std::size_t widestNumber = 25; // a double at full precision, with sign and exponent
    static constexpr std::size_t widestLineStart = 14; // a separator, the longest member name and ": {"
    static constexpr std::size_t uuidLength = 34; // quoted hexadecimal digits
    static constexpr std::size_t entryLines = 7;
    static constexpr std::size_t entryNesting = 4; // tree, its list, the entry and its value

    // A line among this many open containers.
    static std::size_t line (std::size_t open) { return std::size_t { jsonIndent } * open + widestLineStart; }

    static std::size_t ofTree (const SerializedData& tree, std::size_t open)
    {
        auto length = 3 * line (open + 1);

        for (const auto& [key, value] : tree.getValues())
            length += entryLines * line (open + entryNesting) + ofString (key)
                      + std::visit ([open] (const auto& data) { return ofData (data, open + entryNesting); }, value);

        return length;
    }

    static std::size_t ofString (const std::string& text)
    {
        // Quotes, backslashes and control characters are escaped, in at most six characters.
        auto length = text.size() + 2;

        for (const auto c : text)
            if (c == '"' || c == '\\' || static_cast<unsigned char> (c) < 0x20)
                length += 5;

        return length;
    }

    template <class Scalar>
    static std::size_t ofData (const Scalar&, std::size_t)
    {
        return widestNumber;
    }

    static std::size_t ofData (const std::string& data, std::size_t) { return ofString (data); }
    static std::size_t ofData (const SerializedData& data, std::size_t open) { return ofTree (data, open); }

    static std::size_t ofData (const std::vector<SerializedData>& data, std::size_t open)
    {
        auto length = 2 * line (open);

        for (const auto& tree : data)
            length += line (open + 1) + ofTree (tree, open + 1);

        return length;
    }

    template <class Number>
    static std::size_t ofData (const std::vector<Number>& data, std::size_t open)
    {
        return 2 * line (open) + data.size() * (line (open + 1) + widestNumber);
    }

    static std::size_t ofData (const juce::Uuid&, std::size_t open) { return 2 * line (open) + line (open + 1) + uuidLength; }

    static std::size_t ofData (const std::array<unsigned char, 16>& data, std::size_t open)
    {
        return 2 * line (open) + data.size() * (line (open + 1) + widestNumber);
    }
};

using JsonWriter = RAPIDJSON_NAMESPACE::PrettyWriter<TextOutput>;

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

int readIndex (const Json& value)
{
    const auto index = readInt (value);

    if (index < 0 || index >= static_cast<int> (std::variant_size_v<SerializableTypes>))
        fail();

    return index;
}

// The alternatives held in a single JSON value.
bool isScalar (int index) { return index >= 1 && index <= 7; }

SerializableTypes readScalar (int index, const Json& data)
{
    switch (index)
    {
        case 1: return checked (data, data.IsBool()).GetBool();
        case 2: return readByte (data);
        case 3: return readUnsigned (data);
        case 4: return readInt (data);
        case 5: return readFloat (data);
        case 6: return readDouble (data);
        default: return readString (data);
    }
}

juce::Uuid readUuid (const Json& value) { return juce::Uuid (juce::String (readString (value))); }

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
        const auto index = readIndex (node.named ("index"));

        const auto& data = node.named ("data");

        if (isScalar (index))
            return readScalar (index, data);

        switch (index)
        {
            case 0: Node { data }; return std::monostate {}; // any object or array, whatever it holds
            case 8: return readTree (data, depth + 1);
            case 9: return readList<SerializedData> (data, [depth] (const Json& tree) { return readTree (tree, depth + 1); });
            case 10: return readList<int> (data, readInt);
            case 11: return readList<unsigned char> (data, readByte);
            case 12: return readList<unsigned int> (data, readUnsigned);
            case 13: return readUuid (Node (data).next());
            default: break;
        }

        Node bytes (data);
        std::array<unsigned char, 16> array {};

        for (auto& byte : array)
            byte = readByte (bytes.next());

        return array;
    }
};
//==============================================================================
// The text read where it lies, up to its end or its first NUL byte, as a C string would be read.
struct TextInput
{
    using Ch = char;

    explicit TextInput (const std::string& text) : begin (text.data()), current (begin), end (begin + text.size()) {}

    char Peek() const { return current == end ? '\0' : *current; }
    char Take() { return current == end ? '\0' : *current++; }
    std::size_t Tell() const { return static_cast<std::size_t> (current - begin); }

    // Never called: strings are copied out by the reader, not unescaped in place.
    char* PutBegin() { return nullptr; }
    void Put (char) {}
    std::size_t PutEnd (char*) { return 0; }

    const char* begin;
    const char* current;
    const char* end;
};

// Found by the reader through argument-dependent lookup. Most of a document is indentation; the
// vector scan stops at the end of the text, so none of it is read past.
void SkipWhitespace (TextInput& input)
{
#ifdef RAPIDJSON_SIMD
    input.current = RAPIDJSON_NAMESPACE::SkipWhitespace_SIMD (input.current, input.end);
#else
    input.current = RAPIDJSON_NAMESPACE::SkipWhitespace (input.current, input.end);
#endif
}

//==============================================================================
// Reads a text laid out exactly as the writer lays it out, in one pass over the text, without
// building a JSON document first. Anything else (members reordered, added or missing, another kind
// of value) stops it, and the text is then left to TreeReader, which follows cereal's rules in full.
class LayoutReader
{
public:
    // The tree when the whole text is in the writer's layout.
    static std::optional<SerializedData> read (const std::string& text)
    {
        LayoutReader layout;
        RAPIDJSON_NAMESPACE::Reader reader;
        TextInput input (text);

        try
        {
            if (reader.Parse (input, layout).IsError())
                return {};
        }
        catch (const BrokenDocument&)
        {
            return {};
        }

        return std::move (layout.result);
    }

    // The events of RapidJSON's reader; one that does not fit the layout returns false.
    bool Null() { return scalar (Json()); }
    bool Bool (bool value) { return scalar (Json (value)); }
    bool Int (int value) { return scalar (Json (value)); }
    bool Uint (unsigned int value) { return scalar (Json (value)); }
    bool Int64 (std::int64_t value) { return scalar (Json (value)); }
    bool Uint64 (std::uint64_t value) { return scalar (Json (value)); }
    bool Double (double value) { return scalar (Json (value)); }
    bool RawNumber (const char*, RAPIDJSON_NAMESPACE::SizeType, bool) { return false; }

    bool String (const char* text, RAPIDJSON_NAMESPACE::SizeType length, bool)
    {
        return scalar (Json (RAPIDJSON_NAMESPACE::StringRef (text, length)));
    }

    bool Key (const char* name, RAPIDJSON_NAMESPACE::SizeType length, bool);
    bool StartObject();
    bool EndObject (RAPIDJSON_NAMESPACE::SizeType);
    bool StartArray();
    bool EndArray (RAPIDJSON_NAMESPACE::SizeType);

private:
    // What the next event must be, for each open part of the layout.
    enum class Step
    {
        documentStart, documentName, documentTree, documentEnd, done,
        treeName, treeList, treeEntries, treeEnd,
        keyName, key, valueName, valueStart, indexName, index, dataName, data, valueEnd, entryEnd,
        emptyEnd,
        listedTrees,
        numbers,
        uuidName, uuid, uuidEnd,
        byteName, byte, bytesEnd
    };

    struct Entry
    {
        std::string key;
        int index = 0;
        SerializableTypes value;
    };

    LayoutReader() { steps.push_back (Step::documentStart); }

    Step& step() { return steps.back(); }
    Entry& entry() { return entries.back(); }

    bool isStep (Step expected) const { return steps.back() == expected; }

    bool expect (Step expected, Step next)
    {
        if (! isStep (expected))
            return false;

        step() = next;
        return true;
    }

    bool openTree()
    {
        if (trees.size() >= static_cast<std::size_t> (SerializedData::maximumNesting))
            return false;

        trees.emplace_back();
        steps.push_back (Step::treeName);
        return true;
    }

    void closeTree()
    {
        SerializedData tree (std::move (trees.back()));
        trees.pop_back();
        steps.pop_back();

        if (isStep (Step::documentTree))
        {
            result = std::move (tree);
            step() = Step::documentEnd;
        }
        else if (isStep (Step::listedTrees))
        {
            std::get<std::vector<SerializedData>> (entry().value).push_back (std::move (tree));
        }
        else
        {
            entry().value = std::move (tree);
            step() = Step::valueEnd;
        }
    }

    void closeEntry()
    {
        auto& finished = entry();
        trees.back().emplace (std::move (finished.key), std::move (finished.value));
        entries.pop_back();
        steps.pop_back();
    }

    // A value spread over an object or an array ends its entry's data.
    bool closeData()
    {
        steps.pop_back();
        step() = Step::valueEnd;
        return true;
    }

    bool startData (int index)
    {
        switch (index)
        {
            case 0: steps.push_back (Step::emptyEnd); return true;
            case 8: return openTree();
            case 13: steps.push_back (Step::uuidName); return true;
            case 14:
                entry().value = std::array<unsigned char, 16> {};
                byteCount = 0;
                steps.push_back (Step::byteName);
                return true;
            default: return false;
        }
    }

    bool startList (int index)
    {
        switch (index)
        {
            case 9: entry().value.emplace<std::vector<SerializedData>>(); steps.push_back (Step::listedTrees); return true;
            case 10: entry().value.emplace<std::vector<int>>(); break;
            case 11: entry().value.emplace<std::vector<unsigned char>>(); break;
            case 12: entry().value.emplace<std::vector<unsigned int>>(); break;
            default: return false;
        }

        steps.push_back (Step::numbers);
        return true;
    }

    static void addNumber (SerializableTypes& list, const Json& value)
    {
        if (auto* ints = std::get_if<std::vector<int>> (&list))
            ints->push_back (readInt (value));
        else if (auto* bytes = std::get_if<std::vector<unsigned char>> (&list))
            bytes->push_back (readByte (value));
        else
            std::get<std::vector<unsigned int>> (list).push_back (readUnsigned (value));
    }

    bool scalar (const Json& value);

    std::vector<Step> steps;
    std::vector<SerializedData::Values> trees;
    std::vector<Entry> entries;
    std::size_t byteCount = 0;
    std::optional<SerializedData> result;
};

bool LayoutReader::Key (const char* name, RAPIDJSON_NAMESPACE::SizeType length, bool)
{
    struct Member
    {
        Step at;
        std::string_view name;
        Step next;
    };

    static constexpr Member members[] = {
        { Step::documentName, "value0", Step::documentTree }, { Step::treeName, "value0", Step::treeList },
        { Step::keyName, "key", Step::key },                  { Step::valueName, "value", Step::valueStart },
        { Step::indexName, "index", Step::index },            { Step::dataName, "data", Step::data },
        { Step::uuidName, "value0", Step::uuid },
    };

    const std::string_view text (name, length);

    if (isStep (Step::byteName))
        return text == "value" + std::to_string (byteCount) && expect (Step::byteName, Step::byte);

    for (const auto& member : members)
        if (isStep (member.at))
            return text == member.name && expect (member.at, member.next);

    return false;
}

bool LayoutReader::StartObject()
{
    if (isStep (Step::documentTree) || isStep (Step::listedTrees))
        return openTree();

    if (isStep (Step::treeEntries))
    {
        entries.emplace_back();
        steps.push_back (Step::keyName);
        return true;
    }

    if (isStep (Step::data))
        return startData (entry().index);

    return expect (Step::documentStart, Step::documentName) || expect (Step::valueStart, Step::indexName);
}

bool LayoutReader::EndObject (RAPIDJSON_NAMESPACE::SizeType)
{
    if (isStep (Step::treeEnd))
    {
        closeTree();
        return true;
    }

    if (isStep (Step::entryEnd))
    {
        closeEntry();
        return true;
    }

    if (isStep (Step::emptyEnd) || isStep (Step::uuidEnd) || isStep (Step::bytesEnd))
        return closeData();

    return expect (Step::documentEnd, Step::done) || expect (Step::valueEnd, Step::entryEnd);
}

bool LayoutReader::StartArray()
{
    if (isStep (Step::data))
        return startList (entry().index);

    return expect (Step::treeList, Step::treeEntries);
}

bool LayoutReader::EndArray (RAPIDJSON_NAMESPACE::SizeType)
{
    if (isStep (Step::listedTrees) || isStep (Step::numbers))
        return closeData();

    return expect (Step::treeEntries, Step::treeEnd);
}

bool LayoutReader::scalar (const Json& value)
{
    if (isStep (Step::numbers))
    {
        addNumber (entry().value, value);
        return true;
    }

    if (isStep (Step::byte))
    {
        std::get<std::array<unsigned char, 16>> (entry().value)[byteCount] = readByte (value);
        step() = ++byteCount == 16 ? Step::bytesEnd : Step::byteName;
        return true;
    }

    if (isStep (Step::data) && isScalar (entry().index))
        entry().value = readScalar (entry().index, value);
    else if (isStep (Step::key))
        entry().key = readString (value);
    else if (isStep (Step::index))
        entry().index = readIndex (value);
    else if (isStep (Step::uuid))
        entry().value = readUuid (value);
    else
        return false;

    return expect (Step::data, Step::valueEnd) || expect (Step::key, Step::valueName) || expect (Step::index, Step::dataName)
           || expect (Step::uuid, Step::uuidEnd);
}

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
    std::string text;
    TextOutput output { text, LengthBound::ofDocument (*this) };
    JsonWriter writer (output);
    writer.SetMaxDecimalPlaces (jsonPrecision);
    writer.SetIndent (' ', jsonIndent);

    if (! TreeWriter (writer).writeDocument (*this))
        return {};

    return text;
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

    if (auto laidOut = LayoutReader::read (text))
    {
        complete = true;
        return std::move (*laidOut);
    }

    RAPIDJSON_NAMESPACE::Document document;
    TextInput input (text);
    document.ParseStream (input);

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
