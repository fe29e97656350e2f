// cereal's configuration of RapidJSON (throwing assertions, NaN and infinities) must be the one
// every RapidJSON user of the program sees, so it comes first.
#include <cereal/archives/json.hpp>

#include "Sequencer/JsonTreeReader.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tonvia::Sequencer
{
namespace
{
using JsonValue = RAPIDJSON_NAMESPACE::Value;

// Iterative parsing keeps the parser's stack flat however deep a hostile text nests.
constexpr unsigned parseFlags = RAPIDJSON_NAMESPACE::kParseFullPrecisionFlag
                                | RAPIDJSON_NAMESPACE::kParseNanAndInfFlag
                                | RAPIDJSON_NAMESPACE::kParseIterativeFlag;

const JsonValue* findMember (const JsonValue& object, const char* name)
{
    const auto member = object.FindMember (name);
    return member != object.MemberEnd() ? &member->value : nullptr;
}

// cereal names unnamed members "value0", "value1", ... and reads them back by position.
const JsonValue* firstMember (const JsonValue& value)
{
    return value.IsObject() && value.MemberCount() > 0 ? &value.MemberBegin()->value : nullptr;
}

class TreeReader
{
public:
    // Every function below reads one JSON value into its argument and answers whether the
    // value had the form the argument's type needs; the first false ends the reading.
    bool read (const JsonValue& json, SerializedData& tree)
    {
        SerializedData::Values entries;
        const auto complete = readEntries (json, entries);
        tree = SerializedData (std::move (entries));
        return complete;
    }

private:
    bool readEntries (const JsonValue& json, SerializedData::Values& entries)
    {
        if (depth >= SerializedData::maximumNesting)
            return false;

        const auto* array = firstMember (json);

        if (array == nullptr || ! array->IsArray())
            return false;

        ++depth;
        const auto complete = std::all_of (array->Begin(), array->End(), [&] (const JsonValue& entry) { return readEntry (entry, entries); });
        --depth;

        return complete;
    }

    bool readEntry (const JsonValue& json, SerializedData::Values& entries)
    {
        if (! json.IsObject())
            return false;

        const auto* key = findMember (json, "key");
        const auto* value = findMember (json, "value");

        if (key == nullptr || ! key->IsString() || value == nullptr || ! value->IsObject())
            return false;

        const auto* index = findMember (*value, "index");
        const auto* data = findMember (*value, "data");

        if (index == nullptr || ! index->IsInt() || data == nullptr)
            return false;

        SerializableTypes alternative;

        if (! readAlternative (index->GetInt(), *data, alternative, std::make_index_sequence<std::variant_size_v<SerializableTypes>>()))
            return false;

        // The first of repeated keys stays.
        entries.try_emplace (std::string (key->GetString(), key->GetStringLength()), std::move (alternative));
        return true;
    }

    template <std::size_t... Index>
    bool readAlternative (int index, const JsonValue& json, SerializableTypes& alternative, std::index_sequence<Index...>)
    {
        auto complete = false;
        (void) ((index == static_cast<int> (Index) && ((complete = read (json, alternative.template emplace<Index>())), true)) || ...);
        return complete;
    }

    // Runs `take` only when the JSON value has the kind that the target needs.
    template <class Take>
    static bool takeIf (bool hasKind, Take&& take)
    {
        if (hasKind)
            take();

        return hasKind;
    }

    static bool fitsFloat (double value)
    {
        return ! std::isfinite (value) || std::abs (value) <= static_cast<double> (std::numeric_limits<float>::max());
    }

    bool read (const JsonValue& json, std::monostate&) { return json.IsObject(); }
    bool read (const JsonValue& json, bool& value) { return takeIf (json.IsBool(), [&] { value = json.GetBool(); }); }
    bool read (const JsonValue& json, unsigned int& value) { return takeIf (json.IsUint(), [&] { value = json.GetUint(); }); }
    bool read (const JsonValue& json, int& value) { return takeIf (json.IsInt(), [&] { value = json.GetInt(); }); }
    bool read (const JsonValue& json, double& value) { return takeIf (json.IsNumber(), [&] { value = json.GetDouble(); }); }

    bool read (const JsonValue& json, std::string& value)
    {
        return takeIf (json.IsString(), [&] { value.assign (json.GetString(), json.GetStringLength()); });
    }

    // Narrow types arrive as wider numbers; one that does not fit is refused, not truncated.
    bool read (const JsonValue& json, unsigned char& value)
    {
        unsigned int wide = 0;
        return read (json, wide) && takeIf (wide <= std::numeric_limits<unsigned char>::max(), [&] { value = static_cast<unsigned char> (wide); });
    }

    bool read (const JsonValue& json, float& value)
    {
        auto wide = 0.0;
        return read (json, wide) && takeIf (fitsFloat (wide), [&] { value = static_cast<float> (wide); });
    }

    bool read (const JsonValue& json, juce::Uuid& value)
    {
        std::string text;
        const auto* member = firstMember (json);

        if (member == nullptr || ! read (*member, text))
            return false;

        value = juce::Uuid (juce::String (text));
        return true;
    }

    bool read (const JsonValue& json, std::array<unsigned char, 16>& value)
    {
        if (! json.IsObject() || json.MemberCount() < value.size())
            return false;

        auto member = json.MemberBegin();

        for (auto& byte : value)
            if (! read ((member++)->value, byte))
                return false;

        return true;
    }

    template <class Element>
    bool read (const JsonValue& json, std::vector<Element>& elements)
    {
        if (! json.IsArray())
            return false;

        elements.resize (json.Size());
        auto element = elements.begin();

        for (const auto& item : json.GetArray())
            if (! read (item, *element++))
                return false;

        return true;
    }

    int depth = 0;
};
} // namespace

SerializedData JsonTreeReader::read (const std::string& text)
{
    SerializedData tree;

    try
    {
        RAPIDJSON_NAMESPACE::Document document;
        document.Parse<parseFlags> (text.data(), text.size());

        if (const auto* root = document.HasParseError() ? nullptr : firstMember (document))
            (void) TreeReader().read (*root, tree);
    }
    catch (const std::exception&)
    {
        // Out of memory, or an assertion of the JSON library: keep what was read.
    }

    return tree;
}
} // namespace Tonvia::Sequencer
