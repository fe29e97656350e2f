/*
 * Pins a few text and UUID constants and the form of the version string to exact values.
 */
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

namespace Tonvia::Plugin::Constants
{
TEST (Constants, TextsBuiltFromEncodedCharacters)
{
    EXPECT_EQ (MOTIONS_STRING_SEPARATOR, juce::String (" ") + juce::String::charToString (0xb7) + " ");
    EXPECT_TRUE (NO_PLUGIN_ID.isEmpty());
    EXPECT_TRUE (State::Constants::INVALID_UUID.isNull());
    EXPECT_EQ (State::Constants::INIT_TUNING_UUID.toDashedString(), "942e4e08-d172-482f-89f7-44c03267316d");
}
} // namespace Tonvia::Plugin::Constants

TEST (ConfigConstants, VersionStringEndsInASevenDigitBuildCode)
{
    const juce::String version { Tonvia::Config::VersionString };
    const juce::String build { Tonvia::Config::VersionBuild };
    EXPECT_EQ (build.length(), 7);
    // Lower-case hexadecimal digits are allowed, so 0a1b2c3 would pass and 0A1B2C3 would not.
    EXPECT_TRUE (build.containsOnly ("0123456789abcdef"));
    // The leading 1.0.2 is written out here, so a new version number needs an edit in this line
    // too.
    EXPECT_EQ (version, "1.0.2." + build);
}
