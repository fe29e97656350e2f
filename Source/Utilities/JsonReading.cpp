/*
 * Reads optional members of a parsed document, turning a missing member or one of the wrong kind
 * into a fallback, null or empty result. The value given to a getter must be a JSON object,
 * because RapidJSON asserts that on lookup. Array and object results point into the document, so
 * they hold only while it lives unchanged.
 */
#include "Utilities/JsonReading.h"

namespace Tonvia::Utilities::Json
{
bool parse (rapidjson::Document& document, std::string_view text)
{
    // The length is passed because a string view need not end in NUL. Text after the first
    // complete value counts as an error.
    document.Parse (text.data(), text.size());
    return ! document.HasParseError();
}

juce::String getText (const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember (key);

    if (member == object.MemberEnd() || ! member->value.IsString())
        return {};

    return juce::String::fromUTF8 (member->value.GetString(), static_cast<int> (member->value.GetStringLength()));
}

int getInt (const rapidjson::Value& object, const char* key, int fallback)
{
    const auto member = object.FindMember (key);
    // Accepts only numbers held as 32-bit integers: 3 is read, while 3.0 and 2147483648 give the
    // fallback.
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : fallback;
}

double getNumber (const rapidjson::Value& object, const char* key, double fallback)
{
    const auto member = object.FindMember (key);
    return member != object.MemberEnd() && member->value.IsNumber() ? member->value.GetDouble() : fallback;
}

const rapidjson::Value* getArray (const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember (key);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

const rapidjson::Value* getObject (const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember (key);
    return member != object.MemberEnd() && member->value.IsObject() ? &member->value : nullptr;
}

std::optional<std::vector<int>> getIntArray (const rapidjson::Value& object, const char* key)
{
    const auto* array = getArray (object, key);

    if (array == nullptr)
        return std::nullopt;

    std::vector<int> values;
    values.reserve (array->Size());

    for (const auto& element : array->GetArray())
    {
        // One unsuitable element discards the whole list: [1, 2.5] gives no value, whereas []
        // gives an empty vector.
        if (! element.IsInt())
            return std::nullopt;
        values.push_back (element.GetInt());
    }

    return values;
}

juce::Uuid getUuid (const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember (key);

    if (member == object.MemberEnd() || ! member->value.IsString())
        return juce::Uuid::null();

    return juce::Uuid { getText (object, key).removeCharacters ("-") };
}
} // namespace Tonvia::Utilities::Json
