#include "Sequencer/SerializedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Tonvia::Sequencer
{
namespace
{
using namespace std::string_literals;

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
    return R"({"value0": {"value0": [)" + entries + "]}}";
}

std::string entryText (const std::string& key, const std::string& index, const std::string& data)
{
    return R"({"key": ")" + key + R"(", "value": {"index": )" + index + R"(, "data": )" + data + "}}";
}

TEST (SerializedDataTest, EveryAlternativeSurvivesTheJsonText)
{
    const auto nested = treeOf ({ { "inner", 7 } });
    std::array<unsigned char, 16> bytes {};

    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char> (i * 17);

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

    ASSERT_EQ (tree.getValues().size(), std::variant_size_v<SerializableTypes>);
    EXPECT_EQ (roundTrip (tree), tree);
}

// The text keeps the whole string, but cereal's JSON input archive reads a string only up to its
// first NUL byte. The rest of the document is read as usual.
TEST (SerializedDataTest, AnEmbeddedNulIsWrittenInFullButEndsTheStringWhenRead)
{
    const auto tree = treeOf ({ { "string", "before \0 after"s }, { "next", 1 } });
    const auto text = tree.toJSONString();

    EXPECT_NE (text.find (R"("before \u0000 after")"), std::string::npos);
    EXPECT_EQ (SerializedData::fromJSONString (text), treeOf ({ { "string", "before "s }, { "next", 1 } }));
}

TEST (SerializedDataTest, FloatingValuesAreWrittenInFullAndNonFiniteOnesAsWords)
{
    EXPECT_NE (treeOf ({ { "f", 0.1f } }).toJSONString().find ("0.10000000149011612"), std::string::npos);
    EXPECT_NE (treeOf ({ { "d", 960.0 } }).toJSONString().find ("960.0"), std::string::npos);

    const auto text = treeOf ({ { "nan", std::numeric_limits<double>::quiet_NaN() },
                                { "inf", std::numeric_limits<float>::infinity() },
                                { "minusInf", -std::numeric_limits<double>::infinity() } })
                          .toJSONString();
    const auto read = SerializedData::fromJSONString (text);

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
    EXPECT_EQ (SerializedData::fromJSONString (""), SerializedData());
}

TEST (SerializedDataTest, ReadingKeepsTheFirstOfRepeatedKeysAndAcceptsMembersInAnyOrder)
{
    const auto repeated = SerializedData::fromJSONString (documentWithEntries (entryText ("uid", "3", "1") + ","
                                                                               + entryText ("uid", "3", "2")));
    EXPECT_EQ (repeated, treeOf ({ { "uid", 1u } }));

    const auto reordered = SerializedData::fromJSONString (
        documentWithEntries (R"({"value": {"data": 5, "index": 4}, "key": "offset"})"));
    EXPECT_EQ (reordered, treeOf ({ { "offset", 5 } }));
}

TEST (SerializedDataTest, ConversionFromAnyTakesTheExactTypeOnly)
{
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any (42L)).index(), 0u);
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any()).index(), 0u);
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any (1)).index(), 4u);
    EXPECT_EQ (SerializedData::anyToSerializableTypes (std::any (1u)).index(), 3u);

    const auto back = SerializedData::SerializableTypesToAny (SerializableTypes {});
    EXPECT_EQ (back.type(), typeid (std::monostate));
}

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

    const auto sum = first + second;

    EXPECT_EQ (sum, treeOf ({ { "a", 1 }, { "b", 3 } }));
    EXPECT_EQ (first, sum);
    EXPECT_EQ (second, treeOf ({ { "a", 2 } }));
}

SerializedData nestedTree (int levels)
{
    auto tree = treeOf ({ { "leaf", true } });

    for (int level = 1; level < levels; ++level)
        tree = treeOf ({ { "child", tree } });

    return tree;
}

TEST (SerializedDataTest, ReadingStopsAtTheNestingLimit)
{
    const auto deepest = nestedTree (SerializedData::maximumNesting);
    EXPECT_EQ (roundTrip (deepest), deepest);

    EXPECT_TRUE (roundTrip (treeOf ({ { "child", deepest } })).getValues().empty());
    EXPECT_TRUE (roundTrip (treeOf ({ { "list", std::vector { deepest } } })).getValues().empty()) << "a list's trees nest like a tree";
}

// Documents as hosts and users' files may deliver them. Each one starts with the valid entry
// "first" = true, so the table also shows what survives the break.
struct BrokenDocument
{
    const char* name;
    std::string text;
    std::size_t entriesKept;
};

std::string nestedArrays (int depth)
{
    return std::string (static_cast<std::size_t> (depth), '[') + std::string (static_cast<std::size_t> (depth), ']');
}

std::string deeplyNestedTrees (int depth)
{
    std::string data = R"({"value0": []})";

    for (int level = 0; level < depth; ++level)
        data = R"({"value0": [)" + entryText ("child", "8", data) + "]}";

    return data;
}

const auto firstEntry = entryText ("first", "1", "true") + ",";

std::vector<BrokenDocument> brokenDocuments()
{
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
        { "BracketsInStringsDoNotCount", documentWithEntries (firstEntry + entryText ("deep", "7", "\"" + std::string (10000, '[') + "\"")), 2 },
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

    if (GetParam().entriesKept > 0)
    {
        EXPECT_TRUE (tree.getOrDefault ("first", false));
    }
}

INSTANTIATE_TEST_SUITE_P (Documents,
                          SerializedDataBrokenDocumentTest,
                          testing::ValuesIn (brokenDocuments()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (SerializedDataTest, EveryTruncationOfAValidDocumentLoadsWithoutCrashing)
{
    const auto text = treeOf ({ { "tree", treeOf ({ { "uuid", juce::Uuid() }, { "bytes", std::vector<unsigned char> { 1, 2 } } }) },
                                { "name", std::string ("Chorus") } })
                          .toJSONString();

    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_TRUE (SerializedData::fromJSONString (text.substr (0, length)).getValues().empty()) << length;
}
} // namespace
} // namespace Tonvia::Sequencer
