/*
 * Tests that AtomicFileWriter either replaces a target completely or leaves it as it was and
 * returns false. The table of writes puts a requested size through bytes, stream, text and
 * document, so that a refusal is checked for each way of writing. Failures are provoked by a file
 * size limit, by file and folder modes, by a missing parent folder and by a rewound stream. Each
 * test gets its own temporary folder, so counting the files in it reveals leftovers.
 */
#include "Utilities/AtomicFileWriter.h"

#include "Support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace
{
using Tonvia::Utilities::AtomicFileWriter;

constexpr rlim_t sizeLimit = 4096;

class AtomicFileWriterTest : public testing::Test
{
protected:
    AtomicFileWriterTest() { folder.createDirectory(); }
    ~AtomicFileWriterTest() override { folder.deleteRecursively(); }

    // Must be declared before target, which is derived from it during initialisation.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("atomic", "");
    const juce::File target = folder.getChildFile ("target.txt");
};

// The argument counts child elements, not bytes. One element takes at least 18 characters, so size
// / 20 children come close to the size asked for.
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
          if (writer.getStream() == nullptr)
              return false;
          // writeString stores the terminating null as well: nine digits and the null make 10
          // bytes a turn.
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
            // The limit must end with this block, because the second write of the same 40960 bytes
            // has to succeed once the cap of 4096 is gone.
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

// Judged alike for the super-user and for an ordinary user: a file, or for a new file its
// folder, that no one may write is left alone, whatever the way of writing.
TEST_F (AtomicFileWriterTest, AWriteProtectedFileOrFolderIsLeftAlone)
{
    namespace fs = std::filesystem;
    struct Case
    {
        const char* what;
        // Without a mode the target does not exist before the write.
        std::optional<fs::perms> fileMode;
        fs::perms folderMode;
        // Null means that the write must succeed; otherwise this is the word the error message
        // uses for what is protected.
        const char* refusal;
    };
    const Case cases[] {
        { "write-protected file", fs::perms (0444), fs::perms (0755), "file" },
        { "writable file", fs::perms (0644), fs::perms (0755), nullptr },
        { "new file in a write-protected folder", std::nullopt, fs::perms (0555), "folder" },
        { "new file", std::nullopt, fs::perms (0755), nullptr },
    };
    const auto path = [] (const juce::File& file) { return file.getFullPathName().toStdString(); };

    for (const auto& entry : cases)
    {
        for (const auto& [name, write] : writes)
        {
            SCOPED_TRACE (juce::String (entry.what) + ", " + name);
            if (entry.fileMode)
            {
                ASSERT_TRUE (target.replaceWithText ("old"));
                fs::permissions (path (target), *entry.fileMode);
            }
            fs::permissions (path (folder), entry.folderMode);

            const auto check = AtomicFileWriter::checkReplaceable (target);
            const auto written = write (target, 100);
            // The outcome is measured before the cleanup below changes modes and deletes the
            // target; the expectations then work on these copies.
            const auto kept = entry.fileMode ? target.loadFileAsString() == "old" : ! target.exists();
            const auto files = folder.getNumberOfChildFiles (juce::File::findFiles);

            // The folder is unlocked first, because an ordinary user needs write permission on it
            // to delete the target and, at the end, the folder's contents. The target's mode is
            // read before it is reset to 0644.
            fs::permissions (path (folder), fs::perms (0755));
            const auto mode = target.exists() ? fs::status (path (target)).permissions() : fs::perms::none;
            if (target.exists())
                fs::permissions (path (target), fs::perms (0644));
            target.deleteFile();

            EXPECT_EQ (written, entry.refusal == nullptr);
            EXPECT_EQ (kept, entry.refusal != nullptr);
            // One file is right if the target existed or was written, none if a new file was
            // refused.
            EXPECT_EQ (files, entry.fileMode || entry.refusal == nullptr ? 1 : 0) << "no temporary file is left";
            if (entry.refusal != nullptr)
            {
                const auto judged = juce::String (entry.refusal) == "file" ? target : folder;
                EXPECT_EQ (check.getErrorMessage(), "The " + juce::String (entry.refusal) + " \"" + judged.getFullPathName() + "\" is write-protected.");
                if (entry.fileMode)
                {
                    EXPECT_EQ (mode, *entry.fileMode) << "the file keeps its mode";
                }
            }
            else
            {
                EXPECT_TRUE (check.wasOk());
            }
        }
    }
}

TEST_F (AtomicFileWriterTest, ReplacesTheWholeFile)
{
    // The old text is 1700 characters long; writing over it in place would leave its tail behind
    // "new".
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
    // After the rewind the position is 0 although text was written, so commit has to refuse rather
    // than put a doubtful file in place of the target.
    writer.getStream()->setPosition (0);
    EXPECT_FALSE (writer.commit());
    EXPECT_FALSE (target.exists());
}
} // namespace
