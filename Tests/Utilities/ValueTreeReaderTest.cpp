/*
 * Checks a reader for the framework's binary tree format: it must accept what the framework writes
 * and refuse data that is cut short, malformed, nested too deeply or of a kind the caller has
 * ruled out. A failed read gives an invalid tree, which is what the tests look for. Inputs are
 * real trees turned into bytes or hand-written streams, and accepted texts also go through the
 * writer to show that the bytes come back unchanged.
 */
#include "Utilities/ValueTreeReader.h"
#include "Utilities/ValueTreeWriter.h"

#include "Support/ValueTreeBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tonvia::Utilities
{
namespace
{
using Tonvia::Test::makeRichTree;
using Tonvia::Test::toBytes;

// Takes the size apart from the block so that a test can offer just the front part of the bytes.
juce::ValueTree read (const juce::MemoryBlock& bytes, std::size_t size)
{
    return ValueTreeReader::read (bytes.getData(), size);
}

// Builds a root with depth trees below it, each the child of the one before, so nestedTrees (2)
// holds three trees and depth counts the levels under the root.
juce::MemoryBlock nestedTrees (int depth)
{
    juce::ValueTree root ("level");
    auto innermost = root;

    for (auto level = 0; level < depth; ++level)
    {
        juce::ValueTree child ("level");
        innermost.appendChild (child, nullptr);
        // A ValueTree is a handle to shared data, so this moves the handle on to the child and
        // leaves the tree built so far as it is.
        innermost = child;
    }

    return toBytes (root);
}
} // namespace

TEST (ValueTreeReaderTest, ReadsWhatTheFrameworkWrites)
{
    const auto tree = makeRichTree();
    const auto bytes = toBytes (tree);

    const auto copy = read (bytes, bytes.getSize());

    ASSERT_TRUE (copy.isValid());
    EXPECT_TRUE (copy.isEquivalentTo (tree)) << copy.toXmlString();
    // isEquivalentTo compares content; this checks that the reader has also linked the child to
    // its parent.
    EXPECT_TRUE (copy.getChild (0).getParent() == copy);
}

TEST (ValueTreeReaderTest, EveryTruncationFails)
{
    const auto bytes = toBytes (makeRichTree());

    // Runs from 0 to one byte short of the whole, so a cut at any point must fail rather than give
    // a partial tree.
    for (std::size_t size = 0; size < bytes.getSize(); ++size)
        EXPECT_FALSE (read (bytes, size).isValid()) << "truncated to " << size << " of " << bytes.getSize() << " bytes";
}

TEST (ValueTreeReaderTest, ToleratesBytesAfterTheTree)
{
    auto bytes = toBytes (makeRichTree());
    bytes.append ("trailing", 8);

    EXPECT_TRUE (read (bytes, bytes.getSize()).isEquivalentTo (makeRichTree()));
}

TEST (ValueTreeReaderTest, CountsBeyondTheDataFailAtOnce)
{
    // The type "t", then a compressed int of four bytes claiming 2^31 - 1 of something; the first
    // stream is 17 bytes that keep the framework's reader busy for minutes.
    const std::vector<std::vector<unsigned char>> streams {
        { 't', 0, 4, 0xff, 0xff, 0xff, 0x7f, 'n', 0, 1, 3, 0, 0, 0, 0, 0, 0 }, // properties
        { 't', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f },                             // children
        { 't', 0, 1, 1, 'n', 0, 4, 0xff, 0xff, 0xff, 0x7f, 5, 'x', 0, 0 },    // value size
        { 't', 0, 1, 1, 'n', 0, 1, 6, 7, 4, 0xff, 0xff, 0xff, 0x7f, 0 },   // array items
        { 't', 0, 0x81, 1, 0 },                                                 // negative count
        { 't', 0, 5, 1, 0, 0, 0, 0, 0 },                                        // five-byte count
        { 't', 0, 0x84, 0, 0, 0, 0x80, 0 },                                     // the lowest int
        { 't', 0, 4, 0, 0, 0, 0x80, 0 },                                        // 2^31
        { 't', 0, 0, 0x84, 0, 0, 0, 0x80 },                                     // the lowest int of children
    };

    // No time is measured: a reader that believed such a count would show up as a test that does
    // not finish soon.
    for (const auto& stream : streams)
        EXPECT_FALSE (ValueTreeReader::read (stream.data(), stream.size()).isValid());
}

TEST (ValueTreeReaderTest, MalformedValuesAndNamesFail)
{
    // A count or size n below 256 is written as the length byte 1 followed by n.
    const std::vector<std::vector<unsigned char>> streams {
        { 0, 0, 0 },                                // empty type
        { 't', 0, 1, 1, 0, 1, 1, 2, 0 },            // empty property name
        { 't', 0, 1, 1, 'n', 0, 1, 3, 1, 0, 0, 0 }, // an int of two bytes
        { 't', 0, 1, 1, 'n', 0, 1, 2, 2, 0, 0 },    // a bool with a payload
        { 't', 0, 0, 1, 1, 0, 0, 0 },               // a child without a type
    };

    for (const auto& stream : streams)
        EXPECT_FALSE (ValueTreeReader::read (stream.data(), stream.size()).isValid()) << "stream " << (&stream - streams.data());

    // A null pointer is refused even when the size claims ten bytes.
    EXPECT_FALSE (ValueTreeReader::read (nullptr, 10).isValid());
}

// A text read must be one the writer gives back as it stands, or the next save would not read.
TEST (ValueTreeReaderTest, TextsAreReadOnlyWhenTheWriterGivesThemBackUnchanged)
{
    using namespace std::string_literals;

    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };

    // The overlong NUL is split into two literals because the B would otherwise be taken as part
    // of the hex escape. The encoded surrogate is accepted here, although the XML reader refuses
    // the same three bytes.
    const Case cases[] {
        { "ASCII", "Master", true },
        { "two, three and four bytes", "\xc3\xa9 F\xe2\x99\xaf \xf0\x9d\x84\x9e", true },
        { "a surrogate, kept by the framework", "\xed\xa0\x80", true },
        { "a continuation byte alone", "Maste\x80", false },
        { "an overlong NUL", "A\xc0\x80" "B", false },
        { "an overlong slash", "\xe0\x80\xaf", false },
        { "a sequence cut short", "F\xe2\x99", false },
        { "a five-byte lead", "\xf8\x88\x80\x80\x80", false },
        { "a byte no sequence starts with", "\xff", false },
    };

    // Gives the length byte and the size of a text value. The 2 stands for the kind byte before
    // the text and the NUL after it, so Master with its 6 bytes gives 1, 8. The s suffix here and
    // in the streams below keeps NUL bytes inside the string, where a plain literal would end.
    const auto size = [] (const std::string& text) { return "\x01"s + static_cast<char> (text.size() + 2); };

    for (const auto& c : cases)
    {
        // The text as the type of a child, as a property name and as a text value.
        const std::string streams[] { "t\0\0\x01\x01"s + c.text + "\0\0\0"s, "t\0\x01\x01"s + c.text + "\0\x01\x01\x02\0"s,
                                      "t\0\x01\x01n\0"s + size (c.text) + "\x05" + c.text + "\0\0"s };

        for (const auto& stream : streams)
        {
            const auto tree = ValueTreeReader::read (stream.data(), stream.size());
            ASSERT_EQ (tree.isValid(), c.accepted) << c.name << ", stream " << (&stream - streams);

            if (! c.accepted)
                continue;

            juce::MemoryOutputStream written;
            ValueTreeWriter::write (tree, written);
            EXPECT_EQ (std::string (static_cast<const char*> (written.getData()), written.getDataSize()), stream) << c.name << ", stream " << (&stream - streams);
        }
    }
}

TEST (ValueTreeReaderTest, NestingIsLimited)
{
    const auto deepest = nestedTrees (ValueTreeReader::maximumDepth);
    const auto tooDeep = nestedTrees (ValueTreeReader::maximumDepth + 1);

    EXPECT_TRUE (read (deepest, deepest.getSize()).isValid());
    EXPECT_FALSE (read (tooDeep, tooDeep.getSize()).isValid());
}
} // namespace Tonvia::Utilities

namespace Tonvia::Utilities
{
TEST (ValueTreeReaderTest, LimitsOfOneKindOfDataAndTheBytesATreeTakes)
{
    juce::ValueTree plain ("MainTree");
    plain.setProperty ("name", "Funk", nullptr);
    plain.setProperty ("count", 3, nullptr);
    plain.appendChild (juce::ValueTree ("Set"), nullptr);
    // createCopy is needed because a plain assignment would share the data, and the array would
    // then appear in plain as well.
    auto withArray = plain.createCopy();
    withArray.setProperty ("Uuid", juce::Array<juce::var> { 1, 2 }, nullptr);
    auto withBinary = plain.createCopy();
    withBinary.setProperty ("state", juce::var (juce::MemoryBlock ("ab", 2)), nullptr);
    const unsigned char unknownBytes[] { 't', 0, 1, 1, 'n', 0, 1, 1, 9, 0 }; // one value of kind 9
    const juce::MemoryBlock unknownKind (unknownBytes, sizeof (unknownBytes));

    // limits holds the depth allowed and a flag that, when true, refuses arrays, binary data and
    // unknown kinds. Asking for a depth of 1000 does not lift the reader's own maximumDepth.
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        ValueTreeReader::Limits limits;
        bool accepted;
    };

    const Case cases[] {
        { "plain", toBytes (plain), { 16, true }, true },
        { "array refused", toBytes (withArray), { 16, true }, false },
        { "array read", toBytes (withArray), { 16, false }, true },
        { "binary refused", toBytes (withBinary), { 16, true }, false },
        { "unknown kind refused", unknownKind, { 16, true }, false },
        { "unknown kind read as nothing", unknownKind, { 16, false }, true },
        { "deepest", nestedTrees (16), { 16, true }, true },
        { "too deep", nestedTrees (17), { 16, true }, false },
        { "never deeper than the reader's own limit", nestedTrees (ValueTreeReader::maximumDepth + 1), { 1000, false }, false },
    };

    // Taken by value, since the loop appends to the bytes.
    for (auto c : cases)
    {
        // Noted before the append, so used has to report the tree's own bytes and not the whole
        // buffer.
        const auto size = c.bytes.getSize();
        c.bytes.append ("more", 4);
        // Starts at a wrong value, so the 0 expected after a failure must come from read itself.
        std::size_t used = 99;
        const auto tree = ValueTreeReader::read (c.bytes.getData(), c.bytes.getSize(), c.limits, used);
        EXPECT_EQ (tree.isValid(), c.accepted) << c.name;
        EXPECT_EQ (used, c.accepted ? size : 0u) << c.name;
    }
}
} // namespace Tonvia::Utilities
