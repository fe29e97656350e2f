#pragma once

#include <atomic>
#include <cstdint>

namespace Tonvia
{
/** The states of one on-screen key as bits of one 32-bit word, changed lock-free by
    compare-and-swap so that the audio thread and the message thread can both set them. */
class KeyStateBitSet
{
public:
    /** The state bits a key can carry. */
    enum State : int
    {
        None = 0,
        LivePlaying = 1,    ///< sounding in the live playback engine
        EnginePlaying = 2,  ///< sounding in a playback engine
        LockPlayed = 3,     ///< played by the keys lock
        LockSilenced = 9,   ///< silenced by the keys lock
        LockMoved = 10,     ///< moved by the keys lock
        LockMapped = 11,    ///< mapped to a chord or chord-scale note by the keys lock
        BoundKey = 14,      ///< bound key in the key-binding edit mode
        NumStates = 15
    };

    /** Sets or clears one bit; a state outside 0 to 14 is ignored. */
    void set (State state, bool on) noexcept;

    /** Whether the bit is set; false for a state outside 0 to 14. */
    bool test (State state) const noexcept;

    /** All bits at once. */
    std::uint32_t getBits() const noexcept { return bits.load (std::memory_order_acquire); }

    /** Whether the state names a bit. */
    static constexpr bool isValid (State state) noexcept { return state >= 0 && state < NumStates; }

private:
    std::atomic<std::uint32_t> bits { 0 };
};
} // namespace Tonvia
