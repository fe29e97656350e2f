#include "Utilities/ValueTreeWriter.h"

#include "Support/ValueTreeBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Tonvia::Utilities
{
namespace
{
juce::MemoryBlock written (const juce::ValueTree& tree)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream output (bytes, false);
    ValueTreeWriter::write (tree, output);
    output.flush();
    return bytes;
}

// A text holding exactly these bytes, as a text read from a file or a host may.
juce::String rawText (const std::string& bytes)
{
    return { juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()) };
}

// Each character kind at every offset around the eight-byte steps of the scan.
juce::ValueTree charactersAtEveryOffset()
{
    juce::ValueTree tree ("offsets");

    for (const std::string character : { "\xc3\xa9", "\xe2\x99\xaf", "\xf0\x9d\x84\x9e" })
        for (std::size_t offset = 0; offset < 18; ++offset)
            tree.setProperty ("t" + juce::String (tree.getNumProperties()), rawText (std::string (offset, 'a') + character + "bcdefghij"), nullptr);

    return tree;
}

// Sequences the framework's conversion rewrites or cuts: they must be written as it writes them.
juce::ValueTree textsTheConversionChanges()
{
    juce::ValueTree tree ("malformed");
    const std::vector<std::string> sequences { "\x80",         "\xc1\xbf",         "\xe0\x80\xaf", "\xf0\x80\x80\xaf",
                                               "\xc3" "ABC",   "\xe2\x99" "ABC",   "\xf8\x88\x80\x80\x80", "\xff" };

    for (const auto& sequence : sequences)
        tree.setProperty ("t" + juce::String (tree.getNumProperties()), rawText ("chord " + sequence + "wxyz then \xe2\x99\xad"), nullptr);

    return tree;
}

// A saved project's size: a megabyte of text with a few accidentals, under a state root.
juce::ValueTree largeProjectText()
{
    std::string text;

    while (text.size() < (1u << 20))
        text += "{\n    \"name\": \"F\xe2\x99\xaf dim\",\n    \"start\": 3840.0\n}\n";

    juce::ValueTree sequencer ("Sequencer");
    sequencer.setProperty ("Project", rawText (text), nullptr);
    auto root = Tonvia::Test::makeRichTree();
    root.appendChild (sequencer, nullptr);
    return root;
}
} // namespace

TEST (ValueTreeWriterTest, WritesTheFrameworksBytes)
{
    const std::vector<std::pair<const char*, juce::ValueTree>> cases { { "an invalid tree", juce::ValueTree() },
                                                                       { "every kind of value", Tonvia::Test::makeRichTree() },
                                                                       { "characters at every offset", charactersAtEveryOffset() },
                                                                       { "texts the conversion changes", textsTheConversionChanges() },
                                                                       { "a large project text", largeProjectText() } };

    for (const auto& [name, tree] : cases)
    {
        const auto expected = Tonvia::Test::toBytes (tree);
        const auto actual = written (tree);
        ASSERT_EQ (actual.getSize(), expected.getSize()) << name;
        EXPECT_EQ (std::memcmp (actual.getData(), expected.getData(), expected.getSize()), 0) << name;
    }
}
} // namespace Tonvia::Utilities
