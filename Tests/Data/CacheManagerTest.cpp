/*
 * Exercises the on-disk cache from single records up to a whole library. Texts and expression sets
 * are first written to memory streams and read back; then CacheManager writes real files through a
 * writer and reads them through a reader whose ok flag records damage. The reads must follow the
 * order of the writes: for a saved library that is the header, three value trees and two lists of
 * expression sets. A new file appears only when its writer is released, so the tests give each
 * writer a scope of its own.
 */
#include "Data/CacheManager.h"
#include "Support/ExpressionFixtures.h"
#include "Support/ScopedFileSizeLimit.h"

#include "Data/ReadValue.h"
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

namespace Tonvia::Data
{
namespace Fixtures = Tonvia::Test;
namespace
{
// Each test gets its own temporary folder. The cache file sits one level further down, in
// "Shared", which SetUp does not create: a test that puts bytes there itself must create that
// folder first, while CacheManager has to manage without it.
struct CacheFolder : ::testing::Test
{
    juce::TemporaryFile folder;
    juce::File cacheFile;

    void SetUp() override
    {
        folder.getFile().createDirectory();
        cacheFile = folder.getFile().getChildFile ("Shared").getChildFile ("Cache");
    }

    void TearDown() override { folder.getFile().deleteRecursively(); }

    // The result of the load is not checked, so a missing file gives an empty block, not a
    // failure.
    juce::MemoryBlock bytes() const
    {
        juce::MemoryBlock block;
        cacheFile.loadFileAsData (block);
        return block;
    }

    // JUCE deletes the target when replaceWithData is given no bytes, so writing an empty block
    // leaves no file at all.
    void write (const juce::MemoryBlock& block) const { cacheFile.replaceWithData (block.getData(), block.getSize()); }
};

// Each call draws new UUIDs for the set and its scale id, so two sets of the same name still
// differ. The events hold negative numbers, which would show a sign lost on the way through the
// stream.
ExpressionSet makeSet (const juce::String& name)
{
    ExpressionsData data;
    data.metaData = { 480, { 6, 8 }, { 48, 55 }, 960 };
    data.events = { { 0, 0, 48, 100, 0, -3, 480, 2 }, { 1, 1, 55, 90, 480, 0, 480, 0 } };
    return { juce::Uuid(), name, "Bass", "Funk", "", "Dark, Tense", "Funk", data, -1,
             MusicTheory::ScaleId { juce::Uuid(), juce::Uuid() } };
}

// Compares field by field and follows the minor link by value, because a set that was read back
// holds a different instance behind the pointer.
void expectSameSet (const ExpressionSet& a, const ExpressionSet& b)
{
    EXPECT_EQ (a.uuid, b.uuid);
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.folder, b.folder);
    EXPECT_EQ (a.subfolder, b.subfolder);
    EXPECT_EQ (a.optionalFolder, b.optionalFolder);
    EXPECT_EQ (a.mood, b.mood);
    EXPECT_EQ (a.genre, b.genre);
    EXPECT_EQ (a.expressionsData, b.expressionsData);
    EXPECT_EQ (a.octaveDiff, b.octaveDiff);
    EXPECT_EQ (a.baseScale, b.baseScale);
    EXPECT_EQ (a.index, b.index);
    EXPECT_EQ (a.indexInType, b.indexInType);
    // Stops here if only one side has a link, since the recursion below dereferences both. ASSERT
    // leaves only this call; the calling test goes on.
    ASSERT_EQ (a.relativeMinorSet == nullptr, b.relativeMinorSet == nullptr);
    if (a.relativeMinorSet != nullptr)
        expectSameSet (*a.relativeMinorSet, *b.relativeMinorSet);
}

// Gives the bytes of one set alone, without a header or a list count, so that tests can compare
// record sizes and look at offsets from the end.
juce::MemoryBlock recordOf (const ExpressionSet& set)
{
    juce::MemoryOutputStream out;
    set.serialize (out);
    return out.getMemoryBlock();
}
} // namespace

// A text is a four-byte count followed by its UTF-8 bytes without a terminator. The last sample
// has 8 characters but 12 bytes (three of them take 2, 2 and 3 bytes), so its record is 16 bytes
// long; counting characters would cut it short.
TEST (CacheRecords, TextsAreCountedInUtf8Bytes)
{
    for (const auto& text : { juce::String(), juce::String ("Funk"), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc2\xb7 \xe2\x99\xaf")) })
    {
        juce::MemoryOutputStream out;
        writeValue (out, text);
        EXPECT_EQ (out.getDataSize(), 4 + text.getNumBytesAsUTF8());

        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        // Starts with other content so that the empty sample also proves that the read replaces
        // the value.
        juce::String read { "old" };
        bool ok = true;
        readValue (in, read, ok, "text");
        EXPECT_TRUE (ok);
        EXPECT_EQ (read, text);
    }
}

// Two bytes follow each count, so 3 is the smallest count that cannot be met. Besides clearing the
// flag, a refused read must leave the caller's text as it was.
TEST (CacheRecords, BadCountsClearTheFlagBeforeReserving)
{
    struct Case
    {
        const char* label;
        std::int32_t count;
    };
    for (const auto& c : { Case { "negative", -5 }, Case { "beyond the data", 0x7fffffff }, Case { "one too many", 3 } })
    {
        juce::MemoryOutputStream out;
        out.writeInt (c.count);
        out.write ("ab", 2);
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        juce::String text { "old" };
        bool ok = true;
        readValue (in, text, ok, "text");
        EXPECT_FALSE (ok) << c.label;
        EXPECT_EQ (text, "old") << c.label;
    }
}

TEST (CacheRecords, SetsRoundTripWithAndWithoutTheirMinorVariant)
{
    auto minor = makeSet ("Funk 3_minor");
    auto major = makeSet (juce::CharPointer_UTF8 ("Funk 3 \xe2\x99\xad"));
    major.index = 12;
    major.indexInType = 4;
    major.relativeMinorSet = std::make_shared<const ExpressionSet> (minor);

    for (const auto* set : { &minor, &major })
    {
        const auto record = recordOf (*set);
        juce::MemoryInputStream in (record, false);
        bool ok = true;
        const auto read = ExpressionSet::deserialize (in, ok);
        EXPECT_TRUE (ok);
        // The read must use up the record to its last byte, or whatever follows it in a stream
        // would be read from the wrong position.
        EXPECT_TRUE (in.isExhausted());
        expectSameSet (read, *set);
        if (set->relativeMinorSet != nullptr)
        {
            EXPECT_NE (read.relativeMinorSet, set->relativeMinorSet); // a separate instance
        }
    }

    // The marker follows indexInType: 0 alone for no link, 1 and the whole nested record for one.
    const auto plain = recordOf (minor);
    EXPECT_EQ (static_cast<const char*> (plain.getData())[plain.getSize() - 4], 0);
    auto unlinked = major;
    unlinked.relativeMinorSet = nullptr;
    // The marker is as wide with a link as without one, so the two sizes differ by exactly the
    // nested record. That record is the same as the one the minor set writes by itself.
    EXPECT_EQ (recordOf (major).getSize(), recordOf (unlinked).getSize() + plain.getSize());
}

TEST (CacheRecords, MinorVariantsNestedDeeperThanFourAreDamage)
{
    auto set = makeSet ("Funk 1");
    // Wraps the innermost set maxNestedSets + 1 times, one level more than the limit. Each pass
    // copies the set built so far into the new link before set is overwritten, so the chain does
    // not refer to itself.
    for (int depth = 0; depth < ExpressionSet::maxNestedSets + 1; ++depth)
    {
        auto outer = makeSet ("Funk 1");
        outer.relativeMinorSet = std::make_shared<const ExpressionSet> (set);
        set = outer;
    }

    const auto record = recordOf (set);
    juce::MemoryInputStream in (record, false);
    bool ok = true;
    ExpressionSet::deserialize (in, ok);
    EXPECT_FALSE (ok);
}

TEST_F (CacheFolder, NeedsRebuildUnlessTheVersionIsThisBuilds)
{
    CacheManager cache { cacheFile };
    // No file exists yet, which also counts as needing a rebuild.
    EXPECT_TRUE (cache.needsRebuild());

    const juce::String version { Config::VersionString };
    struct Case
    {
        juce::String header;
        bool rebuild;
    };
    // The comparison must respect case. A version without capitals is its own lower-case form and
    // would match, so it gets an extra letter instead: "1.2B" is tried as "1.2b", but "1.2b" as
    // "1.2ba".
    for (const auto& c : { Case { version, false }, Case { version.toUpperCase() + "X", true }, Case { version.toLowerCase() == version ? version + "a" : version.toLowerCase(), true },
                           Case { "1.0.1.abcdef0", true }, Case { "", true } })
    {
        juce::MemoryOutputStream out;
        out.writeString (c.header);
        cacheFile.getParentDirectory().createDirectory();
        cacheFile.replaceWithData (out.getData(), out.getDataSize());
        EXPECT_EQ (cache.needsRebuild(), c.rebuild) << c.header;
    }

    cacheFile.deleteFile();
    // A folder under the cache's name exists but cannot be read as a file, so existence alone must
    // not pass for a usable cache.
    cacheFile.createDirectory();
    EXPECT_TRUE (cache.needsRebuild());
    EXPECT_FALSE (cache.startRead().ok);
}

TEST_F (CacheFolder, WritingReplacesTheWholeFile)
{
    CacheManager cache { cacheFile };
    {
        auto writer = cache.startWrite();
        ASSERT_NE (writer.getStream(), nullptr);
        CacheManager::serializeHeader (writer);
        CacheManager::serializeExpressionSets (writer, { std::make_shared<const ExpressionSet> (makeSet ("Funk 1")),
                                                         std::make_shared<const ExpressionSet> (makeSet ("Funk 2")) });
        EXPECT_FALSE (cacheFile.exists()); // nothing shows until the writer is released
    }
    const auto longer = cacheFile.getSize();
    {
        auto writer = cache.startWrite();
        CacheManager::serializeHeader (writer);
        CacheManager::serializeExpressionSets (writer, {});
    }

    // No old tail: the file is exactly the header and one count.
    EXPECT_LT (cacheFile.getSize(), longer);
    // The version text, its terminating zero and a four-byte count of 0. With a version of five
    // characters that makes 5 + 1 + 4 = 10 bytes.
    EXPECT_EQ (cacheFile.getSize(), static_cast<juce::int64> (std::strlen (Config::VersionString) + 1 + 4));
    auto reader = cache.startRead();
    EXPECT_EQ (CacheManager::deserializeHeader (reader).at (CacheManager::Header::version).toString(), Config::VersionString);
    EXPECT_TRUE (CacheManager::deserializeExpressionSets (reader).empty());
    EXPECT_TRUE (reader.ok);
    // The cache is the only entry in its folder, so writing has left no temporary file beside it.
    EXPECT_EQ (cacheFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    EXPECT_TRUE (cache.clearCache());
    EXPECT_FALSE (cacheFile.exists());
}

TEST_F (CacheFolder, AWriteThatDoesNotFitKeepsTheOldCache)
{
    CacheManager cache { cacheFile };
    const auto writeSets = [&] (int count)
    {
        // The writer is local to the lambda, so each call has finished its file, or given it up,
        // by the time it returns.
        auto writer = cache.startWrite();
        CacheManager::serializeHeader (writer);
        CacheManager::SetList sets;
        for (int i = 0; i < count; ++i)
            sets.push_back (std::make_shared<const ExpressionSet> (makeSet ("Funk " + juce::String (i))));
        CacheManager::serializeExpressionSets (writer, sets);
    };

    writeSets (0);
    const auto old = bytes();
    // Bytes allowed beyond the old file, which holds only a header and an empty list. The last
    // check of this test shows that four sets need more than that, so it is the limit that stops
    // the write.
    constexpr rlim_t room = 16;

    {
        // The limit must end with this block, because the same four sets are written successfully
        // afterwards.
        const Tonvia::Test::ScopedFileSizeLimit limit (static_cast<rlim_t> (old.getSize()) + room);
        ASSERT_TRUE (limit.isActive());
        writeSets (4);
    }

    EXPECT_EQ (bytes(), old);
    // The abandoned write must not leave its partial file behind either.
    EXPECT_EQ (cacheFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    writeSets (4);
    EXPECT_GT (bytes().getSize(), old.getSize() + room);
}

TEST_F (CacheFolder, ANoWriterWritesNothing)
{
    // A plain file takes the name of the cache's parent folder, so that folder cannot be created
    // and the writer has no stream. The two serialize calls must accept such a writer; the test
    // passes if they simply return.
    cacheFile.getParentDirectory().getParentDirectory().getChildFile ("Shared").replaceWithText ("a file, not a folder");
    CacheManager cache { cacheFile };
    auto writer = cache.startWrite();
    EXPECT_EQ (writer.getStream(), nullptr);
    CacheManager::serializeHeader (writer);
    CacheManager::serializeValueTree (writer, juce::ValueTree { "MainTree" });
}

TEST_F (CacheFolder, DamagedValueTreesAreRefusedWithoutReadingThem)
{
    CacheManager cache { cacheFile };
    cacheFile.getParentDirectory().createDirectory();

    // A megabyte of trees nested 200,000 deep, a count far beyond the data, and an array property.
    juce::MemoryOutputStream deep;
    // Each level is a type name, a property count of 0 and a child count of 1, five bytes in all.
    // The block after the loop ends the chain with a childless node, so the data is complete and
    // only its depth is wrong; reading it by plain recursion would take a stack frame per level.
    for (int i = 0; i < 200000; ++i)
    {
        deep.writeString ("N");
        deep.writeCompressedInt (0);
        deep.writeCompressedInt (1);
    }
    deep.writeString ("N");
    deep.writeCompressedInt (0);
    deep.writeCompressedInt (0);

    juce::MemoryOutputStream huge;
    huge.writeString ("MainTree");
    huge.writeCompressedInt (0);
    huge.writeCompressedInt (0x7fffffff);

    juce::MemoryOutputStream array;
    juce::ValueTree withArray { "MainTree" };
    // JUCE writes this tree itself, so its bytes are well formed. It is refused for the kind of
    // the property value.
    withArray.setProperty ("Uuid", juce::Array<juce::var> { 1, 2 }, nullptr);
    withArray.writeToStream (array);

    for (const auto* block : { &deep, &huge, &array })
    {
        cacheFile.replaceWithData (block->getData(), block->getDataSize());
        auto reader = cache.startRead();
        EXPECT_FALSE (CacheManager::deserializeValueTree (reader).isValid());
        EXPECT_FALSE (reader.ok);
    }
}

TEST_F (CacheFolder, ALibraryRoundTripsAndDamageOnlyClearsTheFlag)
{
    ExpressionSets library;
    std::vector<Fixtures::PhraseFixture> phrases {
        { "Funk 1", "Bass", "Funk" }, { "Funk 1 - Minor", "Bass", "Funk" }, { "Chordal 1", "Phrases", "Common Phrases" },
        { "Passage 2", "Passages", "" }, { "Passage 1", "Passages", "" },
    };
    Fixtures::buildLibrary (library, phrases, { { "Bass", "Funk 1", "Dark, Tense", "Funk" } });
    CacheManager cache { cacheFile };
    library.saveCache (cache);
    const auto saved = bytes();

    ExpressionSets loaded;
    loaded.loadCache (cache);
    EXPECT_TRUE (loaded.getMainTree().isEquivalentTo (library.getMainTree()));
    EXPECT_TRUE (loaded.getMoodTree().isEquivalentTo (library.getMoodTree()));
    EXPECT_TRUE (loaded.getGenreTree().isEquivalentTo (library.getGenreTree()));
    ASSERT_EQ (loaded.getAllExpressionSets().size(), library.getAllExpressionSets().size());
    for (size_t i = 0; i < library.getAllExpressionSets().size(); ++i)
        expectSameSet (*loaded.getAllExpressionSets()[i], *library.getAllExpressionSets()[i]);
    // The phrases list Passage 2 before Passage 1, yet it is expected at index 1, so passage sets
    // are ordered by name. The lookup uses the original library's UUID on the loaded copy.
    EXPECT_EQ (loaded.getPassageSetFromUUID (library.getPassageSets()[1]->uuid)->name, "Passage 2");
    EXPECT_EQ (loaded.getExpressionSetsOfType (3).size(), 1u);
    ASSERT_EQ (loaded.getAllExpressions().size(), library.getAllExpressions().size());
    for (size_t i = 0; i < library.getAllExpressions().size(); ++i)
        EXPECT_EQ (loaded.getAllExpressions()[i]->uuid, library.getAllExpressions()[i]->uuid) << i;

    // Saving the loaded library again must give the same bytes, which would also reveal a
    // difference that the comparisons above do not look at.
    loaded.saveCache (cache);
    EXPECT_EQ (bytes(), saved);

    // Cut anywhere, or with a byte flipped, the reader refuses the file or reads something
    // consistent; it never crashes or reserves what the file cannot hold.
    for (size_t length = 0; length < saved.getSize(); length += 7)
    {
        write (juce::MemoryBlock (saved.getData(), length));
        auto reader = cache.startRead();
        CacheManager::deserializeHeader (reader);
        for (int tree = 0; tree < 3; ++tree)
            CacheManager::deserializeValueTree (reader);
        CacheManager::deserializeExpressionSets (reader);
        CacheManager::deserializeExpressionSets (reader);
        // Every length tried is below the full size, so at least one byte is missing and one of
        // the reads must run short. The flag is checked once at the end because it stays cleared
        // after a failure.
        EXPECT_FALSE (reader.ok) << "cut at " << length;
    }

    for (size_t position = 0; position < saved.getSize(); position += 3)
    {
        auto flipped = saved;
        // XOR with a non-zero value changes the byte at every position, and each round starts from
        // a fresh copy, so one byte at a time is damaged. The flag may stay set, since a changed
        // letter in a name is still a valid text; only a refused file must yield no sets.
        static_cast<char*> (flipped.getData())[position] ^= 0x5a;
        write (flipped);
        auto reader = cache.startRead();
        CacheManager::deserializeHeader (reader);
        for (int tree = 0; tree < 3; ++tree)
            CacheManager::deserializeValueTree (reader);
        const auto sets = CacheManager::deserializeExpressionSets (reader);
        if (! reader.ok)
        {
            EXPECT_TRUE (sets.empty());
        }
    }
}
} // namespace Tonvia::Data
