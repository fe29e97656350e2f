/*
 * Pins down how a keyboard of 127 keys, numbered 0 to 126, keeps one word of flags per key and
 * what is derived from those words. Setters and change callbacks write single flags, and the tests
 * read them back as raw bits, key lists, the view from getKeyState or a repaint answer. Labels and
 * velocities are stored beside the flags. Each test builds its own manager, so the tests share no
 * state and may run in any order.
 */
#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using Tonvia::KeyboardStateManager;
using Tonvia::KeyStateBitSet;

TEST (KeyboardStateManager, SetsAndClearsOneStateOfOneKey)
{
    const KeyboardStateManager keys;
    keys.setKeyState (60, KeyStateBitSet::ArrangementPlaying, true);
    // This flag is set and then cleared so that the clearing has something to undo. It must leave
    // the other flag of key 60 alone, and key 61 shows that the neighbour was not written.
    keys.setKeyState (60, KeyStateBitSet::KeysLockPlaying, true);
    keys.setKeyState (60, KeyStateBitSet::KeysLockPlaying, false);

    EXPECT_TRUE (keys.getStateForKey (60).test (KeyStateBitSet::ArrangementPlaying));
    EXPECT_FALSE (keys.getStateForKey (60).test (KeyStateBitSet::KeysLockPlaying));
    EXPECT_FALSE (keys.getStateForKey (61).test (KeyStateBitSet::ArrangementPlaying));
}

TEST (KeyboardStateManager, IgnoresKeysAndStatesOutOfRange)
{
    const KeyboardStateManager keys;

    // 127 is a valid MIDI note but no key here, because the last key is 126. The values cover one
    // below the range, the first one above it and one far above.
    for (const auto key : { -1, 127, 1000 })
    {
        keys.setKeyState (key, KeyStateBitSet::ArrangementPlaying, true);
        EXPECT_EQ (keys.getStateForKey (key).getBits(), 0u) << key;
    }

    // 15 and -1 name no flag. Both writes must be dropped before a bit is chosen, since shifting
    // by a negative count is undefined in C++. Key 10 reads 0 only if both calls did nothing.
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

// Two threads change different flags of the same key. If a write were a plain load, change and
// store, one thread could store an old copy of the other's bit and undo its last write.
TEST (KeyboardStateManagerThreads, ConcurrentWritersOfDifferentBitsLoseNothing)
{
    const KeyboardStateManager keys;
    constexpr int rounds = 20000;

    const auto toggle = [&keys] (KeyStateBitSet::State state)
    {
        for (int i = 0; i < rounds; ++i)
            keys.setKeyState (64, state, i % 2 == 0);

        // The loop ends with i = 19999, which is odd and clears the flag. This last write gives
        // each thread a known final value to check.
        keys.setKeyState (64, state, true);
    };

    std::thread audio (toggle, KeyStateBitSet::ArrangementPlaying);
    toggle (KeyStateBitSet::KeysLockMapped);
    // The join has to come before the checks, so that both final writes are done, and before the
    // thread object is destroyed, because destroying a joinable std::thread ends the program.
    audio.join();

    EXPECT_TRUE (keys.getStateForKey (64).test (KeyStateBitSet::ArrangementPlaying));
    EXPECT_TRUE (keys.getStateForKey (64).test (KeyStateBitSet::KeysLockMapped));
}

TEST (KeyStateBitSet, ResetFlipCompareAndAssignWorkOnTheWholeWord)
{
    KeyStateBitSet word;
    word.set (KeyStateBitSet::ScaleNote);
    word.flip (KeyStateBitSet::BoundKey);
    word.flip (KeyStateBitSet::ScaleNote);
    // ScaleNote was set and flipped off again, while BoundKey was flipped on from clear. Only bit
    // 6 remains, so the word is 64.
    EXPECT_EQ (word.getBits(), 1u << 6);

    KeyStateBitSet other;
    EXPECT_TRUE (word != other);
    other = word;
    EXPECT_FALSE (word != other);
    other = other;
    EXPECT_EQ (other.getBits(), 1u << 6);

    word.reset (KeyStateBitSet::BoundKey);
    word.flip (static_cast<KeyStateBitSet::State> (15));
    EXPECT_EQ (word.getBits(), 0u);
}

TEST (KeyboardStateManager, OutOfRangeKeysAndStatesChangeNothing)
{
    const KeyboardStateManager keys;
    keys.setKeyState (127, KeyStateBitSet::LivePlaying, true);
    keys.setKeyState (60, static_cast<KeyStateBitSet::State> (15), true);

    EXPECT_FALSE (keys.getStateForKey (127, KeyStateBitSet::LivePlaying));
    EXPECT_EQ (keys.getStateForKey (60).getBits(), 0u);
    // A state out of range gives an empty list when asked for the keys that have it set, just as a
    // key out of range reads as not set.
    EXPECT_TRUE (keys.getKeysForState (static_cast<KeyStateBitSet::State> (15), true).empty());
    EXPECT_FALSE (keys.isDown (127));
    EXPECT_FALSE (keys.isHighlighted (-1));
    EXPECT_FLOAT_EQ (keys.getMidiNoteVelocity (127), 0.0f);
    EXPECT_TRUE (keys.getKeyName (127).isEmpty());
}

TEST (KeyboardStateManager, KeyListsFollowTheFlags)
{
    const KeyboardStateManager keys;
    EXPECT_EQ (keys.getKeysForState (KeyStateBitSet::BoundKey, false).size(), 127u);

    keys.setKeyState (126, KeyStateBitSet::BoundKey, true);
    EXPECT_EQ (keys.getKeysForState (KeyStateBitSet::BoundKey, true), std::vector<int> { 126 });

    // Key 126 left the list of unbound keys, so 0 to 125 remain, which makes 126 entries.
    const auto without = keys.getKeysForState (KeyStateBitSet::BoundKey, false);
    ASSERT_EQ (without.size(), 126u);
    EXPECT_EQ (without.front(), 0);
    EXPECT_EQ (without.back(), 125);

    // Keys out of range are skipped one by one and do not reject the whole list. The order of the
    // input does not matter either, as the lists come back in ascending key order.
    keys.setKeyState ({ 3, 1, 2, -1, 127, 500 }, KeyStateBitSet::EditNote, true);
    EXPECT_EQ (keys.getKeysForState (KeyStateBitSet::EditNote, true), (std::vector<int> { 1, 2, 3 }));
    keys.setAllKeyState (KeyStateBitSet::EditNote, false);
    EXPECT_TRUE (keys.getKeysForState (KeyStateBitSet::EditNote, true).empty());
}

TEST (KeyboardStateManager, ABoundKeyShowsNoKeysLockMarks)
{
    const KeyboardStateManager keys;

    for (const auto state : { KeyStateBitSet::KeysLockMuted, KeyStateBitSet::KeysLockMapped, KeyStateBitSet::KeysLockChordTrigger })
    {
        keys.setKeyState (40, state, true);
        keys.setKeyState (41, state, true);
    }
    // The key becomes bound after the lock flags were stored, so the view has to hide those marks
    // when it is read. Key 41 has the same three marks without this flag and serves as the
    // control.
    keys.setKeyState (40, KeyStateBitSet::BoundKey, true);
    keys.setKeyState (40, KeyStateBitSet::HoveredChordNote, true);
    keys.setKeyState (40, KeyStateBitSet::ArrangementPlaying, true);

    const auto bound = keys.getKeyState (40);
    EXPECT_TRUE (bound.bound);
    EXPECT_TRUE (bound.highlighted);
    EXPECT_TRUE (bound.sounding);
    EXPECT_FALSE (bound.keysLockMuted || bound.keysLockMapped || bound.keysLockChordTrigger);

    const auto free = keys.getKeyState (41);
    EXPECT_TRUE (free.keysLockMuted && free.keysLockMapped && free.keysLockChordTrigger);
    EXPECT_FALSE (free.bound || free.sounding || free.highlighted);
}

TEST (KeyboardStateManager, ScaleMarksFollowTheShownScale)
{
    KeyboardStateManager keys;
    const auto cMajor = Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");
    // A null scale is valid input below and means no scale, so a failed lookup has to stop the
    // test here.
    ASSERT_NE (cMajor, nullptr);

    keys.selectedScaleChanged (cMajor);
    for (int key = 0; key < 127; ++key)
    {
        // The remainder by 12 is the pitch class counted from C: key 60 gives 0 and is marked, key
        // 61 gives 1 and is not.
        const auto inC = std::set<int> { 0, 2, 4, 5, 7, 9, 11 }.count (key % 12) == 1;
        EXPECT_EQ (keys.getStateForKey (key, KeyStateBitSet::ScaleNote), inC) << key;
    }

    keys.selectedScaleChanged (nullptr);
    EXPECT_TRUE (keys.getKeysForState (KeyStateBitSet::ScaleNote, true).empty());

    // Without a Browse model, ending an override shows no scale.
    keys.setScaleOverride (true, cMajor);
    EXPECT_EQ (keys.getShownScale(), cMajor);
    keys.setScaleOverride (false, cMajor);
    EXPECT_EQ (keys.getShownScale(), nullptr);
}

TEST (KeyboardStateManager, BoundKeysAndHoveredChordsLeaveNoStaleMarks)
{
    KeyboardStateManager keys;
    keys.onBoundKeysChanged ({ 48, 50, 200 });
    // The second list replaces the first. Key 48 must lose its mark, 50 keeps it, 126 gains it,
    // and 127 and 200 are ignored.
    keys.onBoundKeysChanged ({ 50, 126, 127 });
    EXPECT_EQ (keys.getKeysForState (KeyStateBitSet::BoundKey, true), (std::vector<int> { 50, 126 }));

    keys.setHoveredChord (std::make_shared<Tonvia::Sequencer::Chord> (std::vector<unsigned char> { 60, 64, 67 }));
    EXPECT_EQ (keys.getKeysForState (KeyStateBitSet::HoveredChordNote, true), (std::vector<int> { 60, 64, 67 }));
    EXPECT_TRUE (keys.isHighlighted (64));
    keys.setHoveredChord (nullptr);
    EXPECT_TRUE (keys.getKeysForState (KeyStateBitSet::HoveredChordNote, true).empty());
}

TEST (KeyboardStateManager, RepaintFollowsLabelsOnceAndWordsUntilSnapshot)
{
    KeyboardStateManager keys;
    // The fresh snapshot agrees with an untouched manager, so no key needs painting yet.
    KeyboardStateManager::Snapshot snapshot {};
    EXPECT_FALSE (keys.shouldRepaint (snapshot, 60));

    keys.setKeyName (60, "1");
    // Asking about a label change also uses it up: the first call answers true and the second
    // false. A caller must paint on the first true answer.
    EXPECT_TRUE (keys.shouldRepaint (snapshot, 60));
    EXPECT_FALSE (keys.shouldRepaint (snapshot, 60));
    EXPECT_EQ (keys.getKeyName (60), "1");

    keys.setKeyState (61, KeyStateBitSet::LivePlaying, true);
    // A flag change is found by comparing the key's word with the snapshot, so the answer stays
    // true until willRepaint has brought the snapshot up to date.
    EXPECT_TRUE (keys.shouldRepaint (snapshot, 61));
    EXPECT_TRUE (keys.shouldRepaint (snapshot, 61));
    keys.willRepaint (snapshot, 61);
    EXPECT_FALSE (keys.shouldRepaint (snapshot, 61));
    EXPECT_FALSE (keys.shouldRepaint (snapshot, 127));

    keys.resetKeyNames();
    EXPECT_TRUE (keys.getKeyName (60).isEmpty());
    // Resetting the labels asks for a repaint even of key 0, which had no label before.
    EXPECT_TRUE (keys.shouldRepaint (snapshot, 0));

    keys.setKeyVelocity (60, 90.0f);
    EXPECT_FLOAT_EQ (keys.getMidiNoteVelocity (60), 90.0f);
    keys.resetKeyVelocity();
    EXPECT_FLOAT_EQ (keys.getMidiNoteVelocity (60), 127.0f);
}
