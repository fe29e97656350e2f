/*
 * Checks the process-wide tuning catalogue: its shipped content, lookups that miss, its life
 * across several owners, and how it reads faulty JSON. The catalogue is a pair of static maps, one
 * from id to tuning and one from UUID to id, so finding a tuning by UUID takes two steps. Since
 * the state is shared by all tests, the fixture reloads the shipped data after each one.
 */
#include "Data/FretboardTunings.h"

#include "Data/EmbeddedContent.h"
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

namespace Tonvia::Data
{
namespace
{
// TearDown also runs when an ASSERT leaves a test early, so a small test catalogue cannot leak
// into the next test.
struct Tunings : ::testing::Test
{
    // The fixtures replace the process-wide catalogue; put the shipped one back.
    void TearDown() override { FretboardTunings::loadFretboardTunings (EmbeddedContent::getTuningsJson()); }
};
} // namespace

TEST_F (Tunings, ShippedCatalogueByIdAndUuid)
{
    [[maybe_unused]] FretboardTunings owner;
    FretboardTunings::initFretboardTuningsFromJSON();
    const auto& byId = FretboardTunings::fretboardTuningsById;
    EXPECT_EQ (byId.size(), 34u);
    EXPECT_EQ (FretboardTunings::fretboardTuningsIdByUuid.size(), 34u);

    const auto standard = FretboardTunings::findTuning (FretboardTunings::findTuningId (State::Constants::INIT_TUNING_UUID));
    EXPECT_EQ (standard, (FretboardTuning { "Standard", "Standard", State::Constants::INIT_TUNING_UUID, 10, { 40, 45, 50, 55, 59, 64 } }));

    // Two tunings are called "Celtic"; both are kept, keyed by id and UUID.
    EXPECT_EQ (byId.at (3000).name, "Celtic");
    EXPECT_EQ (byId.at (65000).name, "Celtic");
    EXPECT_EQ (byId.at (65000).openStringMIDIPitchs, (std::vector<int> { 31, 38, 45, 50, 52, 57 }));
    EXPECT_EQ (FretboardTunings::findTuningId (juce::Uuid ("e9ae8daa-dac9-46b0-b3b4-60fdd1fb6bed")), 65000);
    // Entries of -1 are kept in place, so the list still has six entries and the others keep their
    // positions.
    EXPECT_EQ (byId.at (50000).openStringMIDIPitchs, (std::vector<int> { -1, 28, 33, 38, 43, -1 }));
    // The map is ordered by id, so its first and last entries are the lowest and highest ids.
    EXPECT_EQ (byId.begin()->first, 10);
    EXPECT_EQ (byId.rbegin()->second.name, "Ukulele");
}

TEST_F (Tunings, FindingUnknownTuningsInsertsNothing)
{
    FretboardTunings::initFretboardTuningsFromJSON();
    // An unknown UUID gives id 0, and id 0 gives an empty tuning. The sizes are checked afterwards
    // because a lookup through operator[] would have added entries.
    EXPECT_EQ (FretboardTunings::findTuningId (juce::Uuid()), 0);
    EXPECT_EQ (FretboardTunings::findTuning (0), FretboardTuning {});
    EXPECT_EQ (FretboardTunings::findTuning (12345).openStringMIDIPitchs.size(), 0u);
    EXPECT_EQ (FretboardTunings::fretboardTuningsIdByUuid.size(), 34u);
    EXPECT_EQ (FretboardTunings::fretboardTuningsById.size(), 34u);
}

TEST_F (Tunings, AnotherOwnerNeitherEmptiesNorRefillsTheCatalogue)
{
    auto first = std::make_unique<FretboardTunings>();
    FretboardTunings::initFretboardTuningsFromJSON();
    // The address is kept because a refill with equal content would pass a comparison by value.
    const auto* standard = &FretboardTunings::fretboardTuningsById.at (10);
    {
        [[maybe_unused]] FretboardTunings second;
        FretboardTunings::initFretboardTuningsFromJSON();
    }
    first.reset();
    EXPECT_EQ (&FretboardTunings::fretboardTuningsById.at (10), standard);
    EXPECT_EQ (FretboardTunings::fretboardTuningsById.size(), 34u);
}

TEST_F (Tunings, MalformedElementsAreSkippedAndLaterIdsWin)
{
    // The faulty elements are a number in place of the pitch list, a missing list, and a plain
    // string. The first and last elements are valid and share id 5.
    FretboardTunings::loadFretboardTunings (R"([
        {"name": "Low", "category": "Custom", "uuid": "11111111-1111-4111-8111-111111111111", "id": 5, "openStringMIDIPitchs": [40, 45]},
        {"name": "Bad", "category": "Custom", "uuid": "22222222-2222-4222-8222-222222222222", "id": 6, "openStringMIDIPitchs": 7},
        {"name": "NoPitches", "id": 7},
        "text",
        {"name": "Lower", "category": "Custom", "uuid": "33333333333343338333333333333333", "id": 5, "openStringMIDIPitchs": [38, 45]}])");

    ASSERT_EQ (FretboardTunings::fretboardTuningsById.size(), 1u);
    EXPECT_EQ (FretboardTunings::findTuning (5).name, "Lower");
    // Both UUIDs still lead to id 5, so the replaced tuning's UUID now finds Lower. The last UUID
    // is written without dashes in the JSON and equals the dashed form.
    EXPECT_EQ (FretboardTunings::findTuningId (juce::Uuid ("11111111-1111-4111-8111-111111111111")), 5);
    EXPECT_EQ (FretboardTunings::findTuningId (juce::Uuid ("33333333-3333-4333-8333-333333333333")), 5);

    // An object in place of the array leaves the catalogue empty; the earlier entries do not
    // survive a failed load.
    FretboardTunings::loadFretboardTunings ("{}");
    EXPECT_TRUE (FretboardTunings::fretboardTuningsById.empty());
}
} // namespace Tonvia::Data
