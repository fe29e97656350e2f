#pragma once

#include <atomic>
#include <cstdint>

namespace Tonvia
{
/** The states of one on-screen key as bits of one 32-bit word, changed lock-free by
    compare-and-swap so that the audio thread and the message thread can both change them
    without losing each other's bits. */
class KeyStateBitSet
{
public:
    /** The state bits a key can carry; bit s is state s. */
    enum State : int
    {
        ScaleNote = 0,             ///< the pitch class belongs to the shown scale
        LivePlaying = 1,           ///< sounding in the live playback engine
        ArrangementPlaying = 2,    ///< sounding in arrangement playback
        KeysLockPlaying = 3,       ///< sounding as the target of the keys lock
        HoveredChordNote = 4,      ///< a note of the chord under the mouse
        Highlighted = 5,           ///< highlighted key
        BoundKey = 6,              ///< bound to a chord
        Reserved7 = 7,
        Reserved8 = 8,
        KeysLockMuted = 9,         ///< silenced by the keys lock
        KeysLockMapped = 10,       ///< moved onto a scale note by the keys lock
        KeysLockChordTrigger = 11, ///< a white key that plays chord notes under the keys lock
        EditNote = 12,             ///< a note of the clip edited on the keyboard
        EditVelocity = 13,         ///< the same while velocities are edited
        BoundKeyInEdit = 14,       ///< a bound key while the keyboard is in edit mode
        NumStates = 15
    };

    /** All bits clear. */
    KeyStateBitSet() noexcept = default;

    /** A word with the other's bits. */
    KeyStateBitSet (const KeyStateBitSet& other) noexcept : bits (other.getBits()) {}

    /** Stores the other's bits at once; self-assignment does nothing. */
    KeyStateBitSet& operator= (const KeyStateBitSet& other) noexcept;

    /** Whether the words differ in any bit. */
    bool operator!= (const KeyStateBitSet& other) const noexcept { return getBits() != other.getBits(); }

    /** Sets one bit; a state outside 0 to 14 is ignored. */
    void set (State state) noexcept { change (state, [] (std::uint32_t word, std::uint32_t mask) { return word | mask; }); }

    /** Clears one bit; a state outside 0 to 14 is ignored. */
    void reset (State state) noexcept { change (state, [] (std::uint32_t word, std::uint32_t mask) { return word & ~mask; }); }

    /** Inverts one bit; a state outside 0 to 14 is ignored. */
    void flip (State state) noexcept { change (state, [] (std::uint32_t word, std::uint32_t mask) { return word ^ mask; }); }

    /** Sets or clears one bit. */
    void set (State state, bool on) noexcept { on ? set (state) : reset (state); }

    /** Whether the bit is set; false for a state outside 0 to 14. */
    bool test (State state) const noexcept;

    /** All bits at once. */
    std::uint32_t getBits() const noexcept { return bits.load (std::memory_order_acquire); }

    /** Whether the state names a bit. */
    static constexpr bool isValid (State state) noexcept { return state >= 0 && state < NumStates; }

private:
    template <class Operation>
    void change (State state, Operation operation) noexcept
    {
        if (! isValid (state))
            return;

        const auto mask = std::uint32_t { 1 } << static_cast<unsigned> (state);
        auto expected = bits.load (std::memory_order_relaxed);

        while (! bits.compare_exchange_weak (expected, operation (expected, mask), std::memory_order_acq_rel, std::memory_order_relaxed))
        {
        }
    }

    std::atomic<std::uint32_t> bits { 0 };
};
} // namespace Tonvia
