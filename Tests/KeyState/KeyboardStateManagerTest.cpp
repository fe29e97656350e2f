#include "KeyState/KeyboardStateManager.h"

#include <gtest/gtest.h>

#include <thread>

using Tonvia::KeyboardStateManager;
using Tonvia::KeyStateBitSet;

TEST (KeyboardStateManager, SetsAndClearsOneStateOfOneKey)
{
    const KeyboardStateManager keys;
    keys.setKeyState (60, KeyStateBitSet::ArrangementPlaying, true);
    keys.setKeyState (60, KeyStateBitSet::KeysLockPlaying, true);
    keys.setKeyState (60, KeyStateBitSet::KeysLockPlaying, false);

    EXPECT_TRUE (keys.getStateForKey (60).test (KeyStateBitSet::ArrangementPlaying));
    EXPECT_FALSE (keys.getStateForKey (60).test (KeyStateBitSet::KeysLockPlaying));
    EXPECT_FALSE (keys.getStateForKey (61).test (KeyStateBitSet::ArrangementPlaying));
}

TEST (KeyboardStateManager, IgnoresKeysAndStatesOutOfRange)
{
    const KeyboardStateManager keys;

    for (const auto key : { -1, 127, 1000 })
    {
        keys.setKeyState (key, KeyStateBitSet::ArrangementPlaying, true);
        EXPECT_EQ (keys.getStateForKey (key).getBits(), 0u) << key;
    }

    keys.setKeyState (10, static_cast<KeyStateBitSet::State> (15), true);
    keys.setAllKeyState (static_cast<KeyStateBitSet::State> (-1), true);
    EXPECT_EQ (keys.getStateForKey (10).getBits(), 0u);

    keys.setKeyState (126, KeyStateBitSet::BoundKeyInEdit, true);
    EXPECT_TRUE (keys.getStateForKey (126).test (KeyStateBitSet::BoundKeyInEdit));
}

TEST (KeyboardStateManager, SetAllKeyStateTouchesOnlyThatState)
{
    const KeyboardStateManager keys;
    keys.setKeyState (5, KeyStateBitSet::LivePlaying, true);
    keys.setAllKeyState (KeyStateBitSet::ArrangementPlaying, true);
    keys.setAllKeyState (KeyStateBitSet::ArrangementPlaying, false);

    EXPECT_TRUE (keys.getStateForKey (5).test (KeyStateBitSet::LivePlaying));
    EXPECT_EQ (keys.getStateForKey (6).getBits(), 0u);
}

TEST (KeyboardStateManagerThreads, ConcurrentWritersOfDifferentBitsLoseNothing)
{
    const KeyboardStateManager keys;
    constexpr int rounds = 20000;

    const auto toggle = [&keys] (KeyStateBitSet::State state)
    {
        for (int i = 0; i < rounds; ++i)
            keys.setKeyState (64, state, i % 2 == 0);

        keys.setKeyState (64, state, true);
    };

    std::thread audio (toggle, KeyStateBitSet::ArrangementPlaying);
    toggle (KeyStateBitSet::KeysLockMapped);
    audio.join();

    EXPECT_TRUE (keys.getStateForKey (64).test (KeyStateBitSet::ArrangementPlaying));
    EXPECT_TRUE (keys.getStateForKey (64).test (KeyStateBitSet::KeysLockMapped));
}
