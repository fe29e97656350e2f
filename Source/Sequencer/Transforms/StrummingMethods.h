#pragma once

#include <array>

namespace Tonvia::Sequencer::Strumming
{
/** Which way a strum sweeps: Down plays a chord lowest first, Up highest first; Alternate turns
    round after every strum. */
enum class Direction : int
{
    Alternate = 0,
    Down,
    Up,
    Random
};

/** How fast a strum sweeps, from the profile table; Random picks a row per strum. */
enum class ProfileType : int
{
    Slower = 0,
    Slow,
    Medium,
    Fast,
    Faster,
    Random
};

/** Which chord notes a short strum off the beat leaves out. */
enum class Alternative : int
{
    Off = 0,
    AvoidLows,
    AvoidHighs
};

/** One speed of strum. */
struct Profile
{
    double step;          ///< milliseconds between the first two notes
    double stepRatio;     ///< each further delay is the previous one times this
    double velocityStart; ///< velocity factor of the first strummed note
    double velocityStep;  ///< added to the factor for each further note
    double lowHalfStart;  ///< factor with which the lower half of a chord of four or more begins
};

/** The five profiles, one row per ProfileType from Slower to Faster. */
const std::array<Profile, 5>& getProfiles();

/** The velocity scaled by `factor` of its share of 127, the share clamped to 1 and the result
    rounded to 0..127. */
unsigned char scaleVelocity (unsigned char velocity, double factor);
} // namespace Tonvia::Sequencer::Strumming
