#pragma once

#include <juce_core/juce_core.h>

#include <rapidjson/document.h>

#include <optional>
#include <string_view>
#include <vector>

namespace Tonvia::Utilities::Json
{
/** Parses text into document; false when it is not JSON. */
bool parse (rapidjson::Document& document, std::string_view text);

/** The text member, or the empty text when it is missing or not a text. */
juce::String getText (const rapidjson::Value& object, const char* key);

/** The integer member, or fallback when it is missing or not an integer. */
int getInt (const rapidjson::Value& object, const char* key, int fallback = 0);

/** The number member (integer or not), or fallback when it is missing or not a number. */
double getNumber (const rapidjson::Value& object, const char* key, double fallback = 0.0);

/** The member when it is present and of the kind asked for, or null. */
const rapidjson::Value* getArray (const rapidjson::Value& object, const char* key);
const rapidjson::Value* getObject (const rapidjson::Value& object, const char* key);

/** Every element of the array member as an integer; empty when one is not an integer. */
std::optional<std::vector<int>> getIntArray (const rapidjson::Value& object, const char* key);

/** A UUID written with or without dashes; null when it is not a text. */
juce::Uuid getUuid (const rapidjson::Value& object, const char* key);
} // namespace Tonvia::Utilities::Json
