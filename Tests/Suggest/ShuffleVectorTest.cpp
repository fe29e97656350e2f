/*
 * Checks that shuffleVector leaves vectors of fewer than two chords alone, and that with three it
 * reaches every order while keeping the same pointers.
 */
#include "Suggest/ShuffleVector.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Tonvia::Suggest
{
namespace
{
using Chords = std::vector<std::shared_ptr<MusicTheory::Chord>>;

// Copies the chords, so each pointer is distinct and the catalogue's own objects stay out of it;
// count must not exceed the first note's list, which is indexed unchecked.
Chords someChords (std::size_t count)
{
    const auto& catalogue = MusicTheory::ChordsData::get().getChordsPerNote().begin()->second;
    Chords chords;

    for (std::size_t i = 0; i < count; ++i)
        chords.push_back (std::make_shared<MusicTheory::Chord> (*catalogue[i]));

    return chords;
}

TEST (ShuffleVectorTest, ShortVectorsStayAsTheyAre)
{
    Chords none;
    shuffleVector (none);
    EXPECT_TRUE (none.empty());

    auto one = someChords (1);
    const auto before = one;
    shuffleVector (one);
    EXPECT_EQ (one, before);
}

TEST (ShuffleVectorTest, EveryOrderOfThreeChordsTurnsUpAndNoChordIsLostOrDoubled)
{
    const auto original = someChords (3);
    auto sorted = original;
    // Sorts by address, which is enough to compare contents regardless of order.
    std::sort (sorted.begin(), sorted.end());

    // Each of the six orders has a chance of 1/6 per call: missing one in 600 calls is
    // about as likely as 6 × (5/6)^600.
    std::set<Chords> orders;

    for (int i = 0; i < 600; ++i)
    {
        auto chords = original;
        shuffleVector (chords);
        // Recorded before the sort below, which would turn every order into the same one.
        orders.insert (chords);

        std::sort (chords.begin(), chords.end());
        ASSERT_EQ (chords, sorted);
    }

    EXPECT_EQ (orders.size(), 6u);
}
} // namespace
} // namespace Tonvia::Suggest
