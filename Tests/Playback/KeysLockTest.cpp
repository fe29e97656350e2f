/*
 * Checks how played keys are turned into notes of a scale or chord, dropped, or let through, and
 * how the on-screen keyboard is marked to match. A test sets a scale, chord or type, refreshes so
 * that the rebuilt tables take effect, and then goes one of two ways: it asks for the note of a
 * single key, or sends messages through a buffer and reads back the notes that remain. The second
 * way also covers the memory of held keys, by which a release ends the note its press started even
 * if the mapping has changed since. A result of 255 means that the key is dropped.
 */
#include "Playback/KeysLock.h"

#include "Support/EngineTestSupport.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"

#include <gtest/gtest.h>

using Tonvia::KeyStateBitSet;
using Tonvia::Parameters::KeysLockType;
using namespace Tonvia::Test;

namespace
{
class KeysLockTest : public ::testing::Test
{
protected:
    Tonvia::Playback::KeysLock& lock() { return *host.keysLock; }

    /** The timer's rebuild, then one empty block, which takes the new tables over. */
    void refresh()
    {
        lock().timerCallback();
        juce::MidiBuffer empty;
        lock().process (empty);
    }

    // An empty name leaves the host's selection alone, which serves both the tests without a scale
    // and those that chose one beforehand.
    void use (const juce::String& scale, KeysLockType type)
    {
        if (scale.isNotEmpty())
            host.selectScale (scale);
        lock().setType (type);
        refresh();
    }

    // The chord and the type are both set before the refresh, so that a single rebuild sees them
    // together.
    void playChord (const std::vector<unsigned char>& keys)
    {
        lock().updateLastChordPlayed (std::make_shared<Tonvia::Sequencer::Chord> (keys));
        lock().setType (KeysLockType::ChordNotes);
        refresh();
    }

    // Asks for one key's note without a buffer. The type is passed separately, so currentType has
    // to be set to match the one given to use or playChord.
    int target (int key)
    {
        return lock().processMessage (juce::MidiMessage::noteOn (1, key, 0.5f), static_cast<KeysLockType> (currentType));
    }

    // Messages are placed on samples 0, 1, 2 and so on, so the result shows which of them an event
    // came from. An event reads sample, whether it is a note-on, note and channel.
    std::vector<Event> play (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        int sample = 0;
        for (const auto& message : messages)
            midi.addEvent (message, sample++);
        lock().process (midi);
        return notesOf (midi);
    }

    // The cast selects JUCE's overload that takes the velocity as a MIDI byte, not as a fraction.
    static juce::MidiMessage on (int key) { return juce::MidiMessage::noteOn (1, key, juce::uint8 (100)); }
    static juce::MidiMessage off (int key) { return juce::MidiMessage::noteOff (1, key, juce::uint8 (0)); }

    FakeLiveHost host;
    int currentType = 0;
};

struct MappingCase
{
    const char* scale;
    KeysLockType type;
    std::vector<std::pair<int, int>> keyToNote;
};

TEST_F (KeysLockTest, KeysMapByTypeAndScale)
{
    // In C major, C sharp (61) is dropped by the first type and moved to 60 by the second. With
    // white keys in A minor, the seven keys from C play the scale from A: 60 gives 69 and 71 gives
    // 79. Key 67 gives 76, so 127, five octaves higher, would reach 136, beyond the MIDI range;
    // 127 is expected there.
    const std::vector<MappingCase> cases {
        { "C Major scale", KeysLockType::ScaleNotesOnly, { { 61, 255 }, { 64, 64 }, { 60, 60 } } },
        { "C Major scale", KeysLockType::ScaleNotesMapped, { { 61, 60 }, { 63, 64 }, { 66, 65 }, { 68, 67 }, { 70, 71 }, { 64, 64 }, { 1, 0 } } },
        { "C Harmonic Minor scale", KeysLockType::ScaleNotesMapped, { { 61, 62 }, { 64, 63 }, { 66, 67 }, { 69, 68 }, { 70, 71 } } },
        { "A Minor scale",
          KeysLockType::ScaleWhiteKeys,
          { { 60, 69 }, { 62, 71 }, { 64, 72 }, { 65, 74 }, { 67, 76 }, { 69, 77 }, { 71, 79 }, { 61, 255 }, { 127, 127 } } },
    };

    for (const auto& test : cases)
    {
        use (test.scale, test.type);
        currentType = static_cast<int> (test.type);

        for (const auto& [key, note] : test.keyToNote)
            EXPECT_EQ (target (key), note) << test.scale << " type " << currentType << " key " << key;
    }
}

TEST_F (KeysLockTest, WithoutAScaleOrChordEveryKeyPasses)
{
    // No scale is selected and no chord has been played, so the chord types have nothing to map to
    // either. Keys 0 and 127 cover the ends of the range.
    for (const auto type : { KeysLockType::ScaleNotesMapped, KeysLockType::ScaleNotesOnly, KeysLockType::ScaleWhiteKeys,
                             KeysLockType::ChordNotes, KeysLockType::ChordExtensions, KeysLockType::ChordScales })
    {
        use ({}, type);
        currentType = static_cast<int> (type);
        for (const auto key : { 0, 61, 72, 127 })
            EXPECT_EQ (target (key), key) << currentType;
    }
}

TEST_F (KeysLockTest, ChordNotesClimbAnOctaveAfterEachTurnAndDropBlackKeys)
{
    playChord ({ 60, 64, 67 });
    currentType = static_cast<int> (KeysLockType::ChordNotes);

    // The seven white keys run through the three notes again and again, an octave higher at each
    // turn: 72, 74, 76 give 60, 64, 67, then 77, 79, 81 give 72, 76, 79, and 83 gives 84. An
    // octave lower, key 60 gives 48; key 0 would give -12 and is dropped.
    const std::vector<std::pair<int, int>> expected { { 72, 60 }, { 74, 64 }, { 76, 67 }, { 77, 72 }, { 79, 76 }, { 81, 79 },
                                                      { 83, 84 }, { 60, 48 }, { 73, 255 }, { 0, 255 } };
    for (const auto& [key, note] : expected)
        EXPECT_EQ (target (key), note) << key;

    // The marks and labels follow the triad.
    EXPECT_TRUE (host.engines.keyboard.getStateForKey (72, KeyStateBitSet::KeysLockChordTrigger));
    EXPECT_FALSE (host.engines.keyboard.getStateForKey (23, KeyStateBitSet::KeysLockChordTrigger));
    EXPECT_FALSE (host.engines.keyboard.getStateForKey (73, KeyStateBitSet::KeysLockChordTrigger));
    // Labels count the notes of the chord, not the keys, so they start again at 1 on 77 and on 83.
    for (const auto& [key, label] : std::vector<std::pair<int, const char*>> { { 72, "1" }, { 74, "2" }, { 76, "3" }, { 77, "1" }, { 83, "1" } })
        EXPECT_EQ (host.engines.keyboard.getKeyName (key), label) << key;
    EXPECT_TRUE (host.engines.keyboard.getKeyName (73).isEmpty());
}

TEST_F (KeysLockTest, MappedResultsOutsideTheMidiRangeAreDropped)
{
    // A scale that moves G up: key 127 would play 128.
    const auto& scales = Tonvia::MusicTheory::ScalesData::get().getScales();
    // Index 7 is G counted from C, the pitch class of key 127, since 127 = 10 * 12 + 7.
    const auto moving = std::find_if (scales.begin(), scales.end(), [] (const auto& scale) { return scale->getLockedToScaleNotesPitchOffsetMap()[7] > 0; });
    ASSERT_NE (moving, scales.end());

    host.state.browse.setSelectedScale ((*moving)->getScaleId());
    // The empty name keeps the scale that was just selected by its identifier.
    use ({}, KeysLockType::ScaleNotesMapped);
    currentType = static_cast<int> (KeysLockType::ScaleNotesMapped);
    EXPECT_EQ (target (127), 255);
}

TEST_F (KeysLockTest, AMovedKeySoundsItsNoteAndItsReleaseEndsOnlyThatNote)
{
    use ("C Major scale", KeysLockType::ScaleNotesMapped);

    EXPECT_EQ (play ({ on (61) }), (std::vector<Event> { { 0, true, 60, 1 } }));
    // The marks sit on different keys: the sounding note 60 is shown as playing, the pressed key
    // 61 as mapped.
    EXPECT_TRUE (host.engines.keyboard.getStateForKey (60, KeyStateBitSet::KeysLockPlaying));
    EXPECT_TRUE (host.engines.keyboard.getStateForKey (61, KeyStateBitSet::KeysLockMapped));
    EXPECT_FALSE (host.engines.keyboard.getStateForKey (60, KeyStateBitSet::KeysLockMapped));

    EXPECT_EQ (play ({ off (61) }), (std::vector<Event> { { 0, false, 60, 1 } }));
    EXPECT_FALSE (host.engines.keyboard.getStateForKey (60, KeyStateBitSet::KeysLockPlaying));

    // A key sent as note 0 is remembered like any other.
    EXPECT_EQ (play ({ on (1), off (1) }), (std::vector<Event> { { 0, true, 0, 1 }, { 1, false, 0, 1 } }));
}

TEST_F (KeysLockTest, ADroppedKeySoundsNothingAndItsReleaseSendsNothing)
{
    use ("C Major scale", KeysLockType::ScaleNotesOnly);

    // The release has to vanish with the press, or a note-off would go out for a note that never
    // started.
    EXPECT_TRUE (play ({ on (61), off (61) }).empty());
    EXPECT_EQ (play ({ on (64), off (64) }), (std::vector<Event> { { 0, true, 64, 1 }, { 1, false, 64, 1 } }));
    EXPECT_TRUE (host.engines.keyboard.getStateForKey (61, KeyStateBitSet::KeysLockMuted));
    EXPECT_FALSE (host.engines.keyboard.getStateForKey (64, KeyStateBitSet::KeysLockMuted));
}

TEST_F (KeysLockTest, AKeyHeldOverAScaleChangeEndsTheNoteItStarted)
{
    use ("C Major scale", KeysLockType::ScaleNotesMapped);
    play ({ on (61) });

    use ("D Major scale", KeysLockType::ScaleNotesMapped);
    // C sharp belongs to D major and would now map to itself. The release still ends 60, the note
    // its press started.
    EXPECT_EQ (play ({ off (61) }), (std::vector<Event> { { 0, false, 60, 1 } }));

    // Pressed again while held: the old note ends before the new one starts.
    use ("C Major scale", KeysLockType::ScaleNotesMapped);
    play ({ on (61) });
    use ("D Major scale", KeysLockType::ScaleNotesMapped);
    // Both events fall on the sample of the new press, with the note-off first.
    EXPECT_EQ (play ({ on (61) }), (std::vector<Event> { { 0, false, 60, 1 }, { 0, true, 61, 1 } }));
}

TEST_F (KeysLockTest, ANoteHeldByTwoKeysEndsWithTheLast)
{
    use ("C Major scale", KeysLockType::ScaleNotesMapped);
    // Keys 60 and 61 both lead to note 60, so two note-ons go out, but only the release of the
    // last key may send a note-off.
    EXPECT_EQ (play ({ on (60), on (61) }), (std::vector<Event> { { 0, true, 60, 1 }, { 1, true, 60, 1 } }));
    EXPECT_TRUE (play ({ off (60) }).empty());
    EXPECT_TRUE (host.engines.keyboard.getStateForKey (60, KeyStateBitSet::KeysLockPlaying));
    EXPECT_EQ (play ({ off (61) }), (std::vector<Event> { { 0, false, 60, 1 } }));
}

TEST_F (KeysLockTest, ReleasingOneChordKeyLeavesTheOtherSounding)
{
    // C5 plays the chord's root, F5 the root an octave up: releasing C5 must not cut F5.
    playChord ({ 60, 64, 67 });
    EXPECT_EQ (play ({ on (72), on (77) }), (std::vector<Event> { { 0, true, 60, 1 }, { 1, true, 72, 1 } }));
    // Key 72 and note 72 are different things here: releasing key 72 ends note 60, while note 72
    // belongs to key 77.
    EXPECT_EQ (play ({ off (72) }), (std::vector<Event> { { 0, false, 60, 1 } }));
    EXPECT_EQ (play ({ off (77) }), (std::vector<Event> { { 0, false, 72, 1 } }));
}

TEST_F (KeysLockTest, OtherMessagesPassAndAllNotesOffForgetsTheHeldNotes)
{
    use ("C Minor scale", KeysLockType::ScaleNotesOnly);

    // E is outside C minor, but the sustain pedal (controller 64) is not a key.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 1);
    midi.addEvent (on (64), 2);
    lock().process (midi);
    // Of the three messages only the note is removed; the controller and the pitch wheel stay.
    ASSERT_EQ (midi.getNumEvents(), 2);
    EXPECT_TRUE ((*midi.begin()).getMessage().isControllerOfType (64));

    use ({}, KeysLockType::ScaleNotesMapped);
    use ("C Major scale", KeysLockType::ScaleNotesMapped);
    play ({ on (61) });
    juce::MidiBuffer panic;
    panic.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    lock().process (panic);
    EXPECT_EQ (panic.getNumEvents(), 1);

    // The held note was forgotten: the release passes as it came.
    EXPECT_EQ (play ({ off (61) }), (std::vector<Event> { { 0, false, 61, 1 } }));
}

TEST_F (KeysLockTest, WhiteKeysCarryDegreeLabelsAndBlackKeysAreMuted)
{
    use ("A Minor scale", KeysLockType::ScaleWhiteKeys);
    auto& keyboard = host.engines.keyboard;

    for (int key = 60; key < 72; ++key)
    {
        // The position is positive for a white key and negative for a black one, so its sign
        // decides both the label and the mute mark.
        const auto white = Tonvia::MusicTheory::ScalesData::getWhiteNotePositionInOctave (key);
        EXPECT_EQ (keyboard.getKeyName (key), white > 0 ? juce::String (white) : juce::String()) << key;
        EXPECT_EQ (keyboard.getStateForKey (key, KeyStateBitSet::KeysLockMuted), white < 0) << key;
    }

    // The keyboard shows no scale while the white keys play it.
    EXPECT_TRUE (keyboard.getKeysForState (KeyStateBitSet::ScaleNote, true).empty());
    EXPECT_EQ (play ({ on (60), on (61) }), (std::vector<Event> { { 0, true, 69, 1 } }));
}

TEST_F (KeysLockTest, BoundKeysAndBypassPassUnchanged)
{
    use ("C Major scale", KeysLockType::ScaleNotesOnly);
    lock().onBoundKeysChanged ({ 61 });
    refresh();
    // Both keys lie outside C major; only the bound one, 61, gets through.
    EXPECT_EQ (play ({ on (61), on (63) }), (std::vector<Event> { { 0, true, 61, 1 } }));

    // The binding is removed first, so that what passes next is owed to the bypass alone.
    lock().onBoundKeysChanged ({});
    lock().setBypass (true);
    refresh();
    EXPECT_EQ (play ({ on (63) }), (std::vector<Event> { { 0, true, 63, 1 } }));
    EXPECT_FALSE (host.engines.keyboard.getStateForKey (63, KeyStateBitSet::KeysLockMuted));

    lock().setBypass (false);
    // The two bypasses are separate switches: with the first one off again, this one is enough to
    // let F sharp through.
    lock().setBypassFromGui (true);
    refresh();
    EXPECT_EQ (play ({ on (66) }), (std::vector<Event> { { 0, true, 66, 1 } }));
}

TEST_F (KeysLockTest, EditModeMarksTheBoundKeys)
{
    lock().onBoundKeysChanged ({ 48, 50, 200 });
    lock().toggleBoundKeysForEditMode (true);
    // 200 is no MIDI key, so it must be left out without disturbing the marks of the other two.
    EXPECT_EQ (host.engines.keyboard.getKeysForState (KeyStateBitSet::BoundKeyInEdit, true), (std::vector<int> { 48, 50 }));
    lock().toggleBoundKeysForEditMode (false);
    EXPECT_TRUE (host.engines.keyboard.getKeysForState (KeyStateBitSet::BoundKeyInEdit, true).empty());
}

TEST_F (KeysLockTest, ChordScalesAndExtensionsFollowTheLastChord)
{
    host.selectScale ("C Major scale");
    lock().updateLastChordPlayed (std::make_shared<Tonvia::Sequencer::Chord> (std::vector<unsigned char> { 62, 65, 69 }));

    // D minor in C major: the seven-note stack on D, D F A C E G B.
    lock().setType (KeysLockType::ChordExtensions);
    refresh();
    currentType = static_cast<int> (KeysLockType::ChordExtensions);
    // The white keys from C take the stack in order: 72 gives D (2), 74 gives F (5) and 83, the
    // seventh, gives B (11). Taking the remainder by 12 leaves the octave open.
    EXPECT_EQ (target (72) % 12, 2);
    EXPECT_EQ (target (74) % 12, 5);
    EXPECT_EQ (target (83) % 12, 11);
    EXPECT_EQ (host.engines.keyboard.getKeyName (72), "D");

    // The last chord is still remembered, so changing the type and refreshing is enough.
    lock().setType (KeysLockType::ChordScales);
    refresh();
    currentType = static_cast<int> (KeysLockType::ChordScales);
    EXPECT_NE (target (61), 61);
    EXPECT_TRUE (host.engines.keyboard.getStateForKey (60, KeyStateBitSet::KeysLockChordTrigger));
    EXPECT_EQ (host.engines.keyboard.getKeyName (60), "1");
}
} // namespace
