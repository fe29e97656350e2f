/*
 * Checks the shipped phrase library as a whole: that it survives its cache byte for byte, is
 * rebuilt from a damaged cache, holds the expected figures and keys, and is shared between
 * threads. The suite builds it once into a temporary folder and keeps the bytes of the cache file.
 * Later tests load or rebuild their own libraries and compare them with that build, so they must
 * leave it unchanged.
 */
#include "Data/CacheManager.h"
#include "Data/ChordsUIData.h"
#include "Data/FretboardTunings.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/NotesData.h"
#include "Data/ExpressionSets.h"

#include <gtest/gtest.h>

#include <thread>

namespace Tonvia::Data
{
namespace
{
const juce::Uuid defaultPerformance { "69a50343283f4a0a8ee85c78739d9f40" };
constexpr size_t shippedMinorTwins = 52;

struct ShippedLibrary : ::testing::Test
{
    // The order matters: the build writes the cache file as it finishes, so the bytes can be read
    // only after initExpressionsSets.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<juce::TemporaryFile>();
        cache = std::make_unique<CacheManager> (folder->getFile().getChildFile ("Cache"));
        built = std::make_unique<ExpressionSets>();
        built->initExpressionsSets (*cache);
        cache->getCacheFile().loadFileAsData (savedBytes);
    }

    // The folder is emptied first, because a TemporaryFile removes a plain file or an empty
    // directory but not one with content.
    static void TearDownTestSuite()
    {
        folder->getFile().deleteRecursively();
        built.reset();
        cache.reset();
        folder.reset();
    }

    static inline std::unique_ptr<juce::TemporaryFile> folder;
    static inline std::unique_ptr<CacheManager> cache;
    static inline std::unique_ptr<ExpressionSets> built;
    static inline juce::MemoryBlock savedBytes;
};

// The trees are compared by structure and the sets by their serialized bytes, regular sets before
// passages. A different order of the same sets therefore counts as a difference.
bool sameLibrary (const ExpressionSets& a, const ExpressionSets& b)
{
    if (! a.getMainTree().isEquivalentTo (b.getMainTree()) || ! a.getMoodTree().isEquivalentTo (b.getMoodTree())
        || ! a.getGenreTree().isEquivalentTo (b.getGenreTree()))
        return false;

    juce::MemoryOutputStream first, second;
    for (const auto& [library, out] : { std::pair { &a, &first }, std::pair { &b, &second } })
    {
        for (const auto& set : library->getAllExpressionSets())
            set->serialize (*out);
        for (const auto& set : library->getPassageSets())
            set->serialize (*out);
    }
    return first.getMemoryBlock() == second.getMemoryBlock();
}
} // namespace

TEST_F (ShippedLibrary, BuildSaveLoadSaveGivesTheSameBytes)
{
    // This makes sure that the next library is read from the cache; a second build would match
    // without testing the loading.
    ASSERT_FALSE (cache->needsRebuild());
    ExpressionSets loaded;
    loaded.initExpressionsSets (*cache);
    EXPECT_TRUE (sameLibrary (loaded, *built));

    // Saving what was loaded has to reproduce the file exactly, so a field lost or reordered while
    // reading shows up here.
    loaded.saveCache (*cache);
    juce::MemoryBlock again;
    cache->getCacheFile().loadFileAsData (again);
    EXPECT_EQ (again, savedBytes);
}

TEST_F (ShippedLibrary, ACutCacheIsRebuiltAndRewritten)
{
    CacheManager cutCache { folder->getFile().getChildFile ("Cut") };
    // The last third is dropped, so the file begins correctly and breaks off midway. Loading has
    // to notice this and must not keep the sets it had read so far.
    cutCache.getCacheFile().replaceWithData (savedBytes.getData(), savedBytes.getSize() * 2 / 3);
    ExpressionSets library;
    library.initExpressionsSets (cutCache);
    EXPECT_TRUE (sameLibrary (library, *built));

    juce::MemoryBlock rewritten;
    // The damaged file must also be replaced, otherwise each later start would have to rebuild.
    cutCache.getCacheFile().loadFileAsData (rewritten);
    EXPECT_EQ (rewritten, savedBytes);
}

TEST_F (ShippedLibrary, HoldsTheFiguresTheMotionsRelyOn)
{
    size_t linked = 0;
    for (const auto& set : built->getAllExpressionSets())
    {
        // Many sets may have no minor twin; those are skipped, and the linked ones are counted for
        // the total below.
        if (set->relativeMinorSet == nullptr)
            continue;
        ++linked;
        EXPECT_EQ (set->relativeMinorSet->name, set->name + "_minor");
        EXPECT_EQ (set->relativeMinorSet->subfolder, set->subfolder);
    }
    EXPECT_EQ (linked, shippedMinorTwins);
    // The twins are added through their links, next to the regular sets and the passages.
    EXPECT_GT (built->getAllExpressionSets().size() + built->getPassageSets().size() + linked, 1000u);
    EXPECT_GE (built->getPassageSets().size(), 10u);
    // Index 1 shows the order by number: sorted as text, a Passage 10 would stand before Passage
    // 2.
    EXPECT_EQ (built->getPassageSets()[1]->name, "Passage 2");
    EXPECT_EQ (ExpressionSets::getFolderNames (built->getMainTree()), ExpressionSets::expressionFolderNames);

    const auto performance = built->getExpressionSetFromUUID (defaultPerformance);
    // The UUID is compared as well, since an unknown one would return the first set instead of
    // failing.
    EXPECT_EQ (performance->uuid, defaultPerformance);
    EXPECT_EQ (performance->folder, "Performances");
}

TEST_F (ShippedLibrary, EveryFixedKeyNamesARegularSetThatHasItsKey)
{
    for (const auto& [key, scaleName] : ExpressionSets::fixedScaleMapping)
    {
        // A key is the folder, a slash and the name with dashes for spaces: Folder/Some-Name is
        // looked up as Some Name in Folder. Dashes are replaced in the name part alone.
        const auto name = key.fromFirstOccurrenceOf ("/", false, false).replaceCharacter ('-', ' ');
        const auto folderName = key.upToFirstOccurrenceOf ("/", false, false);
        const auto& sets = built->getAllExpressionSets();
        const auto found = std::find_if (sets.begin(), sets.end(), [&] (const auto& set) { return set->folder == folderName && set->name == name; });
        // The iterator is dereferenced below, so the test has to stop here when a key names no
        // set.
        ASSERT_NE (found, sets.end()) << key;

        // Melody variations take the key of their named set, which is the fixed one here.
        EXPECT_EQ ((*found)->baseScale, scaleName == "C Major scale"   ? ExpressionSets::getCMajor()
                                        : scaleName == "C Minor scale" ? ExpressionSets::getCMinor()
                                                                       : ExpressionSets::getAMinor())
            << key;
    }
}

TEST_F (ShippedLibrary, InstancesOnSeveralThreadsShareOneBuild)
{
    // The default cache holds the shipped library already, so the first instance reads it.
    const auto defaultCache = CacheManager().getCacheFile();
    ASSERT_TRUE (defaultCache.getParentDirectory().createDirectory());
    ASSERT_TRUE (defaultCache.replaceWithData (savedBytes.getData(), savedBytes.getSize()));

    constexpr size_t instances = 4;
    // Both vectors get their full size before the threads start. Each thread then writes its own
    // element, and nothing is reallocated, so no lock is needed.
    std::vector<ExpressionSets> libraries (instances);
    std::vector<std::unique_ptr<ChordsUIData>> charts (instances);
    std::vector<std::thread> threads;

    for (size_t i = 0; i < instances; ++i)
        threads.emplace_back ([&, i]
                              {
                                  libraries[i].initExpressionsSets();
                                  charts[i] = std::make_unique<ChordsUIData>();
                                  FretboardTunings::initFretboardTuningsFromJSON();
                              });
    // All threads must have ended before their results are read.
    for (auto& thread : threads)
        thread.join();

    // The chart lookup needs the UUIDs of a key and a chord type; pitch 0 is C.
    const auto keyOfC = MusicTheory::NotesData::get().getNoteFromPitch (0)->getUuid();
    const auto major = MusicTheory::ChordTypeData::get().getChordTypeFromName ("maj")->uuid;
    const auto majorKeyOfC = charts[0]->getPositions (keyOfC, major);
    ASSERT_FALSE (majorKeyOfC.empty());
    for (size_t i = 1; i < instances; ++i)
    {
        ASSERT_FALSE (libraries[i].getAllExpressionSets().empty());
        // These are pointers, so equality means the same object in each library and not a second
        // build with equal content.
        EXPECT_EQ (libraries[i].getAllExpressionSets().front(), libraries[0].getAllExpressionSets().front());
        EXPECT_EQ (charts[i]->getPositions (keyOfC, major), majorKeyOfC);
    }
    EXPECT_TRUE (sameLibrary (libraries[0], *built));
    EXPECT_EQ (FretboardTunings::fretboardTuningsById.size(), 34u);
}
} // namespace Tonvia::Data
