#include "KeyState/KeyboardStateManager.h"

#include <gtest/gtest.h>

#include <thread>

using Tonvia::KeyboardStateManager;
using Tonvia::KeyStateBitSet;

TEST (KeyboardStateManager, SetsAndClearsOneStateOfOneKey)
{
    const KeyboardStateManager keys;
    keys.setKeyState (60, KeyStateBitSet::EnginePlaying, true);
    keys.setKeyState (60, KeyStateBitSet::LockPlayed, true);
    keys.setKeyState (60, KeyStateBitSet::LockPlayed, false);

    EXPECT_TRUE (keys.getStateForKey (60).test (KeyStateBitSet::EnginePlaying));
    EXPECT_FALSE (keys.getStateForKey (60).test (KeyStateBitSet::LockPlayed));
    EXPECT_FALSE (keys.getStateForKey (61).test (KeyStateBitSet::EnginePlaying));
}

TEST (KeyboardStateManager, IgnoresKeysAndStatesOutOfRange)
{
    const KeyboardStateManager keys;

    for (const auto key : { -1, 127, 1000 })
    {
        keys.setKeyState (key, KeyStateBitSet::EnginePlaying, true);
        EXPECT_EQ (keys.getStateForKey (key).getBits(), 0u) << key;
    }

    keys.setKeyState (10, static_cast<KeyStateBitSet::State> (15), true);
    keys.setAllKeyState (static_cast<KeyStateBitSet::State> (-1), true);
    EXPECT_EQ (keys.getStateForKey (10).getBits(), 0u);

    keys.setKeyState (126, KeyStateBitSet::BoundKey, true);
    EXPECT_TRUE (keys.getStateForKey (126).test (KeyStateBitSet::BoundKey));
}

TEST (KeyboardStateManager, SetAllKeyStateTouchesOnlyThatState)
{
    const KeyboardStateManager keys;
    keys.setKeyState (5, KeyStateBitSet::LivePlaying, true);
    keys.setAllKeyState (KeyStateBitSet::EnginePlaying, true);
    keys.setAllKeyState (KeyStateBitSet::EnginePlaying, false);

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

    std::thread audio (toggle, KeyStateBitSet::EnginePlaying);
    toggle (KeyStateBitSet::LockMoved);
    audio.join();

    EXPECT_TRUE (keys.getStateForKey (64).test (KeyStateBitSet::EnginePlaying));
    EXPECT_TRUE (keys.getStateForKey (64).test (KeyStateBitSet::LockMoved));
}
