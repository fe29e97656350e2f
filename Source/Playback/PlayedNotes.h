#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tonvia::Playback
{
/** The pitches held on the MIDI input, in the order they were pressed, at most one entry per
    pitch, with their velocities. Fixed storage, so the audio thread changes it freely. */
class PlayedNotes
{
public:
    /** Replaces the entry of the pitch, or appends one. */
    void add (std::uint8_t pitch, std::uint8_t velocity) noexcept;

    /** Removes the entry of the pitch, if any. */
    void remove (std::uint8_t pitch) noexcept;

    void clear() noexcept { count = 0; }
    bool isEmpty() const noexcept { return count == 0; }
    int size() const noexcept { return count; }

    /** The pitch and velocity of entry i, 0 to size() − 1. */
    std::uint8_t getPitch (int i) const noexcept { return pitches[static_cast<std::size_t> (i)]; }
    std::uint8_t getVelocity (int i) const noexcept { return velocities[static_cast<std::size_t> (i)]; }

private:
    int find (std::uint8_t pitch) const noexcept;

    std::array<std::uint8_t, 128> pitches {};
    std::array<std::uint8_t, 128> velocities {};
    int count = 0;
};
} // namespace Tonvia::Playback
