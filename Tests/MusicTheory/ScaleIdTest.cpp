/*
 * Checks the identity of a scale, which is a pair of UUIDs: one for the root note and one for the
 * scale type. The pair has a text form, with the two joined by a comma, and a binary form of raw
 * bytes in the same order. Tests cover both forms, the ordering, and what is left after malformed
 * text or a stream that ends early.
 */
#include "MusicTheory/ScaleId.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
const juce::String rootDashed = "ad72b5cb-571e-401b-a882-a686c8bdaec6";
const juce::String typeDashed = "0f8b2a41-6c1d-5e3f-9a7b-1c2d3e4f5a6b";
const juce::String textForm = "ad72b5cb571e401ba882a686c8bdaec6,0f8b2a416c1d5e3f9a7b1c2d3e4f5a6b";

// Builds by hand the layout that deserialize expects: 16 bytes of root, then 16 of type. Swapping
// the two appends would exchange the UUIDs on reading.
juce::MemoryBlock bytesOf (const ScaleId& id)
{
    juce::MemoryBlock block;
    block.append (id.getRootUuid().getRawData(), 16);
    block.append (id.getTypeUuid().getRawData(), 16);
    return block;
}

TEST (ScaleId, TextFormIsBothUuidsUndashedJoinedByAComma)
{
    const ScaleId id (rootDashed + "," + typeDashed);

    EXPECT_EQ (id.toString(), textForm);
    // The length is 32 hex digits, a comma and 32 more, 65 characters in all.
    EXPECT_EQ (id.toString().length(), ScaleId::textLength);
    EXPECT_EQ (ScaleId (id.toString()), id);
    EXPECT_EQ (ScaleId (rootDashed, typeDashed), id);
    EXPECT_EQ (id.getRootUuid(), juce::Uuid (rootDashed));
}

TEST (ScaleId, MalformedTextGivesNullUuids)
{
    // The flags are separate because the halves fail separately: a good root survives a missing
    // type.
    struct Case { const char* text; bool rootNull; bool typeNull; };
    const Case cases[] {
        { "", true, true },
        { "ad72b5cb571e401ba882a686c8bdaec6", false, true },  // no comma: the type reads empty text
        { ",", true, true },
        { "-,-", true, true },
    };

    for (const auto& c : cases)
    {
        const ScaleId id { juce::String (c.text) };
        EXPECT_EQ (id.getRootUuid().isNull(), c.rootNull) << c.text;
        EXPECT_EQ (id.getTypeUuid().isNull(), c.typeNull) << c.text;
    }

    EXPECT_EQ (ScaleId().toString(), juce::String::repeatedString ("0", 32) + "," + juce::String::repeatedString ("0", 32));
}

TEST (ScaleId, OrdersByRootThenType)
{
    // The lower root is paired with the higher type, so comparing types first would turn the
    // result round.
    const ScaleId low ("00000000000000000000000000000001", "ff000000000000000000000000000000");
    const ScaleId high ("00000000000000000000000000000002", "00000000000000000000000000000000");
    const ScaleId highOtherType ("00000000000000000000000000000002", "00000000000000000000000000000001");

    EXPECT_TRUE (low < high);
    EXPECT_FALSE (high < low);
    EXPECT_TRUE (high < highOtherType);
    EXPECT_FALSE (high < high);
    EXPECT_NE (high, highOtherType);
}

TEST (ScaleId, DeserializeReadsThirtyTwoRawBytes)
{
    const ScaleId written (textForm);
    auto block = bytesOf (written);
    EXPECT_EQ (block.getSize(), static_cast<size_t> (ScaleId::binarySize));

    // Two records read back to back with one flag.
    const auto once = block;
    // The bytes come from a copy because growing the block may move its storage, which would leave
    // a pointer into itself dangling.
    block.append (once.getData(), once.getSize());
    // Passing false makes the stream read the block in place, so the block must stay alive and
    // unchanged while reading.
    juce::MemoryInputStream in (block, false);
    ScaleId first, second;
    bool ok = true;
    first.deserialize (in, ok);
    second.deserialize (in, ok);

    EXPECT_TRUE (ok);
    EXPECT_EQ (first, written);
    EXPECT_EQ (second, written);
    EXPECT_TRUE (in.isExhausted());
}

TEST (ScaleId, ShortReadKeepsTheIdAndReportsFailure)
{
    const ScaleId original (textForm);
    // Holds the two UUIDs the other way round, so an id that took over even its root half would no
    // longer equal the original.
    const auto full = bytesOf (ScaleId (typeDashed, rootDashed));

    // The sizes stop before the root, inside it, right after it, inside the type and one byte
    // short of the full 32.
    for (const size_t size : { size_t { 0 }, size_t { 10 }, size_t { 16 }, size_t { 20 }, size_t { 31 } })
    {
        juce::MemoryInputStream in (full.getData(), size, false);
        auto id = original;
        bool ok = true;
        id.deserialize (in, ok);

        EXPECT_FALSE (ok) << size;
        EXPECT_EQ (id, original) << size;
    }
}
} // namespace
} // namespace Tonvia::MusicTheory
