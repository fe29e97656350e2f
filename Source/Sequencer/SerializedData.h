#pragma once

#include <juce_core/juce_core.h>

#include <any>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Tonvia::Sequencer
{
class SerializedData;

/** The value types of a tree; the index of each alternative is stored in the JSON text,
    so the order must never change. */
using SerializableTypes = std::variant<std::monostate,
                                       bool,
                                       unsigned char,
                                       unsigned int,
                                       int,
                                       float,
                                       double,
                                       std::string,
                                       SerializedData,
                                       std::vector<SerializedData>,
                                       std::vector<int>,
                                       std::vector<unsigned char>,
                                       std::vector<unsigned int>,
                                       juce::Uuid,
                                       std::array<unsigned char, 16>>;

/** The one form in which every persistent model object writes and reads itself: string keys
    to values of a closed set of types, nested trees included, written as JSON text. */
class SerializedData
{
public:
    using Values = std::unordered_map<std::string, SerializableTypes>;

    /** Trees nested deeper than this inside a JSON text are not read: the reading stops there. */
    static constexpr int maximumNesting = 64;

    SerializedData() = default;
    explicit SerializedData (Values entries) : values (std::move (entries)) {}

    const Values& getValues() const noexcept { return values; }

    /** Stores the value under the key, replacing whatever the key held. */
    void set (std::string key, SerializableTypes value);

    bool has (const std::string& key) const;

    /** The stored value when the key holds exactly the alternative T; there is no conversion
        between alternatives. */
    template <class T>
    T getOrDefault (const std::string& key, T defaultValue) const
    {
        if (const auto entry = values.find (key); entry != values.end())
            if (const auto* value = std::get_if<T> (&entry->second))
                return *value;

        return defaultValue;
    }

    /** As getOrDefault with an empty default, but by reference, so that reading a subtree
        does not copy it. */
    template <class T>
    const T& getOrEmpty (const std::string& key) const
    {
        static const T empty {};

        if (const auto entry = values.find (key); entry != values.end())
            if (const auto* value = std::get_if<T> (&entry->second))
                return *value;

        return empty;
    }

    /** The active alternative in a std::any of its own type (std::monostate for "nothing"). */
    static std::any SerializableTypesToAny (const SerializableTypes& value);

    /** The alternative of exactly the held type; "nothing" when none matches. */
    static SerializableTypes anyToSerializableTypes (const std::any& value);

    /** The tree as the text of a cereal JSON archive, byte for byte: pretty-printed with four
        spaces, full double precision, NaN and infinities as words. A tree nested deeper than
        maximumNesting could not be read back, so it is refused: the result is then empty.
    */
    std::string toJSONString() const;

    /** Reads the text of a cereal JSON archive, by cereal's rules. Never throws. A text that does
        not parse gives an empty tree; a structure that breaks off (a missing member, an unknown
        index, a value of the wrong kind or out of range, trees nested deeper than maximumNesting)
        keeps the entries read before. A string is read only up to its first NUL byte (a limit of
        cereal's JSON input archive, kept so that documents read alike).
    */
    static SerializedData fromJSONString (const std::string& text);

    /** The same, and `complete` tells whether the whole document was read: false for an empty
        text, one that does not parse and one whose structure breaks off. A caller restoring
        state keeps its current state unless the document was read in full.
    */
    static SerializedData fromJSONString (const std::string& text, bool& complete);

    bool operator== (const SerializedData& other) const { return values == other.values; }

private:
    friend SerializedData operator+ (SerializedData& first, SerializedData& second);

    Values values;
};

/** Moves into `first` every entry of `second` whose key `first` lacks (`first` wins on a
    shared key, and such entries stay in `second`), then returns a copy of `first`. */
SerializedData operator+ (SerializedData& first, SerializedData& second);
} // namespace Tonvia::Sequencer
