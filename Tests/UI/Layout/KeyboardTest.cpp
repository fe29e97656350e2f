/*
 * Checks how the on-screen keyboard paints key states and how clicks on it edit the notes of a
 * chord. KeyboardRig shows a keyboard in a window on top of a ProcessorFixture. Key states go into
 * the processor's keyboard state, timerCallback takes them into the snapshot that painting reads,
 * and tests sample pixels or glyphs from the result, so a refresh has to come between a state
 * change and its picture. Clicks go the other way, through the mouse handlers to the selected
 * clip, the undo history and the MIDI state.
 */
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Track.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/PaintedText.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/Keyboard.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <gtest/gtest.h>

using Tonvia::KeyStateBitSet;
using Tonvia::Test::ProcessorFixture;
using Tonvia::UI::Layout::Keyboard;
namespace Palette = Tonvia::UI::Stylesheet::Colours;

namespace
{
// Mouse heights below are measured against this height; velocity editing in particular takes its
// value from how far down the key the click falls.
constexpr int keyboardWidth = 1290, keyboardHeight = 93;

void setParameter (ProcessorFixture& host, const juce::String& id, float value)
{
    host.processor->getParameterManager().setValueFloat (id, value, true);
}

// The Create page on its Circle of Fifths, editing notes (0) or velocities (1).
void enterEditMode (ProcessorFixture& host, float noteEditMode)
{
    // The page switch comes last, so the edit mode and the create mode already hold their values
    // when the keyboard enters editing.
    setParameter (host, "note_edit_mode", noteEditMode);
    setParameter (host, "create_mode", 0.0f);
    setParameter (host, "main_tabs", 1.0f);
}

// A keyboard at the panel's size in a window, so that its refresh runs as when shown.
struct KeyboardRig
{
    explicit KeyboardRig (ProcessorFixture& fixture) : host (fixture)
    {
        window.setBounds (0, 0, keyboardWidth, keyboardHeight);
        window.addAndMakeVisible (*keyboard);
        keyboard->setBounds (window.getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
    }

    Tonvia::KeyboardStateManager& states() { return host.processor->getKeyboardState(); }
    juce::MidiKeyboardState& midi() { return host.processor->getMidiKeyboardState(); }

    juce::Image refreshAndRender (const juce::String& name = {})
    {
        // Painting uses what the last tick copied, so without this call the picture would show the
        // states from before the change.
        keyboard->timerCallback();
        return Tonvia::Test::renderComponent (*keyboard, name);
    }

    // A point on the key below the black keys (white keys) or on its upper half (black keys).
    juce::Point<float> pointOn (int note, float y = -1.0f)
    {
        const auto area = keyboard->getRectangleForKey (note);
        const auto black = juce::MidiMessage::isMidiNoteBlack (note);
        // A y of 0 or more replaces the default height, and the -1 default means none was given.
        // So 0.0f is a real position, the very top of the key.
        return { black ? area.getCentreX() : area.getX() + 5.0f, y >= 0.0f ? y : (black ? 20.0f : 68.0f) };
    }

    juce::Colour pixelOf (const juce::Image& image, int note, float y = -1.0f)
    {
        return image.getPixelAt (juce::roundToInt (pointOn (note, y).x), juce::roundToInt (pointOn (note, y).y));
    }

    void click (int note, float y = -1.0f)
    {
        const auto at = pointOn (note, y);
        // Presses and releases at one point, so the key is let go again before the test reads the
        // notes or the MIDI state.
        keyboard->mouseDown (Tonvia::Test::mouseEventAt (*keyboard, at, {}, at));
        keyboard->mouseUp (Tonvia::Test::mouseEventAt (*keyboard, at, {}, at));
    }

    std::shared_ptr<Tonvia::Sequencer::Clip> onlyMainClip()
    {
        const auto arrangement = host.processor->getArrangement();
        const auto clips = arrangement->getMasterTrack()->getClips();
        // Gives null both for an empty track and for more than one clip, so callers check it or
        // make sure of a single clip first.
        return clips.size() == 1 ? arrangement->getClip (clips.front()) : nullptr;
    }

    // The order of these members matters. The keyboard's initializer uses host and selection, so
    // both must come before it; on destruction it goes first, while the window and selection it is
    // tied to still exist.
    ProcessorFixture& host;
    Keyboard::ClipSelection selection;
    juce::Component window;
    std::unique_ptr<Keyboard> keyboard = std::make_unique<Keyboard> (*host.processor, host.processor->getMidiKeyboardState(),
                                                                      juce::KeyboardComponentBase::horizontalKeyboard, &selection);
};

bool near (juce::Colour actual, juce::Colour expected, int tolerance = 12)
{
    // Adds up the differences of the three channels. Being 3 off in each gives 9 and passes; 4 off
    // in each gives 12 and fails, as the limit itself is excluded.
    return std::abs (actual.getRed() - expected.getRed()) + std::abs (actual.getGreen() - expected.getGreen())
               + std::abs (actual.getBlue() - expected.getBlue())
           < tolerance;
}

std::vector<int> pitchesOf (const Tonvia::Sequencer::NoteSequence& sequence)
{
    // Keeps the order of the sequence and does not sort, so the expected lists below also pin
    // where a note is inserted.
    std::vector<int> pitches;
    for (const auto& note : sequence.getModelNotes())
        pitches.push_back (note->noteKey);
    return pitches;
}

// The glyphs the keyboard paints on the label of a white key.
std::vector<int> labelGlyphsOn (Keyboard& keyboard, int note)
{
    const auto key = keyboard.getRectangleForKey (note);
    std::vector<int> glyphs;
    // The baseline limit keeps the glyphs low on the keys, where the labels are. The right edge is
    // excluded, so a glyph on the border of two keys counts for one of them.
    for (const auto& glyph : Tonvia::Test::paintedGlyphsOf (keyboard))
        if (glyph.baseline > 71.0f && glyph.x >= key.getX() && glyph.x < key.getRight())
            glyphs.push_back (glyph.glyph);
    return glyphs;
}

std::vector<int> glyphsOf (const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // Uses the typeface and height expected of the labels; a change to the keyboard's label font
    // has to be made here as well or the comparisons stop matching. The offsets are required by
    // the call and then dropped.
    Tonvia::UI::Stylesheet::getInterSemiBold().withHeight (10.0f).getGlyphPositions (text, glyphs, offsets);
    return { glyphs.begin(), glyphs.end() };
}

void selectCMajor (ProcessorFixture& host)
{
    host.processor->getBrowse().setSelectedScale (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId());
}
} // namespace

TEST (KeyboardTest, SpansTheEightyEightKeysAndOpensOnNoteThirtySix)
{
    ProcessorFixture host;
    KeyboardRig rig (host);
    // From 21 to 108 inclusive makes 88 keys.
    EXPECT_EQ (rig.keyboard->getRangeStart(), 21);
    EXPECT_EQ (rig.keyboard->getRangeEnd(), 108);
    EXPECT_EQ (rig.keyboard->getLowestVisibleKey(), 36);
    EXPECT_NEAR (rig.keyboard->getRectangleForKey (36).getX(), 0.0f, 0.01f);
    EXPECT_TRUE (rig.keyboard->isOpaque());
    // Octaves are numbered so that 60 is C3, which is 60 / 12 - 2, and 36 is C1. Other white keys
    // show the bare letter, as 62 does.
    EXPECT_EQ (rig.keyboard->getWhiteNoteText (60), "C3");
    EXPECT_EQ (rig.keyboard->getWhiteNoteText (62), "D");
    EXPECT_EQ (rig.keyboard->getWhiteNoteText (36), "C1");
}

TEST (KeyboardTest, PaintsTheScaleStripAndPlayedKeysFromTheRefreshedSnapshot)
{
    ProcessorFixture host;
    selectCMajor (host);
    KeyboardRig rig (host);

    // C and E belong to C major, while the black keys 61 and 66 lie outside it, so both ways of
    // showing a played key appear in one picture.
    for (const auto note : { 60, 64, 61, 66 })
        rig.states().setKeyState (note, KeyStateBitSet::LivePlaying, true);

    const auto before = Tonvia::Test::renderComponent (*rig.keyboard);
    EXPECT_TRUE (near (rig.pixelOf (before, 60), Palette::KeyboardWhiteKeyDefault)) << "painting reads the snapshot, not the store";

    const auto image = rig.refreshAndRender ("keyboard_scale_played");
    // Key 62 is not played. Sampled at y 90, near the bottom edge, it shows the strip; at the
    // default height of 68 it must still be plain white.
    EXPECT_TRUE (near (rig.pixelOf (image, 62, 90.0f), Palette::KeyboardKeyInScale)) << "a scale key carries the strip";
    EXPECT_TRUE (near (rig.pixelOf (image, 62), Palette::KeyboardWhiteKeyDefault));
    EXPECT_TRUE (near (rig.pixelOf (image, 60), Palette::KeyboardKeyInScale)) << "played in the scale";
    EXPECT_TRUE (near (rig.pixelOf (image, 64), Palette::KeyboardKeyInScale));

    // Black keys are shaded from top to bottom, so the expected colour depends on the height. The
    // sample is taken at y 20, hence 20 divided by the key's height as the share of the bottom
    // colour.
    const auto blackAt20 = Palette::KeyboardBlackKeyTop.interpolatedWith (Palette::KeyboardBlackKeyBottom,
                                                                             20.0f / rig.keyboard->getRectangleForKey (61).getHeight());
    EXPECT_TRUE (near (rig.pixelOf (image, 61), blackAt20.overlaidWith (Palette::KeyboardKeyBlackDown))) << "played outside the scale";
    EXPECT_TRUE (near (rig.pixelOf (image, 66), blackAt20.overlaidWith (Palette::KeyboardKeyBlackDown)));

    // The four keys are still held and just the scale changes. D major has C# and no C, so key 60
    // turns from a scale note into one outside it.
    host.processor->getBrowse().setSelectedScale (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("D Major scale")->getScaleId());
    const auto shifted = rig.refreshAndRender();
    EXPECT_TRUE (near (rig.pixelOf (shifted, 60), Palette::KeyboardWhiteKeyDefault.overlaidWith (Palette::KeyboardKeyWhiteDown)))
        << "played outside the scale";
}

TEST (KeyboardTest, ABoundKeyHiddenInEditModeLooksUnmarked)
{
    ProcessorFixture host;
    KeyboardRig rig (host);
    // Both marks are set from the start, so the two pictures differ by the edit mode alone: the
    // binding shows as a 20 percent tint outside it and vanishes inside.
    rig.states().setKeyState (62, KeyStateBitSet::BoundKey, true);
    rig.states().setKeyState (62, KeyStateBitSet::BoundKeyInEdit, true);
    EXPECT_TRUE (near (rig.pixelOf (rig.refreshAndRender(), 62), Palette::KeyboardWhiteKeyDefault.overlaidWith (Palette::KeyboardKeyBind.withAlpha (0.2f))));

    enterEditMode (host, 0.0f);
    rig.keyboard->repaint();
    EXPECT_TRUE (near (rig.pixelOf (rig.refreshAndRender ("keyboard_bound_key_in_edit_mode"), 62), Palette::KeyboardWhiteKeyDefault));
}

TEST (KeyboardTest, TheRefreshReachesTheHighestKey)
{
    ProcessorFixture host;
    KeyboardRig rig (host);
    rig.refreshAndRender();
    // The first refresh has already run, so the next one has this single change to pick up. 108 is
    // the last key of the range, which a loop ending one key early would miss.
    rig.states().setKeyState (108, KeyStateBitSet::LivePlaying, true);
    rig.keyboard->timerCallback();
    // Scrolls after the tick, so the key's state was taken in before this move; the scroll then
    // brings it into the picture.
    rig.keyboard->setLowestVisibleKey (72);
    const auto image = Tonvia::Test::renderComponent (*rig.keyboard, "keyboard_top_key_played");
    EXPECT_TRUE (near (rig.pixelOf (image, 108), Palette::KeyboardWhiteKeyDefault.overlaidWith (Palette::KeyboardKeyWhiteDown)));
}

TEST (KeyboardTest, InNotesModeAClickAddsOrRemovesAChordNoteAsOneNamedStep)
{
    ProcessorFixture host;
    KeyboardRig rig (host);
    auto& undo = host.processor->getUndoManager();
    enterEditMode (host, 0.0f);
    ASSERT_TRUE (rig.keyboard->isInEditMode());
    // Empties the history, so the description checked after the click can come from that click
    // alone.
    undo.clearUndoHistory();

    rig.click (60);
    const auto clip = rig.onlyMainClip();
    ASSERT_NE (clip, nullptr) << "the first click on an empty main track makes a chord";
    EXPECT_EQ (pitchesOf (*clip->getNoteSequence()), std::vector<int> { 60 });
    // The new clip is selected as well as created, which is what lets the next clicks go on
    // editing it.
    EXPECT_TRUE (rig.selection.contains (clip));
    EXPECT_EQ (undo.getUndoDescription(), "Keyboard::mouseDownOnKey") << "the first chord is undoable";
    EXPECT_FALSE (rig.midi().isNoteOn (1, 60)) << "the click also played and released the key";

    struct Case
    {
        int key;
        bool marked;
        std::vector<int> pitches;
    };
    // The cases build on one another. Key 64 is clicked twice: unmarked it is added, and marked it
    // is taken out, leaving 60 and 67. The mark, not the clip's content, is what the test changes
    // to ask for a removal.
    for (const auto& [key, marked, pitches] : { Case { 64, false, { 60, 64 } }, Case { 67, false, { 60, 64, 67 } }, Case { 64, true, { 60, 67 } } })
    {
        // The Circle of Fifths marks the chord's notes; the keyboard only reads them.
        rig.states().setKeyState (key, KeyStateBitSet::EditNote, marked);
        const auto steps = undo.getUndoDescriptions().size();
        rig.click (key);
        EXPECT_EQ (pitchesOf (*clip->getNoteSequence()), pitches) << key;
        EXPECT_EQ (undo.getUndoDescriptions().size(), steps + 1) << key;
        EXPECT_EQ (undo.getUndoDescription(), "Keyboard::mouseDownOnKey");
    }

    // Notes added by a click get full velocity.
    for (const auto& note : clip->getNoteSequence()->getModelNotes())
        EXPECT_EQ (note->noteVelocity, 127);

    // A single undo brings 64 back between 60 and 67, so the removal was one step and the note's
    // place is restored too.
    undo.undo();
    EXPECT_EQ (pitchesOf (*clip->getNoteSequence()), (std::vector<int> { 60, 64, 67 }));
}

TEST (KeyboardTest, InVelocityModeAClickMidKeySetsHalfVelocity)
{
    ProcessorFixture host;
    host.addChord ({ 60, 64 }, 0.0, 3840.0);
    KeyboardRig rig (host);
    const auto clip = rig.onlyMainClip();
    // The click edits the selected clip, so the chord has to be in the selection first.
    rig.selection.addItem (clip, true);
    enterEditMode (host, 0.0f);
    // The marks are set while notes are being edited. The parameter change that follows must turn
    // them into velocity marks without their being set again.
    rig.states().setKeyState (std::vector<int> { 60, 64 }, KeyStateBitSet::EditNote, true);
    setParameter (host, "note_edit_mode", 1.0f);
    EXPECT_TRUE (rig.states().getStateForKey (60, KeyStateBitSet::EditVelocity)) << "the marks follow the edit mode";
    EXPECT_FALSE (rig.states().getStateForKey (60, KeyStateBitSet::EditNote));

    // Half of 93 is 46.5, the middle of the key, and half of 127 is 63.5, expected as 63. Key 64
    // is marked too but not clicked, so it has to stay at 127.
    rig.click (60, keyboardHeight / 2.0f);
    EXPECT_EQ (rig.states().getMidiNoteVelocity (60), 63.0f);
    for (const auto& note : clip->getNoteSequence()->getModelNotes())
        EXPECT_EQ (note->noteVelocity, note->noteKey == 60 ? 63 : 127) << int (note->noteKey);

    rig.click (60, 0.0f);
    // The softest value is 1 and not 0, since MIDI reads a note-on with velocity 0 as a note-off.
    EXPECT_EQ (rig.states().getMidiNoteVelocity (60), 1.0f) << "the top of a key is the softest";
    rig.click (60, keyboardHeight / 2.0f);
    rig.refreshAndRender ("keyboard_velocity_edit");

    setParameter (host, "note_edit_mode", 0.0f);
    EXPECT_TRUE (rig.states().getStateForKey (60, KeyStateBitSet::EditNote));
    EXPECT_FALSE (rig.states().getStateForKey (60, KeyStateBitSet::EditVelocity));
}

TEST (KeyboardTest, LeavingEditModeOrDeletingAMainClipClearsTheMarks)
{
    ProcessorFixture host;
    const auto uid = host.addChord ({ 60 }, 0.0, 3840.0)->getUid();
    KeyboardRig rig (host);
    enterEditMode (host, 0.0f);

    rig.states().setKeyState (std::vector<int> { 60, 64 }, KeyStateBitSet::EditNote, true);
    // A value other than 127, so that the return to 127 after leaving the page can be seen.
    rig.states().setKeyVelocity (60, 40.0f);
    setParameter (host, "main_tabs", 0.0f);
    EXPECT_FALSE (rig.keyboard->isInEditMode());
    EXPECT_TRUE (rig.states().getKeysForState (KeyStateBitSet::EditNote, true).empty());
    EXPECT_EQ (rig.states().getMidiNoteVelocity (60), 127.0f);

    enterEditMode (host, 1.0f);
    rig.states().setKeyState (std::vector<int> { 60, 64 }, KeyStateBitSet::EditVelocity, true);
    // The page is still in edit mode here, so it is the deletion that clears the marks, not a
    // change of page.
    host.processor->getArrangement()->deleteClip (uid, ProcessorFixture::userEdit);
    EXPECT_TRUE (rig.states().getKeysForState (KeyStateBitSet::EditVelocity, true).empty());
}

TEST (KeyboardTest, AKeyboardBuiltOnTheCircleOfFifthsKeepsItsMarksAndEditsAtOnce)
{
    ProcessorFixture host;
    const auto clip = host.addChord ({ 60, 64 }, 0.0, 3840.0);
    enterEditMode (host, 0.0f);
    auto& states = host.processor->getKeyboardState();
    // Marks and velocity are in place before the keyboard exists. Building it while edit mode is
    // on must not clear them as leaving that mode does.
    states.setKeyState (std::vector<int> { 60, 64 }, KeyStateBitSet::EditNote, true);
    states.setKeyVelocity (60, 90.0f);

    KeyboardRig rig (host);
    EXPECT_TRUE (rig.keyboard->isInEditMode());
    EXPECT_EQ (states.getKeysForState (KeyStateBitSet::EditNote, true), (std::vector<int> { 60, 64 }));
    EXPECT_EQ (states.getMidiNoteVelocity (60), 90.0f);

    rig.selection.addItem (clip, true);
    // Key 67 carries no mark, so the click adds it, with no parameter change needed after
    // construction to start the editing.
    rig.click (67);
    EXPECT_EQ (pitchesOf (*clip->getNoteSequence()), (std::vector<int> { 60, 64, 67 }));
}

TEST (KeyboardTest, OutsideEditModeOrWithSeveralClipsAClickOnlyPlays)
{
    ProcessorFixture host;
    host.addChord ({ 60 }, 0.0, 3840.0);
    const auto second = host.addChord ({ 62 }, 3840.0, 3840.0);
    KeyboardRig rig (host);
    const auto arrangement = host.processor->getArrangement();
    // Selects both chords, so the second click below finds edit mode on but no single clip to
    // edit.
    for (const auto uid : arrangement->getMasterTrack()->getClips())
        rig.selection.addItem (arrangement->getClip (uid), true);
    host.processor->getUndoManager().clearUndoHistory();

    // The first click falls outside edit mode and the second inside it; neither may reach a clip.
    rig.click (64);
    enterEditMode (host, 0.0f);
    rig.click (65);
    EXPECT_EQ (pitchesOf (*second->getNoteSequence()), std::vector<int> { 62 });
    // The pitches above cover the second clip. An edit click would leave an undo step, so the
    // empty history speaks for the first one too.
    EXPECT_TRUE (host.processor->getUndoManager().getUndoDescriptions().isEmpty());
}

TEST (KeyboardTest, AKeyHeldWhenTheKeyboardGoesIsReleased)
{
    for (const auto hide : { false, true })
    {
        ProcessorFixture host;
        KeyboardRig rig (host);
        const auto at = rig.pointOn (60);
        // Pressed with no release to follow, so the note stays on until the keyboard itself lets
        // it go.
        rig.keyboard->mouseDown (Tonvia::Test::mouseEventAt (*rig.keyboard, at, {}, at));
        ASSERT_TRUE (rig.midi().isNoteOn (1, 60));

        // Hiding leaves the object alive, while reset runs its destructor; both paths have to
        // release the key. The MIDI state is the processor's, so it can still be read once the
        // keyboard is gone.
        if (hide)
            rig.keyboard->setVisible (false);
        else
            rig.keyboard.reset();

        EXPECT_FALSE (rig.midi().isNoteOn (1, 60)) << (hide ? "hidden" : "destroyed");
    }
}

TEST (KeyboardTest, WithTheKeysLockOffNoKeyShowsALockAndTheCKeysKeepTheirOctaves)
{
    // D major: C and F are outside the scale, so the lock's marks fall on the C keys.
    ProcessorFixture host;
    host.processor->getBrowse().setSelectedScale (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("D Major scale")->getScaleId());
    KeyboardRig rig (host);
    const auto scale = host.processor->getBrowse().getScale();
    // The lambda runs at once: it switches the lock on and saves that state. The lock is then
    // switched off and saved again, which also leaves it off for the first case.
    const auto lockedState = [&host]
    {
        setParameter (host, "global_keys_lock_power", 1.0f);
        return ProcessorFixture::save (*host.processor);
    }();
    setParameter (host, "global_keys_lock_power", 0.0f);
    const auto unlockedState = ProcessorFixture::save (*host.processor);

    struct Case
    {
        const char* step;
        std::function<void()> change;
        bool locked;
    };

    // A standalone without an audio device runs no block at all.
    const auto inABlock = [&host] (float power) { return [&host, power] { setParameter (host, "global_keys_lock_power", power); host.runBlock(); }; };
    // Holds the saved state by reference, so it must be given a block that outlives the returned
    // function, as the two saved above do.
    const auto restored = [&host] (const juce::MemoryBlock& state) { return [&host, &state] { ProcessorFixture::restore (*host.processor, state); }; };

    // The steps run in order on one processor and go off, on, off, on, off, so each change starts
    // from the opposite setting. The lock is reached in two ways: by restoring a state, and by a
    // parameter change followed by an audio block.
    for (const auto& [step, change, locked] : { Case { "before_any_block", [] {}, false }, Case { "restored_on", restored (lockedState), true },
                                                Case { "restored_off", restored (unlockedState), false },
                                                Case { "switched_on", inABlock (1.0f), true }, Case { "switched_off", inABlock (0.0f), false } })
    {
        change();
        // The order follows the path of a change: posted messages are delivered, the lock's timer
        // then updates the marks, and the keyboard's refresh copies them for painting.
        Tonvia::Test::drainPostedMessages();
        host.processor->getKeysLock().timerCallback();
        rig.refreshAndRender (juce::String ("keyboard_keys_lock_") + step);

        for (int note = rig.keyboard->getRangeStart(); note <= rig.keyboard->getRangeEnd(); ++note)
            EXPECT_EQ (rig.states().getStateForKey (note, KeyStateBitSet::KeysLockMapped), locked && ! scale->containsPitch (note % 12))
                << step << " " << note;

        // Unlocked C keys must paint exactly the glyphs of their octave name, and locked ones
        // something else. The message names them by the same numbering, so 84 is reported as C5.
        for (const auto c : { 36, 48, 60, 72, 84 })
            EXPECT_EQ (labelGlyphsOn (*rig.keyboard, c) == glyphsOf (rig.keyboard->getWhiteNoteText (c)), ! locked) << step << " C" << (c / 12 - 2);
    }
}
