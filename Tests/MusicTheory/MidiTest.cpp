/*
 * Pins down two foldings of MIDI pitches that differ below zero: the list form keeps the sign of
 * the remainder, the single form counts down from C.
 */
#include "MusicTheory/Midi.h"

#include <gtest/gtest.h>

namespace Tonvia::Midi
{
namespace
{
TEST (Midi, PitchClassesAreTheDistinctClassesInOrderOfFirstAppearance)
{
    struct Case
    {
        std::vector<int> pitches;
        std::vector<int> expected;
    };

    // In the second case 67, 60 and 64 give 7, 0 and 4, and the rest repeat them.
    for (const auto& [pitches, expected] : {
             Case { {}, {} },
             Case { { 67, 60, 64, 72, 55, 76 }, { 7, 0, 4 } },
             Case { { 127, 0, 12 }, { 7, 0 } },
             // A negative pitch keeps its sign: it is no class of 0-11.
             Case { { -1, 11, -13 }, { -1, 11 } },
         })
    {
        EXPECT_EQ (getPitchClasses (pitches), expected) << testing::PrintToString (pitches);
    }
}

TEST (Midi, APitchClassCountsDownFromCBelowZero)
{
    // Plain % would give -1 for -13; the expected 11 comes from -13 = -2 * 12 + 11.
    for (const auto& [pitch, expected] : { std::pair { 60, 0 }, { 127, 7 }, { 11, 11 }, { -1, 11 }, { -12, 0 }, { -13, 11 } })
        EXPECT_EQ (getPitchClass (pitch), expected) << pitch;
}
} // namespace
} // namespace Tonvia::Midi
