/*
 * Checks the key and root filters for scales, and the list of scales that results from them.
 * Changes made through setParameter trigger upkeep that keeps the root in line with the selected
 * keys, while values written through the parameter manager skip it. Once start has been called, a
 * tick gathers pending changes into one recompute and passes the list to the listeners, so those
 * cases must pump messages. createNewFilteredScales gives the list directly, without waiting for a
 * tick.
 */
#include "State/AllScalesFilters.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

#include "Support/MessagePump.h"
#include "Support/RegisteredParameters.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
namespace
{
using Filters = AllScalesFilters;

class Recomputes : public Filters::Listener
{
public:
    void filteredScalesChanged (const Filters::ScaleList& scales) override
    {
        // The count tells recomputes apart even when two of them give the same list.
        ++count;
        last = scales;
    }

    int count = 0;
    Filters::ScaleList last;
};

class AllScalesFiltersTest : public ::testing::Test
{
protected:
    AllScalesFiltersTest()
    {
        filters.attachListeners();
        filters.addListener (&recomputes);
    }

    // The listener is declared after filters and so is destroyed first; it has to be unregistered
    // before that happens.
    ~AllScalesFiltersTest() override { filters.removeListener (&recomputes); }

    // Parameters hold floats, so the root is rounded to a pitch class from 0 to 11, or to -1 for
    // no root.
    int root() const { return juce::roundToInt (filters.getParameterValue (Filters::RootKey)); }
    void key (int pitchClass, bool on) { filters.setParameter (Filters::IsKeySelected, pitchClass, on ? 1.0f : 0.0f); }

    Tonvia::Test::RegisteredParameters parameters;
    Filters filters { parameters.manager };
    Recomputes recomputes;
};

TEST_F (AllScalesFiltersTest, TheRootFollowsTheSelectedKeys)
{
    constexpr int E = 4, G = 7, A = 9;

    key (E, true);
    EXPECT_EQ (root(), E) << "a lone key is the root";
    key (G, true);
    EXPECT_EQ (root(), E);
    // E is the root here, so this call clears the root and leaves E selected. Only a second call,
    // once E is no longer the root, removes the key.
    key (E, false);
    EXPECT_EQ (filters.getSelectedKeys(), (std::set<int> { E, G })) << "turning the root off keeps the key";
    EXPECT_EQ (root(), -1);

    key (A, true);
    EXPECT_EQ (root(), -1) << "no root stays no root among several keys";
    key (A, false);
    // Leaves G alone, and a lone key becomes the root again.
    key (E, false);
    EXPECT_EQ (root(), G);
    // G is the root but also the only key, so this removes it outright instead of just clearing
    // the root.
    key (G, false);
    EXPECT_EQ (root(), -1);
    EXPECT_TRUE (filters.getSelectedKeys().empty());
}

TEST_F (AllScalesFiltersTest, ARestoreSetsTheSavedKeysWithoutTheUpkeep)
{
    constexpr int E = 4, G = 7, A = 9;
    key (E, true);
    key (G, true);

    // A restore applies values one by one through the manager, as the state load does.
    for (const auto& [identifier, value] : { std::pair { Filters::getParameterId (Filters::IsKeySelected, E), 0.0f },
                                             std::pair { Filters::getParameterId (Filters::IsKeySelected, A), 1.0f },
                                             std::pair { Filters::getParameterId (Filters::RootKey, 0), static_cast<float> (G) } })
        parameters.manager.setValueFloat (identifier, value, true);

    EXPECT_EQ (filters.getSelectedKeys(), (std::set<int> { G, A }));
    EXPECT_EQ (root(), G);
}

TEST_F (AllScalesFiltersTest, ManyChangesRecomputeOncePerTick)
{
    filters.start (40);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([this] { return recomputes.count == 1; })) << "the first tick computes the initial list";

    // Twelve is even, so a key always gets the same state on each pass: even pitch classes end up
    // on and odd ones off. The loop doesn't pump messages, so no tick can fall between the 30
    // changes.
    for (auto index = 0; index < 30; ++index)
        key (index % 12, index % 2 == 0);

    EXPECT_EQ (recomputes.count, 1) << "nothing before the tick";
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([this] { return recomputes.count == 2; }));
    const auto afterChanges = recomputes.count;
    // Lets 100 ms of messages run, giving an unwanted recompute time to show up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (recomputes.count, afterChanges) << "no changes, no recompute";
}

TEST_F (AllScalesFiltersTest, TheFilteredListKeepsScalesHoldingEveryKeyOnTheRoot)
{
    const auto& catalogue = MusicTheory::ScalesData::get().getScales();
    const auto all = filters.createNewFilteredScales();
    ASSERT_EQ (all.size(), catalogue.size());
    // The list holds as many scales as the catalogue but in another order: entry 5 moves up to
    // index 1 and pushes entry 1 to index 2.
    EXPECT_EQ (all[1], catalogue[5]) << "the minor scale second, beside its relative major";
    EXPECT_EQ (all[2], catalogue[1]);

    key (2, true);
    key (5, true);
    key (9, true);
    // Pitch class 2 with 5 and 9 makes D, F and A. Scales that contain these keys but start on
    // another note are left out.
    filters.setParameter (Filters::RootKey, 0, 2.0f);
    const auto dMinorKeys = filters.createNewFilteredScales();
    ASSERT_FALSE (dMinorKeys.empty());

    for (const auto& scale : dMinorKeys)
    {
        EXPECT_EQ (scale->getNote()->getPitch() % 12, 2) << scale->getName();
        EXPECT_TRUE (scale->containsPitch (5) && scale->containsPitch (9)) << scale->getName();
    }

    filters.clear();
    EXPECT_EQ (root(), -1);
    // Clearing brings back the whole list in the same order as at the start.
    EXPECT_EQ (filters.createNewFilteredScales(), all);
    EXPECT_FALSE (filters.hasAtLeastOneFilterSelected (Filters::IsKeySelected));
}

TEST_F (AllScalesFiltersTest, IdentifiersMapBackToTheirType)
{
    // The key index is appended to the identifier, so the lookup has to recognise the type in
    // front of the 11. An identifier of another kind gives -1.
    EXPECT_EQ (Filters::getParameterType ("is_key_selected11"), Filters::IsKeySelected);
    EXPECT_EQ (Filters::getParameterType ("root_key"), Filters::RootKey);
    EXPECT_EQ (Filters::getParameterType (Filters::getParameterId (Filters::IsScaleStyleSelected, 0)), Filters::IsScaleStyleSelected);
    EXPECT_EQ (Filters::getParameterType ("bind_zone"), -1);
}
} // namespace
} // namespace Tonvia::State
