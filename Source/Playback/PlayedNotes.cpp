/*
 * Keeps the held pitches packed at the front of two parallel arrays, where only the first count
 * entries are valid, and finds them by linear search.
 */
#include "Playback/PlayedNotes.h"

namespace Tonvia::Playback
{
int PlayedNotes::find (std::uint8_t pitch) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (pitches[static_cast<std::size_t> (i)] == pitch)
            return i;

    return -1;
}

void PlayedNotes::add (std::uint8_t pitch, std::uint8_t velocity) noexcept
{
    auto index = find (pitch);

    // A pitch pressed again keeps its place and only takes the new velocity.
    if (index < 0)
    {
        if (count == static_cast<int> (pitches.size()))
            return;

        index = count++;
    }

    pitches[static_cast<std::size_t> (index)] = pitch;
    velocities[static_cast<std::size_t> (index)] = velocity;
}

void PlayedNotes::remove (std::uint8_t pitch) noexcept
{
    const auto index = find (pitch);

    if (index < 0)
        return;

    // Closing the gap keeps the press order: removing 64 from 60, 64, 67 leaves 60, 67.
    for (auto i = static_cast<std::size_t> (index); i + 1 < static_cast<std::size_t> (count); ++i)
    {
        pitches[i] = pitches[i + 1];
        velocities[i] = velocities[i + 1];
    }

    --count;
}
} // namespace Tonvia::Playback
