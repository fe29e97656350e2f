#pragma once

#include "Bind/Model.h"
#include "KeyState/KeyState.h"
#include "KeyState/KeyStateBitSet.h"
#include "KeyState/KeyStateCache.h"
#include "State/Browse.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Tonvia::Sequencer
{
class Chord;
}

namespace Tonvia::Playback
{
class LiveHost;
}

namespace Tonvia
{
/** The shared picture of the on-screen keyboard's keys 0 to 126: a word of state flags, a label
    and a velocity per key. Flags change lock-free on any thread (the audio thread lights what
    plays); the per-state key lists are rebuilt lazily under a read/write lock. Labels,
    velocities and the shown scale belong to the message thread. Views keep their own snapshot
    of the words and repaint only the keys `shouldRepaint` names. */
class KeyboardStateManager : public Bind::Model::Observer,
                             public State::Browse::Listener
{
public:
    /** The number of keys that carry states. */
    static constexpr int numKeys = 127;

    /** A view's copy of the words. */
    using Snapshot = KeyStateCache::Words;

    /** A store that observes nothing: its bound and scale marks change only when told. */
    KeyboardStateManager();

    /** Observes the host's key-binding model and Browse model. */
    explicit KeyboardStateManager (Playback::LiveHost& host);

    ~KeyboardStateManager() override;

    /** Sets or clears one state of one key; keys outside 0 to 126 and states outside 0 to 14
        are ignored. Lock-free. */
    void setKeyState (int key, KeyStateBitSet::State state, bool on) const noexcept;

    /** Sets or clears one state of every listed key; keys outside 0 to 126 are skipped and a
        state outside 0 to 14 is ignored. */
    void setKeyState (const std::vector<int>& keys, KeyStateBitSet::State state, bool on) const;

    /** Sets or clears one state on every key; a state outside 0 to 14 is ignored. Lock-free. */
    void setAllKeyState (KeyStateBitSet::State state, bool on) const noexcept;

    /** The key's states; an empty set for a key outside 0 to 126. */
    const KeyStateBitSet& getStateForKey (int key) const noexcept;

    /** Whether the key has the state; false outside key 0 to 126 or state 0 to 14. */
    bool getStateForKey (int key, KeyStateBitSet::State state) const noexcept { return getStateForKey (key).test (state); }

    /** The ascending keys with the state (true) or without it; empty for a state outside 0 to 14. */
    std::vector<int> getKeysForState (KeyStateBitSet::State state, bool withState) const;

    /** Whether the key sounds live, in the arrangement or through the keys lock. */
    bool isDown (int key) const noexcept;

    /** Whether the key is hovered or highlighted. */
    bool isHighlighted (int key) const noexcept;

    /** What a view paints of the key. */
    KeyState getKeyState (int key) const noexcept { return KeyState (getStateForKey (key)); }

    /** Marks the bound keys (keys above 126 have no mark); none in circle-of-fifths mode. */
    void onBoundKeysChanged (const std::vector<std::uint8_t>& keys) override;

    /** Shows the scale: marks every key of its pitch classes; a null scale clears the marks. */
    void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) override;

    /** With true shows the given scale, with false the Browse model's again. Message thread. */
    void setScaleOverride (bool override, std::shared_ptr<MusicTheory::Scale> scale);

    /** Marks the notes of the chord under the mouse; null clears the marks. */
    void setHoveredChord (const std::shared_ptr<Sequencer::Chord>& chord);

    /** The scale shown; null when none. */
    std::shared_ptr<MusicTheory::Scale> getShownScale() const { return shownScale; }

    /** Labels a key 0 to 126 and asks for its repaint. */
    void setKeyName (int key, const juce::String& name);

    /** The key's label; empty outside 0 to 126. */
    juce::String getKeyName (int key) const;

    /** Clears every label and asks for every key's repaint. */
    void resetKeyNames();

    /** Stores the velocity shown for a key 0 to 126. */
    void setKeyVelocity (int key, float velocity) noexcept;

    /** The velocity shown for the key; 0 outside 0 to 126. */
    float getMidiNoteVelocity (int key) const noexcept;

    /** Every velocity back to 127. */
    void resetKeyVelocity() noexcept;

    /** Whether a view holding `snapshot` must repaint the key: its repaint flag was raised (and is
        cleared now) or its word differs from the snapshot's. False outside 0 to 126. */
    bool shouldRepaint (const Snapshot& snapshot, int key) noexcept;

    /** Copies the key's word into the view's snapshot. */
    void willRepaint (Snapshot& snapshot, int key) const noexcept;

private:
    static bool isValidKey (int key) noexcept { return key >= 0 && key < numKeys; }

    Playback::LiveHost* host = nullptr;
    mutable Snapshot words {};
    std::array<std::unique_ptr<KeyStateCache>, KeyStateBitSet::NumStates> caches;
    std::array<float, numKeys> velocities;
    std::array<std::atomic<bool>, numKeys> repaintFlags {};
    std::array<juce::String, numKeys> keyNames;
    std::shared_ptr<MusicTheory::Scale> shownScale;
    std::unique_ptr<Sequencer::ScopedObserver<KeyboardStateManager, Bind::Model>> modelObserver;
    KeyStateBitSet noKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardStateManager)
};
} // namespace Tonvia
