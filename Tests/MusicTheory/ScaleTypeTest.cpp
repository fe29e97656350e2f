/*
 * Checks what a scale type derives from its constructor arguments: degrees and semitone intervals
 * from the formula, the minor flag, and the mode label from family and degree. Each test walks a
 * table of cases and builds a fresh type per row, so the cases share no state.
 */
#include "MusicTheory/ScaleType.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
ScaleType makeType (std::vector<juce::String> formula, int degree = 1, juce::String family = "major")
{
    return ScaleType (0, "Test scale", std::move (formula), 50, {}, juce::StringArray { "Happy", "Light" }, degree,
                      std::move (family), "test", juce::Uuid::null());
}

TEST (ScaleType, DegreesFollowTheStepNumberNotTheAccidental)
{
    // The number in a step picks the degree and the plain major interval; each "b" then takes a
    // semitone off and each "#" adds one. So "bb3" is degree III at 4 - 2 = 2 semitones, and "b3"
    // with "3" gives III twice.
    struct Case { std::vector<juce::String> formula; std::vector<juce::String> degrees; std::vector<int> intervals; };
    const Case cases[] {
        { { "1", "2", "3", "4", "5", "6", "7" }, { "I", "II", "III", "IV", "V", "VI", "VII" }, { 0, 2, 4, 5, 7, 9, 11 } },
        { { "1", "2", "3", "5", "6" }, { "I", "II", "III", "V", "VI" }, { 0, 2, 4, 7, 9 } },
        { { "1", "2", "b3", "3", "5", "6" }, { "I", "II", "III", "III", "V", "VI" }, { 0, 2, 3, 4, 7, 9 } },
        { { "1", "2", "3", "#4", "#5", "b7" }, { "I", "II", "III", "IV", "V", "VII" }, { 0, 2, 4, 6, 8, 10 } },
        { { "1", "b2", "bb3", "#4", "5", "b6", "bb7" }, { "I", "II", "III", "IV", "V", "VI", "VII" }, { 0, 1, 2, 6, 7, 8, 9 } },
    };

    for (const auto& c : cases)
    {
        const auto type = makeType (c.formula);
        EXPECT_EQ (type.getDegrees(), c.degrees) << c.formula.size();
        EXPECT_EQ (type.intervals, c.intervals) << c.formula.size();
    }
}

TEST (ScaleType, MinorWhenTheFirstThirdIsFlat)
{
    // Only a single flat on the first third counts: "bb3" and "#3" are not minor. The failure
    // message prints formula[2], so a row needs at least three steps.
    struct Case { std::vector<juce::String> formula; bool minor; };
    const Case cases[] {
        { { "1", "2", "b3", "4", "5", "b6", "b7" }, true },
        { { "1", "2", "3", "4", "5", "6", "7" }, false },
        { { "1", "2", "b3", "3", "5", "6" }, true },   // the blues hexatonic: "b3" comes first
        { { "1", "b2", "bb3", "4", "5" }, false },
        { { "1", "#2", "#3", "5" }, false },
        { { "1", "2", "4", "5", "b7" }, false },       // no third at all
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeType (c.formula).isMinor(), c.minor) << c.formula[2];
}

TEST (ScaleType, ModeLabelJoinsTheFamilyAndTheOrdinalMode)
{
    // Two blanks separate family and ordinal. Numbers ending in 11, 12 or 13 take "th", so 112
    // gives "112th" while 21 gives "21st".
    struct Case { int degree; const char* family; const char* label; };
    const Case cases[] {
        { 6, "major", "Major  6th" },
        { 1, "harmonic minor", "Harmonic minor  1st" },
        { 2, "kumoi", "Kumoi  2nd" },
        { 3, "ryo", "Ryo  3rd" },
        { 11, "x", "X  11th" },
        { 12, "x", "X  12th" },
        { 13, "x", "X  13th" },
        { 21, "x", "X  21st" },
        { 112, "x", "X  112th" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeType ({ "1" }, c.degree, c.family).modeLabel, c.label);

    EXPECT_EQ (makeType ({ "1" }, 1, "harmonic major").getParentScaleName(), "Harmonic major");
}
} // namespace
} // namespace Tonvia::MusicTheory
