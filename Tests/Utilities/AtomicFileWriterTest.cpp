#include "Utilities/AtomicFileWriter.h"

#include "Support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Tonvia::Utilities::AtomicFileWriter;

constexpr rlim_t sizeLimit = 4096;

class AtomicFileWriterTest : public testing::Test
{
protected:
    AtomicFileWriterTest() { folder.createDirectory(); }
    ~AtomicFileWriterTest() override { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("atomic", "");
    const juce::File target = folder.getChildFile ("target.txt");
};

juce::XmlElement documentOfSize (int children)
{
    juce::XmlElement root ("root");
    for (int i = 0; i < children; ++i)
        root.createNewChildElement ("child")->setAttribute ("index", i);
    return root;
}

// Every way of writing: one large block, small pieces through a stream, text and a document.
const std::vector<std::pair<const char*, std::function<bool (const juce::File&, int)>>> writes {
    { "bytes", [] (const juce::File& file, int size)
      {
          const juce::MemoryBlock block (static_cast<size_t> (size), true);
          return AtomicFileWriter::write (file, block.getData(), block.getSize());
      } },
    { "stream", [] (const juce::File& file, int size)
      {
          AtomicFileWriter writer (file, 1000);
          for (int i = 0; i < size / 10; ++i)
              writer.getStream()->writeString ("123456789");
          return writer.commit();
      } },
    { "text", [] (const juce::File& file, int size) { return AtomicFileWriter::write (file, juce::String::repeatedString ("x", size)); } },
    { "document", [] (const juce::File& file, int size) { return AtomicFileWriter::write (file, documentOfSize (size / 20)); } },
};

TEST_F (AtomicFileWriterTest, AWriteThatDoesNotFitLeavesTheOldFileAndSaysSo)
{
    for (const auto& [name, write] : writes)
    {
        ASSERT_TRUE (target.replaceWithText ("old"));

        {
            const Tonvia::Test::ScopedFileSizeLimit limit (sizeLimit);
            ASSERT_TRUE (limit.isActive());
            EXPECT_FALSE (write (target, 10 * static_cast<int> (sizeLimit))) << name;
        }

        EXPECT_EQ (target.loadFileAsString(), "old") << name;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << name << ": a temporary file was left";

        EXPECT_TRUE (write (target, 10 * static_cast<int> (sizeLimit))) << name;
        EXPECT_GT (target.getSize(), static_cast<juce::int64> (sizeLimit)) << name;
    }
}

TEST_F (AtomicFileWriterTest, ReplacesTheWholeFile)
{
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("long old content ", 100)));
    EXPECT_TRUE (AtomicFileWriter::write (target, juce::String ("new")));
    EXPECT_EQ (target.loadFileAsString(), "new");

    const auto document = documentOfSize (3);
    EXPECT_TRUE (AtomicFileWriter::write (target, document));
    const auto read = juce::parseXML (target);
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&document, false));
}

TEST_F (AtomicFileWriterTest, AnUnopenedOrRewoundWriteIsRefused)
{
    EXPECT_FALSE (AtomicFileWriter::write (folder.getChildFile ("missing folder").getChildFile ("file"), juce::String ("text")));

    AtomicFileWriter writer (target);
    writer.getStream()->writeString ("text");
    writer.getStream()->setPosition (0);
    EXPECT_FALSE (writer.commit());
    EXPECT_FALSE (target.exists());
}
} // namespace
