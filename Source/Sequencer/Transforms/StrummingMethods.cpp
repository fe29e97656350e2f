/*
 * Turns a chord into one strum, in place. The direction and profile are first brought into range,
 * then a generator seeded by the notes settles whatever is random. The lower half of a larger
 * chord is softened, an upstroke reverses the list, and the notes get rising start times and
 * scaled velocities. The only state between strums is lastDirection, which the caller keeps and
 * passes in again.
 */
#include "Sequencer/Transforms/StrummingMethods.h"

#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/RNG.h"

#include <algorithm>
#include <cmath>

namespace Tonvia::Sequencer
{
namespace Strumming
{
const std::array<Profile, 5>& getProfiles()
{
    static constexpr std::array<Profile, 5> profiles { {
        { 96.0, 0.92, 0.9, -0.04, 0.92 },
        { 48.0, 0.92, 0.9, -0.04, 0.92 },
        { 24.0, 1.06, 1.0, -0.04, 0.92 },
        { 14.0, 1.02, 1.1, 0.05, 0.92 },
        { 10.0, 0.8, 1.1, 0.2, 0.92 },
    } };
    return profiles;
}

// Velocity 100 with factor 0.92 gives a share of 0.787, scaled to 0.724, which rounds to 92. A
// factor above 1 cannot pass 127, and a negative one ends at 0.
unsigned char scaleVelocity (unsigned char velocity, double factor)
{
    const auto share = std::min (1.0f, static_cast<float> (velocity) / 127.0f);
    const auto scaled = std::clamp (factor * static_cast<double> (share), 0.0, 1.0);
    const auto rounded = std::lround (static_cast<float> (scaled) * 127.0f);
    return static_cast<unsigned char> (std::clamp (rounded, 0L, 127L));
}
} // namespace Strumming

namespace
{
using namespace Strumming;

// Stored choices outside their ranges would read past the profile table or pick no direction.
ProfileType sanitised (ProfileType profile)
{
    const auto index = static_cast<int> (profile);
    return index >= 0 && index <= static_cast<int> (ProfileType::Random) ? profile : ProfileType::Slow;
}

Direction sanitised (Direction direction)
{
    const auto index = static_cast<int> (direction);
    return index >= 0 && index <= static_cast<int> (Direction::Random) ? direction : Direction::Down;
}

bool shouldReverse (Direction direction, int random, int lastDirection)
{
    switch (direction)
    {
        case Direction::Random: return (random & 1) != 0;
        case Direction::Up: return true;
        // Positive after a downstroke, so the next goes up; -1 after an upstroke and 0 at the
        // start both give a downstroke.
        case Direction::Alternate: return lastDirection > 0;
        case Direction::Down:
        default: return false;
    }
}
} // namespace

bool MotionTransform::applyStrummingTransform (std::vector<TransformedNote>& notes,
                                               Strumming::Direction direction,
                                               Strumming::ProfileType profile,
                                               double tempo,
                                               int& lastDirection)
{
    direction = sanitised (direction);
    profile = sanitised (profile);

    if (! std::isfinite (tempo) || tempo < 0.0)
        tempo = 0.0;

    // Seeded by the notes, so a chord strums the same way on every re-apply.
    auto seed = static_cast<uint64_t> (static_cast<int64_t> (lastDirection) + 2);

    // The last direction (-1, 0 or 1) starts the seed at 1, 2 or 3, so one chord can draw
    // differently after a down and an up. A sum does not depend on the order of the notes.
    for (const auto& note : notes)
        seed += note.uid;

    RNG generator (seed);
    const auto random = RNG::lowWord (generator.step());
    // Random chooses among rows 2 to 4, Medium to Faster, for a draw that is not negative. The
    // same draw also decides a random direction.
    const auto row = profile == ProfileType::Random ? 2 + random % 3 : static_cast<int> (profile);
    const auto& settings = getProfiles()[static_cast<size_t> (row)];
    const auto reverse = shouldReverse (direction, random, lastDirection);
    lastDirection = reverse ? -1 : 1;

    const auto count = notes.size();

    // Has to run before the reversal, since the index counts from the front of the incoming order.
    // With four notes the first two get factors 0.92 and 0.96, and the others keep their velocity.
    if (count >= 4)
    {
        const auto half = count / 2;
        const auto rise = (1.0 - settings.lowHalfStart) / static_cast<double> (half);

        for (size_t i = 0; i < half; ++i)
            notes[i].noteVelocity = scaleVelocity (notes[i].noteVelocity, settings.lowHalfStart + static_cast<double> (i) * rise);
    }

    // An upstroke sweeps a little faster.
    const auto speed = static_cast<double> (reverse ? 0.8f : 1.0f);

    if (reverse)
        std::reverse (notes.begin(), notes.end());

    // Slow at tempo 120 gives 2 * 48 * 0.96 = 92.16 for a downstroke and about 73.73 for an
    // upstroke. With the ratio 0.92 the downstroke's notes start at 0, 92.16 and 176.95. Tempo 0
    // puts every note at 0.
    const auto delta = tempo == 0.0 ? 0.0 : tempo / 60.0 * (settings.step * speed * 960.0 * static_cast<double> (0.001f));
    auto start = 0.0;
    auto delay = delta;

    for (size_t k = 0; k < count; ++k)
    {
        notes[k].timeStart = start;
        // Applied on top of the softened lower half, and counted in strummed order, so on an
        // upstroke the first factor falls on what was the last note.
        notes[k].noteVelocity = scaleVelocity (notes[k].noteVelocity, settings.velocityStart + static_cast<double> (k) * settings.velocityStep);
        start += delay;
        delay *= settings.stepRatio;
    }

    return true;
}
} // namespace Tonvia::Sequencer
