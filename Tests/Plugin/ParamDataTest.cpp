/*
 * Pins down the value type that describes a parameter: its defaults, its conversions between
 * values and text, its 16-byte keys and its ranges. No manager, processor or thread takes part;
 * the tests build descriptions by hand and call the converters they hold. Some converters are
 * handed the description, to read its label or choices. Those for big names take only a key or a
 * text and use the description's own table, which is why copying gets a test of its own.
 */
#include "Plugin/ParameterManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using ParamData = ParameterManager::ParamData;
using BigValue = ParameterManager::BigValue;

// Leaves the range at its default of 0 to 1, so the tests show that texts depend on the list of
// choices and not on the range.
ParamData makeChoice (juce::StringArray choices)
{
    ParamData description;
    description.type = ParamData::Choice;
    description.choices = std::move (choices);
    return description;
}

BigValue keyOf (uint8_t first)
{
    // Clearing the array first makes equal arguments give equal keys; without it, bytes 1 to 14
    // would be indeterminate.
    BigValue key {};
    key[0] = first;
    key[15] = 0xee; // differs from an int key in the last byte
    return key;
}
} // namespace

TEST (ParamDataTest, DefaultIsAHostVisibleAutomatableFloatFromZeroToOne)
{
    const ParamData description;

    EXPECT_EQ (description.type, ParamData::Float);
    EXPECT_EQ (description.range.start, 0.0f);
    EXPECT_EQ (description.range.end, 1.0f);
    EXPECT_EQ (description.range.interval, 0.0f);
    EXPECT_EQ (description.range.skew, 1.0f);
    EXPECT_EQ (description.defaultValue, 0.0f);
    EXPECT_TRUE (description.isHostParameter);
    EXPECT_TRUE (description.isAutomatable);
    EXPECT_TRUE (description.isConsistent);
    EXPECT_EQ (description.versionHint, 1);
    EXPECT_EQ (description.category, juce::AudioProcessorParameter::genericParameter);
    // These two functions start out empty and must be tested before a call. The two big converters
    // below can be called at once and give an empty result.
    EXPECT_FALSE (description.parameterCallback);
    EXPECT_FALSE (description.dataValueToFloat);
    EXPECT_EQ (description.dataValueToBig (std::any (5)), BigValue {});
    EXPECT_FALSE (description.bigToDataValue (keyOf (1)).has_value());
}

TEST (ParamDataTest, DefaultTextConverters)
{
    ParamData number;
    // 3.25 lies halfway between two one-digit texts, so the check counts the decimals and leaves
    // the direction of rounding open.
    EXPECT_EQ (number.stringFromValue (3.25f, 0, number).fromFirstOccurrenceOf (".", false, false).length(), 1);
    EXPECT_EQ (number.stringFromValue (12.0f, 0, number), "12.0");
    number.label = " Hz";
    EXPECT_EQ (number.stringFromValue (12.0f, 0, number), "12.0 Hz");
    // The number at the start is read and the unit after it ignored. Text without a number gives 0
    // and no error.
    EXPECT_EQ (number.valueFromString ("2.5 Hz"), 2.5f);
    EXPECT_EQ (number.valueFromString ("loud"), 0.0f);

    EXPECT_EQ (number.stringFromBool (true, 0), "On");
    EXPECT_EQ (number.stringFromBool (false, 0), "Off");

    for (const auto* text : { "On", "on", "oN", "Y", "y" })
        EXPECT_TRUE (number.boolFromString (text)) << text;

    // The whole text has to match, so "Yes" is not taken for "Y", and a numeric 1 does not mean
    // on.
    for (const auto* text : { "Yes", "Off", "1", "" })
        EXPECT_FALSE (number.boolFromString (text)) << text;

    const auto choice = makeChoice ({ "Off", "Velocity", "Timing" });
    EXPECT_EQ (choice.stringFromInt (1, 0, choice), "Velocity");
    // Past the last choice the index itself is shown, while a negative index gives an empty text.
    EXPECT_EQ (choice.stringFromInt (3, 0, choice), "3");
    EXPECT_EQ (choice.stringFromInt (-1, 0, choice), "");
    EXPECT_EQ (choice.intFromString ("timing", choice), 2);
    // Text that names no choice is read as a number and is not limited to the list: 7 comes back
    // although there are three choices.
    EXPECT_EQ (choice.intFromString ("7", choice), 7);

    ParamData whole;
    whole.type = ParamData::Int;
    EXPECT_EQ (whole.stringFromInt (-4, 0, whole), "-4");
    EXPECT_EQ (whole.intFromString ("7", whole), 0);
}

TEST (ParamDataTest, BigValuesCarryIntegersLittleEndian)
{
    const ParamData description;
    // 258 is 1 x 256 + 2, so byte 0 holds 2 and byte 1 holds 1.
    const auto key = description.intToValueBig (258);

    EXPECT_EQ (key, (BigValue { 0x02, 0x01 }));
    EXPECT_EQ (description.valueBigToInt (key), 258);
    // A negative number survives the way there and back, so the sign bit is kept in the four bytes
    // used.
    EXPECT_EQ (description.valueBigToInt (description.intToValueBig (-2)), -2);
    EXPECT_EQ (description.valueBigToInt (keyOf (7)), 7); // bytes 4 to 15 are ignored
}

TEST (ParamDataTest, BigNamesResolveInInsertionOrderByAllSixteenBytes)
{
    ParamData description;
    description.type = ParamData::Big;
    // Differs from the next name in case alone. Looking up "up" must return this entry because it
    // was inserted first, even though its key has the larger first byte.
    description.bigChoices.insert ({ keyOf (2), "Up" });
    description.bigChoices.insert ({ keyOf (1), "UP" });
    // Shares its first byte with the first key and differs in the last. A comparison of the
    // leading bytes alone would mix up the two entries.
    description.bigChoices.insert ({ description.intToValueBig (2), "Down" });

    EXPECT_EQ (description.valueBigFromString ("up"), keyOf (2));
    EXPECT_EQ (description.valueBigFromString ("Sideways"), BigValue {});
    EXPECT_EQ (description.stringFromValueBig (keyOf (1)), "UP");
    EXPECT_EQ (description.stringFromValueBig (description.intToValueBig (2)), "Down");
    EXPECT_EQ (description.stringFromValueBig (keyOf (3)), "");
}

TEST (ParamDataTest, ACopyResolvesBigNamesThroughItsOwnTable)
{
    auto source = std::make_unique<ParamData>();
    source->bigChoices.insert ({ keyOf (1), "First" });

    ParamData copied (*source);
    ParamData assigned;
    assigned = *source;
    ParamData moved { ParamData (*source) };
    // Destroyed before the lookups. A converter that still pointed at the source's table would now
    // read freed memory.
    source.reset();

    for (auto* copy : { &copied, &assigned, &moved })
    {
        // Inserted into the copy alone, so finding it proves that the copy searches its own table.
        copy->bigChoices.insert ({ keyOf (2), "Second" });
        EXPECT_EQ (copy->valueBigFromString ("second"), keyOf (2));
        EXPECT_EQ (copy->stringFromValueBig (keyOf (1)), "First");
    }

    // Replaced converters are copied as they are.
    ParamData custom;
    // The table is empty here, so "custom" can come from nowhere but the replaced function.
    custom.stringFromValueBig = [] (const BigValue&) { return juce::String ("custom"); };
    EXPECT_EQ (ParamData (custom).stringFromValueBig (keyOf (1)), "custom");
}

TEST (ParamDataTest, FrequencyRangeIsLogarithmic)
{
    const auto range = ParamData::generateFrequencyRange (20.0f, 20000.0f, 0.0f, 1.0f);

    EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.0f), 20.0f);
    EXPECT_NEAR (range.convertFrom0to1 (1.0f), 20000.0f, 0.05f);
    // The middle is the geometric mean of the ends, 20 x the square root of 1000, and not their
    // average of 10010.
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 632.46f, 0.01f);
    // Frequencies outside the range are held at its ends: 5 Hz maps to 0 and 30000 Hz to 1.
    EXPECT_EQ (range.convertTo0to1 (5.0f), 0.0f);
    EXPECT_EQ (range.convertTo0to1 (30000.0f), 1.0f);
    EXPECT_NEAR (range.convertTo0to1 (632.46f), 0.5f, 1.0e-5f);
    EXPECT_NEAR (range.snapToLegalValue (30000.0f), 20000.0f, 0.05f);

    // Narrower positions restrict the usable part without changing the mapping.
    const auto restricted = ParamData::generateFrequencyRange (20.0f, 20000.0f, 0.25f, 0.75f);
    // Position 0.25 is 20 x 1000^0.25, about 112.5 Hz, and 0.75 is about 3556.6 Hz. Values beyond
    // these snap to them, while position 0.5 still means 632.46 Hz.
    EXPECT_NEAR (restricted.snapToLegalValue (20.0f), restricted.convertFrom0to1 (0.25f), 0.01f);
    EXPECT_NEAR (restricted.snapToLegalValue (20000.0f), restricted.convertFrom0to1 (0.75f), 0.05f);
    EXPECT_NEAR (restricted.convertFrom0to1 (0.5f), 632.46f, 0.01f);
}

TEST (ParamDataTest, TheCurrentValueCopiesAsAFloat)
{
    ParamData description;
    description.value = 0.25f;

    // Takes the value of this moment. The change to the source that follows must not show in the
    // copy.
    const ParamData copy (description);
    description.value = 0.75f;

    EXPECT_EQ (static_cast<float> (copy.value), 0.25f);
    EXPECT_EQ (static_cast<float> (description.value), 0.75f);
}
