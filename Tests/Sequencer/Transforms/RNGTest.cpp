/*
 * Pins the generator's outputs for fixed seeds and the limits of the values derived from them, so
 * that a change to either fails a comparison.
 */
#include "Sequencer/Transforms/RNG.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer
{
namespace
{
TEST (RNGTest, FixedSeedsGiveTheKnownSequence)
{
    // The outputs of the small fast generator after its 20 discarded warm-up steps.
    const struct
    {
        uint64_t seed;
        uint64_t outputs[3];
    } cases[] { { 0, { 0x4b39c42db38fcdf5, 0xaee2c9e919833f29, 0x30611cd75d0254ce } },
                { 42, { 0xa5719fd503fff432, 0x6076cbc48ac7a8da, 0x33e07875edf9b45a } } };

    for (const auto& [seed, outputs] : cases)
    {
        RNG generator (seed);
        // Stepped in turn with the first generator, the twin would get other values if the two
        // shared any state.
        RNG twin (seed);

        for (const auto expected : outputs)
        {
            EXPECT_EQ (generator.step(), expected) << "seed " << seed;
            EXPECT_EQ (twin.step(), expected);
        }
    }
}

TEST (RNGTest, DerivedValuesStayInTheirRanges)
{
    // 511 fills the lowest nine bits, which are dropped; with them kept, 0xffffffff would round up
    // to 1.0f.
    EXPECT_EQ (RNG::unitValue (511), 0.0f);
    EXPECT_EQ (RNG::signedUnitValue (511), -1.0f);
    EXPECT_LT (RNG::unitValue (0xffffffff), 1.0f);
    EXPECT_LT (RNG::signedUnitValue (0xffffffff), 1.0f);
    EXPECT_EQ (RNG::unitValue (0x80000000), 0.5f);
    EXPECT_EQ (RNG::lowWord (0x12345678ffffffff), -1);
}
} // namespace
} // namespace Tonvia::Sequencer
