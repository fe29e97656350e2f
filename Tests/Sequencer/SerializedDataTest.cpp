/*
 * Checks that a tree of typed values turns into JSON text and back, with cereal's JSON archives as
 * the measure for both directions. Hand-written cases fix the exact text of each alternative, then
 * tables of broken documents and seeded random trees go through both readers by way of
 * expectReadAsByCereal(). A read returns the entries it got before a break and reports separately
 * whether the document was whole. Nesting is limited on both sides: reading stops at the limit,
 * and writing gives an empty text for a tree that goes beyond it. Trees are compared with
 * sameTree() where they may hold a NaN, which operator== would call different.
 */
#include "Sequencer/SerializedData.h"

#include "Support/AllocationCounter.h"
#include "Support/CerealJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace Tonvia::Sequencer
{
namespace
{
using namespace std::string_literals;

// The type of each value picks its alternative, so literals need care: 7 is stored as int and 7u
// as unsigned int, and a read as the other type would miss it.
SerializedData treeOf (std::initializer_list<std::pair<std::string, SerializableTypes>> entries)
{
    SerializedData tree;

    for (const auto& [key, value] : entries)
        tree.set (key, value);

    return tree;
}

SerializedData roundTrip (const SerializedData& tree)
{
    return SerializedData::fromJSONString (tree.toJSONString());
}

// A document whose entries are the given JSON entry texts.
std::string documentWithEntries (const std::string& entries)
{
    // The outer "value0" is the root tree and the inner one its list of entries. These are the
    // names cereal gives to values written without one.
    return R"({"value0": {"value0": [)" + entries + "]}}";
}

// Index and data are pasted in as raw text, so a caller can also produce invalid ones. The
// arguments "uid", "3" and "1" give {"key": "uid", "value": {"index": 3, "data": 1}}.
std::string entryText (const std::string& key, const std::string& index, const std::string& data)
{
    return R"({"key": ")" + key + R"(", "value": {"index": )" + index + R"(, "data": )" + data + "}}";
}

std::array<unsigned char, 16> countingBytes()
{
    std::array<unsigned char, 16> bytes {};

    // The steps of 17 end at 15 * 17 = 255, so the values span the whole range of a byte without
    // repeating, and two swapped elements would be noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char> (i * 17);

    return bytes;
}

// Equal trees, where a NaN equals a NaN.
bool sameTree (const SerializedData& first, const SerializedData& second);

// Recurses together with sameTree(), which is why that one is declared first.
bool sameValue (const SerializableTypes& first, const SerializableTypes& second)
{
    // Has to come first: std::get below throws if the other value holds a different alternative.
    if (first.index() != second.index())
        return false;

    return std::visit (
        [&second] (const auto& value)
        {
            using Value = std::decay_t<decltype (value)>;
            const auto& other = std::get<Value> (second);

            // Only the NaN case needs help. Zero and negative zero count as equal here, so the
            // sign of a zero is checked through the written text instead.
            if constexpr (std::is_floating_point_v<Value>)
                return value == other || (std::isnan (value) && std::isnan (other));
            else if constexpr (std::is_same_v<Value, SerializedData>)
                return sameTree (value, other);
            else if constexpr (std::is_same_v<Value, std::vector<SerializedData>>)
                return std::equal (value.begin(), value.end(), other.begin(), other.end(), sameTree);
            else
                return value == other;
        },
        first);
}

bool sameTree (const SerializedData& first, const SerializedData& second)
{
    const auto& values = first.getValues();
    const auto& others = second.getValues();

    // Keys are unique within a tree. With equal sizes, finding each key of the first in the second
    // is enough to show that neither has an extra one.
    return values.size() == others.size()
        && std::all_of (values.begin(), values.end(), [&others] (const auto& entry)
                        {
                            const auto other = others.find (entry.first);
                            return other != others.end() && sameValue (entry.second, other->second);
                        });
}

// Compares the tree that was read as well as the verdict on whether the document was whole, so a
// broken document must also break at the same entry.
void expectReadAsByCereal (const std::string& text)
{
    bool complete = false, cerealComplete = false;
    const auto tree = SerializedData::fromJSONString (text, complete);
    const auto reference = Tonvia::Test::fromCerealJSONString (text, cerealComplete);

    const auto shown = text.substr (0, 300); // some documents are megabytes long
    EXPECT_TRUE (sameTree (tree, reference)) << shown;
    EXPECT_EQ (complete, cerealComplete) << shown;
}

// Seeded trees of every alternative, and seeded damage to their texts.
class RandomTrees
{
public:
    // The same seed gives the same sequence of choices, so the seed named in a failure is enough
    // to run that case again.
    explicit RandomTrees (std::uint32_t seed) : engine (seed) {}

    // The argument says how many more levels may follow. A tree has up to five entries, and fewer
    // when the same key is drawn twice.
    SerializedData tree (int levels)
    {
        SerializedData result;
        const auto entries = below (6);

        for (int i = 0; i < entries; ++i)
            result.set (key(), value (levels));

        return result;
    }

    // Applies one random change to its own copy: a character replaced, up to eight erased, a piece
    // of up to twelve duplicated elsewhere, or a character inserted. The text must not be empty,
    // which holds because even an empty tree is written with its braces.
    std::string mutated (std::string text)
    {
        // Characters that carry meaning in JSON, including letters from true, false, null, NaN and
        // Infinity. Damage made of these is more likely to change how the text is read than a
        // random letter inside a string.
        static const std::string significant = "{}[]\",:-.0123456789eEtfnNI \\\n";
        const auto at = static_cast<std::size_t> (below (static_cast<int> (text.size())));

        switch (below (4))
        {
            case 0: text[at] = significant[static_cast<std::size_t> (below (static_cast<int> (significant.size())))]; break;
            // erase() stops at the end of the text, so a count that reaches past it is allowed.
            case 1: text.erase (at, static_cast<std::size_t> (1 + below (8))); break;
            // substr() makes a separate string first, so inserting the text into itself is well
            // defined.
            case 2: text.insert (at, text.substr (static_cast<std::size_t> (below (static_cast<int> (text.size()))), 12)); break;
            default: text.insert (at, 1, significant[static_cast<std::size_t> (below (static_cast<int> (significant.size())))]); break;
        }

        return text;
    }

private:
    // Gives 0 to limit - 1. A limit of 0 would ask for an upper bound of -1, which the
    // distribution does not allow, so it gives 0 as well.
    int below (int limit) { return std::uniform_int_distribution<int> (0, std::max (0, limit - 1)) (engine); }

    template <class Number>
    Number any()
    {
        if constexpr (std::is_floating_point_v<Number>)
        {
            const Number special[] = { std::numeric_limits<Number>::quiet_NaN(), std::numeric_limits<Number>::infinity(),
                                       -std::numeric_limits<Number>::infinity(), Number (0), Number (-0.0), Number (960) };
            // About one number in three is special. The others come from a plain range, since
            // picks across the whole range of a double would nearly all be enormous.
            return below (3) == 0 ? special[below (6)] : std::uniform_real_distribution<Number> (-1.0e6, 1.0e6) (engine);
        }
        else
        {
            // Both ends are included, so the extreme values can occur.
            return std::uniform_int_distribution<Number> (std::numeric_limits<Number>::lowest(), std::numeric_limits<Number>::max()) (engine);
        }
    }

    // The standard does not define uniform_int_distribution for unsigned char, so an int from 0 to
    // 255 is narrowed.
    unsigned char anyByte() { return static_cast<unsigned char> (below (256)); }

    std::string key()
    {
        // Besides plain names there is an empty key, one with a quote that needs escaping and one
        // with a character of two UTF-8 bytes.
        static const char* const keys[] = { "uid", "notes", "", "timeStart", "name", "a\"b", "\xc3\xa9" };
        return keys[below (7)];
    }

    template <class Make>
    auto listOf (Make make)
    {
        // The element type follows from what make returns, and with it the list alternative that
        // value() ends up with.
        std::vector<decltype (make())> list;

        for (int i = below (4); i > 0; --i)
            list.push_back (make());

        return list;
    }

    SerializableTypes value (int levels)
    {
        // Without levels left only 0 to 7 can be drawn, which are the alternatives that hold no
        // other values, and so the recursion ends. Otherwise 14 is possible too; it has no case of
        // its own and falls through to the byte array below.
        switch (below (levels > 0 ? 15 : 8))
        {
            case 0: return std::monostate {};
            case 1: return below (2) == 1;
            case 2: return anyByte();
            case 3: return any<unsigned int>();
            case 4: return any<int>();
            case 5: return any<float>();
            case 6: return any<double>();
            // The quote and the final character, from 1 to 31, both have to be escaped in JSON.
            case 7: return std::string ("text \"") + std::to_string (below (1000)) + std::string (1, static_cast<char> (1 + below (31))); // a NUL would end the string when read;
            case 8: return tree (levels - 1);
            case 9: return listOf ([this, levels] { return tree (levels - 1); });
            case 10: return listOf ([this] { return any<int>(); });
            case 11: return listOf ([this] { return anyByte(); });
            case 12: return listOf ([this] { return any<unsigned int>(); });
            // Comes from JUCE's own random source, so a seed fixes where a uuid stands but not its
            // digits.
            case 13: return juce::Uuid();
            default: break;
        }

        std::array<unsigned char, 16> bytes {};

        for (auto& byte : bytes)
            byte = anyByte();

        return bytes;
    }

    std::mt19937 engine;
};

TEST (SerializedDataTest, EveryAlternativeSurvivesTheJsonText)
{
    const auto nested = treeOf ({ { "inner", 7 } });
    const auto bytes = countingBytes();

    // One entry per alternative, with values at the edge where there is one: the largest unsigned,
    // the smallest int, and fractions that only survive if enough digits are written.
    const auto tree = treeOf ({ { "nothing", std::monostate {} },
                                { "bool", true },
                                { "byte", static_cast<unsigned char> (255) },
                                { "unsigned", std::numeric_limits<unsigned int>::max() },
                                { "int", std::numeric_limits<int>::min() },
                                { "float", 0.1f },
                                { "double", 1.0 / 3.0 },
                                { "string", "quote \" slash \\ tab \t é"s },
                                { "tree", nested },
                                { "trees", std::vector { nested, SerializedData {} } },
                                { "ints", std::vector { -1, 0, 1 } },
                                { "bytes", std::vector<unsigned char> { 0, 128, 255 } },
                                { "unsigneds", std::vector { 0u, 4000000000u } },
                                { "uuid", juce::Uuid ("0123456789abcdef0123456789abcdef") },
                                { "array", bytes } });

    // A type added to the variant makes this fail until it has an entry here as well.
    ASSERT_EQ (tree.getValues().size(), std::variant_size_v<SerializableTypes>);
    EXPECT_EQ (roundTrip (tree), tree);
}

// The text keeps the whole string, but cereal's JSON input archive reads a string only up to its
// first NUL byte. The rest of the document is read as usual.
TEST (SerializedDataTest, AnEmbeddedNulIsWrittenInFullButEndsTheStringWhenRead)
{
    // The s suffix keeps the full length of 14 characters, where a plain literal would already end
    // at the NUL. Reading gives back the 7 characters before it.
    const auto tree = treeOf ({ { "string", "before \0 after"s }, { "next", 1 } });
    const auto text = tree.toJSONString();

    EXPECT_NE (text.find (R"("before \u0000 after")"), std::string::npos);
    EXPECT_EQ (SerializedData::fromJSONString (text), treeOf ({ { "string", "before "s }, { "next", 1 } }));
}

TEST (SerializedDataTest, FloatingValuesAreWrittenInFullAndNonFiniteOnesAsWords)
{
    // A float is widened to double before it is written, and 0.1f is then 0.10000000149011612.
    // Fewer digits could come back as a neighbouring value.
    EXPECT_NE (treeOf ({ { "f", 0.1f } }).toJSONString().find ("0.10000000149011612"), std::string::npos);
    // The ".0" stays even for a whole number.
    EXPECT_NE (treeOf ({ { "d", 960.0 } }).toJSONString().find ("960.0"), std::string::npos);

    const auto text = treeOf ({ { "nan", std::numeric_limits<double>::quiet_NaN() },
                                { "inf", std::numeric_limits<float>::infinity() },
                                { "minusInf", -std::numeric_limits<double>::infinity() } })
                          .toJSONString();
    const auto read = SerializedData::fromJSONString (text);

    // The defaults are finite, so an entry that was lost or read as another type cannot pass for
    // the expected value.
    EXPECT_TRUE (std::isnan (read.getOrDefault ("nan", 0.0)));
    EXPECT_EQ (read.getOrDefault ("inf", 0.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ (read.getOrDefault ("minusInf", 0.0), -std::numeric_limits<double>::infinity());
}

TEST (SerializedDataTest, EmptyAndSingleEntryTreesHaveTheirExactText)
{
    EXPECT_EQ (SerializedData().toJSONString(),
               "{\n"
               "    \"value0\": {\n"
               "        \"value0\": []\n"
               "    }\n"
               "}");

    // The index is the position of the type in the variant, and 1 is bool. Reordering the variant
    // would change the meaning of saved documents.
    EXPECT_EQ (treeOf ({ { "isChord", true } }).toJSONString(),
               "{\n"
               "    \"value0\": {\n"
               "        \"value0\": [\n"
               "            {\n"
               "                \"key\": \"isChord\",\n"
               "                \"value\": {\n"
               "                    \"index\": 1,\n"
               "                    \"data\": true\n"
               "                }\n"
               "            }\n"
               "        ]\n"
               "    }\n"
               "}");

    EXPECT_EQ (roundTrip (SerializedData()), SerializedData());
    // An empty text gives an empty tree and no exception. Telling the two apart takes the overload
    // that also reports completeness.
    EXPECT_EQ (SerializedData::fromJSONString (""), SerializedData());
}

// The whole text of a tree whose one entry "k" holds the alternative `index`; `data` is the text of
// the value, its lines indented as they stand in the document.
std::string singleEntryText (int index, const std::string& data)
{
    return "{\n"
           "    \"value0\": {\n"
           "        \"value0\": [\n"
           "            {\n"
           "                \"key\": \"k\",\n"
           "                \"value\": {\n"
           "                    \"index\": "
         + std::to_string (index) + ",\n"
         + "                    \"data\": " + data + "\n"
         + "                }\n"
           "            }\n"
           "        ]\n"
           "    }\n"
           "}";
}

// With one entry the order is fixed, so every alternative's layout is checked to the byte: a
// wrong layout could otherwise pass a round trip, since reads by position accept arrays too.
TEST (SerializedDataTest, EveryAlternativeHasItsExactText)
{
    // Cases stand in the order of the variant. Values of several lines carry their full
    // indentation of 24 spaces, because singleEntryText() pastes them in unchanged.
    const struct
    {
        SerializableTypes value;
        std::string data;
    } cases[] = {
        { std::monostate {}, "{}" },
        { true, "true" },
        { static_cast<unsigned char> (255), "255" },
        { 4294967295u, "4294967295" },
        { -2147483647 - 1, "-2147483648" },
        { 0.1f, "0.10000000149011612" },
        { 960.0, "960.0" },
        { "say \"hi\"\\\n\x01"s, R"("say \"hi\"\\\n\u0001")" },
        { treeOf ({ { "inner", 7 } }), "{\n"
                                       "                        \"value0\": [\n"
                                       "                            {\n"
                                       "                                \"key\": \"inner\",\n"
                                       "                                \"value\": {\n"
                                       "                                    \"index\": 4,\n"
                                       "                                    \"data\": 7\n"
                                       "                                }\n"
                                       "                            }\n"
                                       "                        ]\n"
                                       "                    }" },
        { std::vector { SerializedData() }, "[\n"
                                            "                        {\n"
                                            "                            \"value0\": []\n"
                                            "                        }\n"
                                            "                    ]" },
        { std::vector { -1, 0 }, "[\n"
                                 "                        -1,\n"
                                 "                        0\n"
                                 "                    ]" },
        { std::vector<unsigned char> { 0, 255 }, "[\n"
                                                 "                        0,\n"
                                                 "                        255\n"
                                                 "                    ]" },
        { std::vector { 4000000000u }, "[\n"
                                       "                        4000000000\n"
                                       "                    ]" },
        { juce::Uuid ("0123456789abcdef0123456789abcdef"), "{\n"
                                                           "                        \"value0\": \"0123456789abcdef0123456789abcdef\"\n"
                                                           "                    }" },
        { countingBytes(), "{\n"
                           "                        \"value0\": 0,\n"
                           "                        \"value1\": 17,\n"
                           "                        \"value2\": 34,\n"
                           "                        \"value3\": 51,\n"
                           "                        \"value4\": 68,\n"
                           "                        \"value5\": 85,\n"
                           "                        \"value6\": 102,\n"
                           "                        \"value7\": 119,\n"
                           "                        \"value8\": 136,\n"
                           "                        \"value9\": 153,\n"
                           "                        \"value10\": 170,\n"
                           "                        \"value11\": 187,\n"
                           "                        \"value12\": 204,\n"
                           "                        \"value13\": 221,\n"
                           "                        \"value14\": 238,\n"
                           "                        \"value15\": 255\n"
                           "                    }" },
    };

    // Makes the build stop when the variant gains a type that has no case here.
    static_assert (std::size (cases) == std::variant_size_v<SerializableTypes>);

    for (const auto& [value, data] : cases)
    {
        const auto tree = treeOf ({ { "k", value } });
        const auto expected = singleEntryText (static_cast<int> (value.index()), data);

        // The same expected text is held against this writer, cereal's writer and the reader, so a
        // mistake in the expectation itself cannot go unnoticed.
        EXPECT_EQ (tree.toJSONString(), expected) << "alternative " << value.index();
        EXPECT_EQ (Tonvia::Test::toCerealJSONString (tree), expected) << "alternative " << value.index();
        EXPECT_EQ (SerializedData::fromJSONString (expected), tree) << "alternative " << value.index();
    }
}

TEST (SerializedDataTest, ReadingKeepsTheFirstOfRepeatedKeysAndAcceptsMembersInAnyOrder)
{
    // Both entries are valid and differ only in their data, 1 and 2. The later one is ignored and
    // does not overwrite the first.
    const auto repeated = SerializedData::fromJSONString (documentWithEntries (entryText ("uid", "3", "1") + ","
                                                                               + entryText ("uid", "3", "2")));
    EXPECT_EQ (repeated, treeOf ({ { "uid", 1u } }));

    // The data comes before the index that says what type it has, so the reader has to look
    // members up by name and not take them as they come.
    const auto reordered = SerializedData::fromJSONString (
        documentWithEntries (R"({"value": {"data": 5, "index": 4}, "key": "offset"})"));
    EXPECT_EQ (reordered, treeOf ({ { "offset", 5 } }));
}

// There is no widening or narrowing: a long holding 42 becomes the empty alternative with index 0,
// though an int would hold the number. An empty std::any gives index 0 too.
TEST (SerializedDataTest, ConversionFromAnyTakesTheExactTypeOnly)
{
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any (42L)).index(), 0u);
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any()).index(), 0u);
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any (1)).index(), 4u);
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any (1u)).index(), 3u);

    // The way back is not symmetric. The empty alternative turns into a std::any that holds a
    // std::monostate, so has_value() is true for it.
    const auto back = SerializedData::SerializableTypesToAny (SerializableTypes {});
    EXPECT_EQ (back.type(), typeid (std::monostate));
}

// A stored value of another type is treated like a missing key. The int 5 read as unsigned int
// gives the default 0.
TEST (SerializedDataTest, TypedReadsNeverConvertBetweenAlternatives)
{
    const auto tree = treeOf ({ { "five", 5 }, { "tree", SerializedData {} } });

    EXPECT_EQ (tree.getOrDefault ("five", 0u), 0u);
    EXPECT_EQ (tree.getOrDefault ("five", 0), 5);
    EXPECT_EQ (tree.getOrDefault<std::string> ("tree", "default"), "default");
    EXPECT_EQ (tree.getOrDefault ("missing", 3.5), 3.5);
}

TEST (SerializedDataTest, AdditionMovesOnlyTheMissingEntries)
{
    auto first = treeOf ({ { "a", 1 } });
    auto second = treeOf ({ { "a", 2 }, { "b", 3 } });

    // Both operands change. The first gains "b" and is also the result, while the second keeps
    // only "a", which the first already had. A caller that still needs its operands has to copy
    // them beforehand.
    const auto sum = first + second;

    EXPECT_EQ (sum, treeOf ({ { "a", 1 }, { "b", 3 } }));
    EXPECT_EQ (first, sum);
    EXPECT_EQ (second, treeOf ({ { "a", 2 } }));
}

// Levels count the trees including the innermost one: 1 gives the leaf alone, and 3 gives a child
// within a child that holds the leaf.
SerializedData nestedTree (int levels)
{
    auto tree = treeOf ({ { "leaf", true } });

    for (int level = 1; level < levels; ++level)
        tree = treeOf ({ { "child", tree } });

    return tree;
}

// A tree exactly at the limit must still read back in full, and one level more must not.
TEST (SerializedDataTest, ReadingStopsAtTheNestingLimit)
{
    const auto deepest = nestedTree (SerializedData::maximumNesting);
    EXPECT_EQ (roundTrip (deepest), deepest);

    // Starts as true, so the false below has to come from the read itself.
    bool complete = true;
    // Written by cereal because toJSONString() refuses a tree this deep. The result is empty since
    // the root's one entry is the one that breaks.
    const auto tooDeep = Tonvia::Test::toCerealJSONString (treeOf ({ { "child", deepest } }));
    EXPECT_TRUE (SerializedData::fromJSONString (tooDeep, complete).getValues().empty());
    EXPECT_FALSE (complete);

    const auto tooDeepInAList = Tonvia::Test::toCerealJSONString (treeOf ({ { "list", std::vector { deepest } } }));
    EXPECT_TRUE (SerializedData::fromJSONString (tooDeepInAList, complete).getValues().empty()) << "a list's trees nest like a tree";
    EXPECT_FALSE (complete);
}

TEST (SerializedDataTest, WritingRefusesATreeThatCouldNotBeReadBack)
{
    const auto deepest = nestedTree (SerializedData::maximumNesting);
    EXPECT_FALSE (deepest.toJSONString().empty());

    // An empty text stands for the refusal, as even an empty tree is written with its braces. A
    // caller that saves the text has to check for it.
    EXPECT_TRUE (treeOf ({ { "child", deepest } }).toJSONString().empty());
    // The shallow tree comes first in the list, so looking at the first element alone would miss
    // the deep one.
    EXPECT_TRUE (treeOf ({ { "list", std::vector { SerializedData {}, deepest } } }).toJSONString().empty());
}

TEST (SerializedDataTest, OnlyAWholeDocumentReportsComplete)
{
    bool complete = false;
    const auto tree = treeOf ({ { "a", 1 }, { "b", "two"s } });
    EXPECT_EQ (SerializedData::fromJSONString (tree.toJSONString(), complete), tree);
    EXPECT_TRUE (complete);

    EXPECT_EQ (SerializedData::fromJSONString (SerializedData().toJSONString(), complete), SerializedData());
    EXPECT_TRUE (complete) << "an empty tree is a whole document";

    SerializedData::fromJSONString ("", complete);
    EXPECT_FALSE (complete) << "no text is no document";

    // The entry "a" is fine, but "b" claims to be an int and carries true, so reading ends there.
    // What was read stays usable, and only the flag tells that something is missing.
    const auto partial = SerializedData::fromJSONString (documentWithEntries (entryText ("a", "4", "1") + "," + entryText ("b", "4", "true")), complete);
    EXPECT_EQ (partial, treeOf ({ { "a", 1 } }));
    EXPECT_FALSE (complete) << "the entries read before a break are kept, but the read is not whole";
}

// Documents as hosts and users' files may deliver them. Each one starts with the valid entry
// "first" = true, so the table also shows what survives the break.
struct BrokenDocument
{
    const char* name;
    std::string text;
    // Counts the entries of the root: 0 when not even "first" came back, 1 when it alone did, and
    // 2 when the entry after it was read as well.
    std::size_t entriesKept;
};

// A depth of 3 gives [[[]]].
std::string nestedArrays (int depth)
{
    return std::string (static_cast<std::size_t> (depth), '[') + std::string (static_cast<std::size_t> (depth), ']');
}

// Built from both ends at once: wrapping the text level by level would copy it once per level.
std::string deeplyNestedTrees (int depth)
{
    // The bar marks where the next level goes. What stands before it is repeated as prefix and
    // what follows as suffix, with an empty tree in the middle.
    const auto wrapped = R"({"value0": [)" + entryText ("child", "8", "|") + "]}";
    const auto cut = wrapped.find ('|');
    std::string prefix, suffix;

    for (int level = 0; level < depth; ++level)
    {
        prefix += wrapped.substr (0, cut);
        suffix += wrapped.substr (cut + 1);
    }

    return prefix + R"({"value0": []})" + suffix;
}

// Ends with a comma, so another entry has to follow. Cases in which "first" is the last entry call
// entryText() themselves.
const auto firstEntry = entryText ("first", "1", "true") + ",";

// The damage falls into two groups. Where the text as a whole is not valid JSON, nothing is kept,
// not even the entries before the damage. Where the text parses but an entry does not fit its
// index, reading stops at that entry and keeps the earlier ones. Large numbers show the
// difference: 1e39 fits a double but not a float and costs one entry, while 1e400 fits neither and
// costs the whole document.
std::vector<BrokenDocument> brokenDocuments()
{
    // Index 15 is one past the last alternative, 14. For the numeric key, replace (8, 3, "5")
    // swaps the three characters "k" with its quotes, which start at position 8 of the entry text,
    // for a bare 5. The cases that are ten thousand levels deep must end at the nesting limit and
    // not use up the stack, whereas brackets inside a string are plain text and do not count as
    // levels.
    return {
        { "NotJson", "this is not json", 0 },
        { "NumberRoot", "42", 0 },
        { "NullRoot", "null", 0 },
        { "EmptyObject", "{}", 0 },
        { "EmptyArray", "[]", 0 },
        { "TreeMembersOfAnyName", R"({"root": {"entries": [)" + firstEntry + entryText ("second", "4", "2") + "]}}", 2 },
        { "RootWithoutTree", R"({"value0": 1})", 0 },
        { "TreeWithoutArray", R"({"value0": {"value0": {"key": 1}}})", 0 },
        { "Truncated", documentWithEntries (firstEntry + entryText ("second", "1", "false")).substr (0, 80), 0 },
        { "TrailingGarbage", documentWithEntries (entryText ("first", "1", "true")) + "}}]]", 0 },
        { "EntryIsANumber", documentWithEntries (firstEntry + "7"), 1 },
        { "EntryIsAnArray", documentWithEntries (firstEntry + "[1, 2]"), 1 },
        { "MissingKey", documentWithEntries (firstEntry + R"({"value": {"index": 1, "data": true}})"), 1 },
        { "MissingValue", documentWithEntries (firstEntry + R"({"key": "k"})"), 1 },
        { "MissingData", documentWithEntries (firstEntry + R"({"key": "k", "value": {"index": 1}})"), 1 },
        { "KeyIsANumber", documentWithEntries (firstEntry + entryText ("k", "1", "true").replace (8, 3, "5")), 1 },
        { "IndexIsText", documentWithEntries (firstEntry + entryText ("k", "\"1\"", "true")), 1 },
        { "IndexFifteen", documentWithEntries (firstEntry + entryText ("k", "15", "0")), 1 },
        { "IndexNegative", documentWithEntries (firstEntry + entryText ("k", "-1", "0")), 1 },
        { "IndexHuge", documentWithEntries (firstEntry + entryText ("k", "4294967296", "0")), 1 },
        { "IndexFractional", documentWithEntries (firstEntry + entryText ("k", "1.5", "true")), 1 },
        { "NothingWithNumber", documentWithEntries (firstEntry + entryText ("k", "0", "3")), 1 },
        { "BoolWithNumber", documentWithEntries (firstEntry + entryText ("k", "1", "1")), 1 },
        { "ByteTooLarge", documentWithEntries (firstEntry + entryText ("k", "2", "256")), 1 },
        { "ByteNegative", documentWithEntries (firstEntry + entryText ("k", "2", "-1")), 1 },
        { "UnsignedNegative", documentWithEntries (firstEntry + entryText ("k", "3", "-5")), 1 },
        { "UnsignedTooLarge", documentWithEntries (firstEntry + entryText ("k", "3", "4294967296")), 1 },
        { "UnsignedHuge", documentWithEntries (firstEntry + entryText ("k", "3", "99999999999999999999999999")), 1 },
        { "IntTooLarge", documentWithEntries (firstEntry + entryText ("k", "4", "2147483648")), 1 },
        { "IntWithText", documentWithEntries (firstEntry + entryText ("k", "4", "\"7\"")), 1 },
        { "FloatTooLarge", documentWithEntries (firstEntry + entryText ("k", "5", "1e39")), 1 },
        { "DoubleOverflowing", documentWithEntries (firstEntry + entryText ("k", "6", "1e400")), 0 },
        { "StringWithNumber", documentWithEntries (firstEntry + entryText ("k", "7", "7")), 1 },
        { "TreeWithNumber", documentWithEntries (firstEntry + entryText ("k", "8", "7")), 1 },
        { "TreeWithBrokenEntry", documentWithEntries (firstEntry + entryText ("k", "8", R"({"value0": [3]})")), 1 },
        { "TreesWithNumber", documentWithEntries (firstEntry + entryText ("k", "9", "[1]")), 1 },
        { "IntsWithObject", documentWithEntries (firstEntry + entryText ("k", "10", R"({"a": 1})")), 1 },
        { "BytesWithLargeElement", documentWithEntries (firstEntry + entryText ("k", "11", "[1, 2, 300]")), 1 },
        { "UnsignedsWithText", documentWithEntries (firstEntry + entryText ("k", "12", R"(["a"])")), 1 },
        { "UuidWithNumber", documentWithEntries (firstEntry + entryText ("k", "13", R"({"value0": 12})")), 1 },
        { "ArrayTooShort", documentWithEntries (firstEntry + entryText ("k", "14", R"({"value0": 1, "value1": 2})")), 1 },
        { "ArrayWithLargeElement", documentWithEntries (firstEntry + entryText ("k", "14", "[1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 999]")), 1 },
        { "ArraysTenThousandDeep", documentWithEntries (firstEntry + entryText ("k", "9", nestedArrays (10000))), 1 },
        { "TreesTenThousandDeep", documentWithEntries (firstEntry + entryText ("k", "8", deeplyNestedTrees (10000))), 1 },
        { "BracketsInStringsDoNotCount", documentWithEntries (firstEntry + entryText ("deep", "7", std::string ("\"").append (10000, '[').append ("\""))), 2 },
        { "InvalidUtf8Key", documentWithEntries (firstEntry + entryText ("\xff\xfe", "1", "true")), 2 },
        { "EndsAtAnEmbeddedNul", documentWithEntries (entryText ("first", "1", "true")) + std::string (1, '\0') + "junk", 1 },
    };
}

class SerializedDataBrokenDocumentTest : public testing::TestWithParam<BrokenDocument>
{
};

TEST_P (SerializedDataBrokenDocumentTest, LoadsWithoutCrashingAndKeepsWhatWasReadBefore)
{
    const auto tree = SerializedData::fromJSONString (GetParam().text);

    EXPECT_EQ (tree.getValues().size(), GetParam().entriesKept);

    // Where entries survive, "first" has to be among them with its value intact, so a right count
    // made of wrong entries does not pass.
    if (GetParam().entriesKept > 0)
    {
        EXPECT_TRUE (tree.getOrDefault ("first", false));
    }
}

TEST_P (SerializedDataBrokenDocumentTest, ReadsAsCerealReadsIt)
{
    expectReadAsByCereal (GetParam().text);
}

// GoogleTest requires the names to be unique and made of letters, digits and underscores, so a new
// document needs a name of that kind.
INSTANTIATE_TEST_SUITE_P (Documents,
                          SerializedDataBrokenDocumentTest,
                          testing::ValuesIn (brokenDocuments()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (SerializedDataTest, EveryTruncationOfAValidDocumentLoadsWithoutCrashing)
{
    const auto text = treeOf ({ { "tree", treeOf ({ { "uuid", juce::Uuid() }, { "bytes", std::vector<unsigned char> { 1, 2 } } }) },
                                { "name", std::string ("Chorus") } })
                          .toJSONString();

    // Stops short of the full length, which would be the whole document. Even a text that lacks
    // just its last brace gives an empty tree, because the JSON has to parse before entries are
    // taken from it.
    for (std::size_t length = 0; length < text.size(); ++length)
    {
        EXPECT_TRUE (SerializedData::fromJSONString (text.substr (0, length)).getValues().empty()) << length;
        expectReadAsByCereal (text.substr (0, length));
    }
}

//==============================================================================
// cereal's JSON archives are the reference: the text is theirs byte for byte, and documents,
// whole or broken, read as they read them.
struct TextCase
{
    const char* name;
    SerializedData tree;
};

std::vector<TextCase> textCases()
{
    const auto nested = treeOf ({ { "inner", 7 }, { "list", std::vector<SerializedData> {} } });

    // The negative zero is here for the comparison of texts, since sameTree() takes it for a plain
    // zero. The smallest and largest numbers try out the digits and exponents, and the string with
    // invalid UTF-8 has to pass through unchanged.
    return {
        { "Empty", SerializedData() },
        { "Nothing", treeOf ({ { "k", std::monostate {} } }) },
        { "Numbers", treeOf ({ { "bool", false }, { "byte", static_cast<unsigned char> (0) }, { "unsigned", 0u },
                               { "int", -1 }, { "negativeZero", -0.0 }, { "tiny", std::numeric_limits<double>::denorm_min() },
                               { "huge", std::numeric_limits<double>::max() }, { "floatMax", std::numeric_limits<float>::max() } }) },
        { "NonFinite", treeOf ({ { "nan", std::numeric_limits<double>::quiet_NaN() }, { "inf", std::numeric_limits<float>::infinity() },
                                 { "minusInf", -std::numeric_limits<double>::infinity() } }) },
        { "Strings", treeOf ({ { "", ""s }, { "controls", "\x01\x1f\b\f\n\r\t"s }, { "utf8", "d\xc3\xa9j\xc3\xa0 \xf0\x9d\x84\x9e"s },
                               { "invalidUtf8", "\xff\xfe"s }, { "quote \" key", "/\\\""s } }) },
        { "EmptyContainers", treeOf ({ { "tree", SerializedData() }, { "trees", std::vector<SerializedData> {} }, { "ints", std::vector<int> {} },
                                       { "bytes", std::vector<unsigned char> {} }, { "unsigneds", std::vector<unsigned int> {} } }) },
        { "Nested", treeOf ({ { "tree", treeOf ({ { "deeper", nested } }) }, { "trees", std::vector { nested, SerializedData(), nested } } }) },
        { "Identifiers", treeOf ({ { "uuid", juce::Uuid ("0123456789abcdef0123456789abcdef") }, { "null", juce::Uuid::null() },
                                   { "array", countingBytes() }, { "zeros", std::array<unsigned char, 16> {} } }) },
        { "DeepestReadable", nestedTree (SerializedData::maximumNesting) },
    };
}

// A loop rather than test parameters: those outlive JUCE's leak detector, which would report their UUIDs.
TEST (SerializedDataTest, TextIsCerealsAndReadsBackAlike)
{
    for (const auto& [name, tree] : textCases())
    {
        SCOPED_TRACE (name);
        const auto text = tree.toJSONString();
        // Compares bytes, which also pins down the order of the entries and the indentation.
        EXPECT_EQ (text, Tonvia::Test::toCerealJSONString (tree));
        expectReadAsByCereal (text);
        EXPECT_TRUE (sameTree (SerializedData::fromJSONString (text), tree));
    }
}

// The text is sized once from the tree, so writing allocates as much for a large tree as for an
// empty one; a document of megabytes would otherwise be copied as it grows. A Uuid allocates its
// text form, so those cases are left out.
TEST (SerializedDataTest, WritingAllocatesTheTextOnce)
{
    const auto allocationsToWrite = [] (const SerializedData& tree)
    {
        // Starts counting after the tree was built, so only the writing is measured. The count is
        // taken while the text is still alive.
        const Tonvia::Test::ScopedAllocationCounter counter;
        const auto text = tree.toJSONString();
        return counter.getCounts().allocations;
    };

    auto cases = textCases();
    // Two thousand notes make a text that would have to grow many times if it were not sized
    // beforehand.
    const std::vector<SerializedData> notes (2000, treeOf ({ { "timeStart", 1.0 / 3.0 }, { "noteKey", static_cast<unsigned char> (60) } }));
    cases.push_back ({ "ManyEntries", treeOf ({ { "notes", notes } }) });

    // Measured and not written as a fixed number, so costs that do not depend on the size of the
    // tree are allowed.
    const auto forEmptyTree = allocationsToWrite (SerializedData());

    for (const auto& [name, tree] : cases)
    {
        // Compares the characters. With a bare const char* the comparison would be between two
        // addresses.
        if (std::string_view (name) == "Identifiers")
            continue;

        SCOPED_TRACE (name);
        EXPECT_EQ (allocationsToWrite (tree), forEmptyTree);
    }
}

TEST (SerializedDataTest, RandomTreesAreCerealsTextAndReadBackAlike)
{
    for (std::uint32_t seed = 1; seed <= 200; ++seed)
    {
        // A new generator for each seed makes a failing seed repeatable by itself, without running
        // those before it.
        RandomTrees random (seed);
        const auto tree = random.tree (3);
        const auto text = tree.toJSONString();

        // An ASSERT, because once the texts differ the remaining seeds would mostly repeat the
        // same message.
        ASSERT_EQ (text, Tonvia::Test::toCerealJSONString (tree)) << "seed " << seed;
        EXPECT_TRUE (sameTree (SerializedData::fromJSONString (text), tree)) << "seed " << seed;
    }
}

// Damaged text has no expected result of its own, so cereal's reading of it is what counts. The
// 300 seeds with ten mutations each give 3000 documents.
TEST (SerializedDataTest, MutatedDocumentsReadAsCerealReadsThem)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed)
    {
        RandomTrees random (seed);
        const auto text = random.tree (2).toJSONString();

        // Each pass damages the intact text afresh, so changes do not pile up and most of the
        // document stays readable up to the break.
        for (int mutation = 0; mutation < 10; ++mutation)
            expectReadAsByCereal (random.mutated (text));
    }
}
} // namespace
} // namespace Tonvia::Sequencer
