/*
 * Checks how sampler managers share loaded samples through one process-wide cache. Entries live as
 * long as something uses them, so the tests create and destroy managers in a set order and compare
 * entry counts and addresses after each step.
 */
#include "Sampler/SampleCache.h"

#include "Sampler/TonviaSamplerSound.h"
#include "SamplerTestFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sampler
{
using namespace Fixture;

TEST (SampleCache, ManagersShareOneEntryPerFileWithTheirOwnEnvelopes)
{
    auto& cache = SampleCache::getInstance();
    // The counts below are absolute, so no sound from an earlier test may still be alive.
    ASSERT_EQ (cache.getNumEntries(), 0u);

    auto first = makeManager();
    first->loadSelectedSoundSamples (41);
    const auto bytesOfOne = cache.getSizeInBytes();
    EXPECT_EQ (cache.getNumEntries(), 24u);

    auto second = makeManager();
    second->loadSelectedSoundSamples (41);
    EXPECT_EQ (cache.getNumEntries(), 24u);
    EXPECT_EQ (cache.getSizeInBytes(), bytesOfOne);

    auto* mine = getSounds (first->getSynth()).front();
    auto* theirs = getSounds (second->getSynth()).front();
    EXPECT_NE (mine, theirs);
    EXPECT_EQ (&mine->getSampleData(), &theirs->getSampleData());

    mine->setEnvelopeParameters ({ 1.0f, 0.1f, 1.0f, 2.0f });
    EXPECT_FLOAT_EQ (theirs->getEnvelopeParameters().attack, 0.03f);
    EXPECT_FLOAT_EQ (theirs->getEnvelopeParameters().release, 0.75f);

    // Other loop settings of the same file are another entry.
    first->loadSelectedSoundSamples (11);
    // The second manager still holds the 24 entries of sound 41, and the first now adds 8 of its
    // own: 24 + 8 = 32.
    EXPECT_EQ (cache.getNumEntries(), 32u);

    // An entry goes with its last user.
    second.reset();
    EXPECT_EQ (cache.getNumEntries(), 8u);
    first.reset();
    EXPECT_EQ (cache.getNumEntries(), 0u);
    EXPECT_EQ (cache.getSizeInBytes(), 0u);
}

TEST (SampleCache, AHoldKeepsTheSamplesInMemoryForTheSoundsBuiltMeanwhile)
{
    auto& cache = SampleCache::getInstance();
    auto first = makeManager();
    first->loadSelectedSoundSamples (41);
    const auto* data = &getSounds (first->getSynth()).front()->getSampleData();

    {
        // Destroyed after the second manager, which is declared later in this block, so the
        // entries are released when the block ends.
        const SampleCache::ScopedHold hold;
        first.reset();
        EXPECT_EQ (cache.getNumEntries(), 24u);

        auto second = makeManager();
        second->loadSelectedSoundSamples (41);
        EXPECT_EQ (&getSounds (second->getSynth()).front()->getSampleData(), data);
    }

    EXPECT_EQ (cache.getNumEntries(), 0u);
}

TEST (SampleCache, ARewrittenFileIsReadAgain)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cache-rewrite.flac");
    ASSERT_TRUE (Tonvia::Test::writeDcFlac (file, 0.25f, 100));
    int loads = 0;
    const auto load = [&loads]
    {
        ++loads;
        auto data = std::make_shared<SampleData>();
        data->data.setSize (1, 4);
        return std::shared_ptr<const SampleData> (data);
    };

    auto& cache = SampleCache::getInstance();
    // Holding the pointer keeps the entry alive and its address in use, so the comparison after
    // the rewrite is reliable.
    const auto held = cache.getOrLoad (file, {}, load);
    EXPECT_EQ (cache.getOrLoad (file, {}, load), held);
    EXPECT_EQ (loads, 1);

    ASSERT_TRUE (Tonvia::Test::writeDcFlac (file, 0.5f, 100));
    // Both writes may fall within one tick of the file system's clock; ten seconds ahead makes the
    // times surely differ.
    ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (10.0)));
    EXPECT_NE (cache.getOrLoad (file, {}, load), held);
    EXPECT_EQ (loads, 2);
}
} // namespace Tonvia::Sampler
