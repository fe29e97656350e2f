/*
 * Exercises the circle-of-fifths sub-page by pressing keys, typing in the search field and
 * changing the selection, then reading the outcome from the manager's arrangements, the keyboard
 * state and the steppers. A press changes the scale and refills the circle row. A selection change
 * drives the key marks, the steppers and the suggestions. Parameters, scales and chord rows are
 * held by the processor rather than the view, so a test sets or clears what it depends on before
 * it acts. Presses are followed by stopChord, and queued notifications are drained before checks
 * that rely on them.
 */
#include "UI/Layout/CircleFifthsComponent.h"

#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordSearch.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"

#include "Support/ComponentRender.h"
#include "Support/CreatePageFixture.h"
#include "Support/MouseEvents.h"

namespace
{
using Tonvia::KeyStateBitSet;
using Tonvia::Test::mouseEventAt;
using Tonvia::UI::Layout::CircleFifthsComponent;
using ClipPtr = std::shared_ptr<Tonvia::Sequencer::Clip>;

// The view takes the address of the inherited selection. As a member of the derived class it is
// destroyed before the base, so that pointer stays valid for the view's whole life.
class CircleFifthsComponentTest : public Tonvia::Test::CreatePageTest
{
protected:
    // These are the width and height that CreateComponent gives its sub-pages, so the pixel checks
    // below run on the real layout.
    CircleFifthsComponentTest() { view.setBounds (0, 0, 1194, 509); }

    // Clearing first means that picking the same clip again is still a removal followed by an add,
    // which the suggestions test relies on.
    void selectOnly (const ClipPtr& clip)
    {
        selection.clearSelection();
        selection.addItem (clip, true);
    }

    // The event goes straight to the circle's mouseDown, as if the key at that point had been hit.
    // No mouse-up is sent, so callers end the chord themselves with stopChord.
    void press (Tonvia::UI::Components::CO5Button& key) { view.getCircle().mouseDown (mouseEventAt (key, { 18.0f, 18.0f })); }

    // Returns the uids by value, so a list taken before an action can be compared with one taken
    // after it. The locked pointer is not checked, so the arrangement must exist.
    static std::vector<unsigned int> uidsOf (Manager::CO5ArrangementType type)
    {
        const auto arrangement = manager().getCircleOfFifthsArrangement (type).lock();
        return arrangement->getMasterTrack()->getClips();
    }

    static std::vector<int> keysIn (KeyStateBitSet::State state) { return processor().getKeyboardState().getKeysForState (state, true); }

    CircleFifthsComponent view { processor(), &selection };
};

// Index 9 is A when counted in semitones up from C, not in steps around the circle. The sounding
// pass has to come first, because the silent pass is judged against what it leaves in the preview.
TEST_F (CircleFifthsComponentTest, TheInnerAKeyChoosesTheAMinorScaleAndAuditionsItUnlessSilent)
{
    const auto preview = processor().getC05PreviewArrangement();
    const auto aMinor = Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("A Minor scale");

    for (const auto sound : { 1.0f, 0.0f })
    {
        parameters().setValueFloat ("co5_sound", sound, true);
        // The silent pass starts with the clip auditioned by the sounding pass, so the preview is
        // compared with this snapshot instead of being expected empty.
        const auto before = preview->getMasterTrack()->getClips();
        // Pressing another key first moves the scale away from A minor. Without it the second pass
        // would succeed on the scale left by the first.
        press (view.getCircle().getMajorButton (0));
        press (view.getCircle().getMinorButton (9));
        view.getCircle().stopChord();

        ASSERT_NE (processor().getCreateState().getScale(), nullptr);
        EXPECT_EQ (processor().getCreateState().getScale()->getScaleId(), aMinor->getScaleId()) << "sound " << sound;
        EXPECT_TRUE (view.getCircle().getMinorButton (9).getToggleState());
        EXPECT_FALSE (uidsOf (Manager::CircleOfFifths).empty()) << "the circle row follows the scale";

        const auto after = preview->getMasterTrack()->getClips();
        if (sound > 0.0f)
        {
            // Two keys were pressed but one clip remains, so each audition replaces the previous
            // chord instead of adding to it.
            ASSERT_EQ (after.size(), 1u);
            EXPECT_EQ (preview->getClip (after.front())->getNoteSequence()->getChordName (false), "A min");
        }
        else
        {
            EXPECT_EQ (after, before) << "silent: nothing auditioned";
        }
    }
}

TEST_F (CircleFifthsComponentTest, TheSearchRunsOnceWithTheLastTextAfterTheDelay)
{
    // Empties the results first, so that an empty row while typing proves that no search has run.
    manager().updateSearchResultsCO5 ({});
    for (const auto* text : { "m", "ma", "maj", "maj7" })
    {
        view.getSearchField().setText (text, true);
        // Runs the queued notifications, so the field's change has reached the view before the
        // pending flag is read.
        Tonvia::Test::drainPostedMessages();
        EXPECT_TRUE (view.isSearchPending()) << text;
        EXPECT_TRUE (uidsOf (Manager::SearchChords).empty()) << "nothing searched while typing";
    }

    // Calling the timer directly stands for the end of the delay, so the test does not have to
    // wait.
    view.timerCallback();
    EXPECT_FALSE (view.isSearchPending());
    // Matching the count for "maj7" ties the results to the last text typed. The check after it
    // rules out a match of zero with zero.
    EXPECT_EQ (uidsOf (Manager::SearchChords).size(), Tonvia::MusicTheory::searchChords ("maj7").size());
    EXPECT_FALSE (uidsOf (Manager::SearchChords).empty());
}

TEST_F (CircleFifthsComponentTest, AMainTrackChordLightsItsNotesOrTheirVelocitiesOnTheKeyboard)
{
    const auto chords = addThreeChords();
    const auto& models = chords[0]->getNoteSequence()->getModelNotes();
    // The notes get 70, 80, 90 and so on, so a velocity shown on the wrong key is noticed. They
    // are written before the chord is selected, since selecting it is what marks the keyboard.
    for (size_t index = 0; index < models.size(); ++index)
        models[index]->noteVelocity = static_cast<unsigned char> (70 + 10 * index);

    for (const auto mode : { 0.0f, 1.0f })
    {
        parameters().setValueFloat ("note_edit_mode", mode, true);
        selectOnly (chords[0]);
        const auto lit = mode == 0.0f ? KeyStateBitSet::EditNote : KeyStateBitSet::EditVelocity;
        // In the second pass this is the state that the first pass lit, so the emptiness check
        // also proves that changing the mode removes the old marks.
        const auto unlit = mode == 0.0f ? KeyStateBitSet::EditVelocity : KeyStateBitSet::EditNote;
        EXPECT_EQ (keysIn (lit), Tonvia::Test::transformedNotesOf (chords[0])) << "mode " << mode;
        EXPECT_TRUE (keysIn (unlit).empty());
        ASSERT_NE (view.getOctavesStepper(), nullptr);
        EXPECT_TRUE (view.getOctavesStepper()->isEnabled());

        for (const auto& note : models)
            if (mode > 0.0f)
            {
                EXPECT_EQ (processor().getKeyboardState().getMidiNoteVelocity (note->noteKey), static_cast<float> (note->noteVelocity));
            }
    }
}

TEST_F (CircleFifthsComponentTest, TheInversionRangeFollowsTheNumberOfNotes)
{
    const auto chords = addThreeChords();
    selectOnly (chords[2]);
    // The stepper is fetched anew after each selection change, because the getter can return null,
    // as it does for two chords below.
    ASSERT_NE (view.getInversionStepper(), nullptr);
    EXPECT_EQ (view.getInversionStepper()->getMinimum(), -3.0);
    EXPECT_EQ (view.getInversionStepper()->getMaximum(), 3.0);

    // One note, placed at 11520, which is three lengths of 3840, so it fills the fourth slot of
    // that length.
    const auto single = fixture->addChord ({ 64 }, 11520.0, 3840.0);
    selectOnly (single);
    ASSERT_NE (view.getInversionStepper(), nullptr);
    EXPECT_FALSE (view.getInversionStepper()->isEnabled()) << "nothing to invert";
    EXPECT_EQ (view.getInversionStepper()->getValue(), 0.0);

    // Added without clearing, so two chords are now selected. The stepper then disappears, whereas
    // for a single note it stays and is disabled.
    selection.addItem (chords[0], true);
    EXPECT_EQ (view.getInversionStepper(), nullptr) << "two chords: no steppers";
}

TEST_F (CircleFifthsComponentTest, OnlyAnotherChordRefillsTheSuggestions)
{
    const auto chords = addThreeChords();
    selectOnly (chords[0]);
    const auto first = uidsOf (Manager::ChordSuggestions);
    ASSERT_FALSE (first.empty());

    selectOnly (chords[0]);
    // The clips are compared by uid and not by chord name.
    EXPECT_EQ (uidsOf (Manager::ChordSuggestions), first) << "the same chord";
    selectOnly (chords[1]);
    EXPECT_NE (uidsOf (Manager::ChordSuggestions), first);
}

TEST_F (CircleFifthsComponentTest, AChordOfAnotherRowGetsDisabledSteppersAndClearsTheKeyboard)
{
    const auto chords = addThreeChords();
    selectOnly (chords[0]);
    ASSERT_FALSE (keysIn (KeyStateBitSet::EditNote).empty());

    // Fills the circle row, which must hold a clip before front() is called on its list below.
    press (view.getCircle().getMajorButton (7));
    view.getCircle().stopChord();
    const auto circleRow = manager().getCircleOfFifthsArrangement (Manager::CircleOfFifths).lock();
    selectOnly (circleRow->getClip (circleRow->getMasterTrack()->getClips().front()));

    ASSERT_NE (view.getOctavesStepper(), nullptr);
    EXPECT_FALSE (view.getOctavesStepper()->isEnabled());
    // JUCE keeps a component's alpha in one byte, so 0.5 reads back as about 0.502 (128/255).
    // Hence the tolerance.
    EXPECT_NEAR (view.getOctavesStepper()->getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (keysIn (KeyStateBitSet::EditNote).empty());
}

TEST_F (CircleFifthsComponentTest, ClearNotesEmptiesTheChordAndItsMarksWithoutAnUndoStep)
{
    const auto chords = addThreeChords();
    parameters().setValueFloat ("note_edit_mode", 1.0f, true);
    selectOnly (chords[0]);
    auto& undo = processor().getUndoManager();

    // Puts a known step on the undo stack. Its description is then used to show that clearing the
    // notes adds nothing on top.
    view.getOctavesStepper()->getRightArrow().triggerClick();
    Tonvia::Test::drainPostedMessages();
    ASSERT_TRUE (undo.canUndo());
    const auto octaveStep = undo.getUndoDescription();

    ASSERT_TRUE (Tonvia::Test::clickButton (view.getClearButton()));
    EXPECT_TRUE (chords[0]->getNoteSequence()->getModelNotes().empty());
    EXPECT_TRUE (keysIn (KeyStateBitSet::EditNote).empty());
    EXPECT_TRUE (keysIn (KeyStateBitSet::EditVelocity).empty());
    EXPECT_EQ (processor().getKeyboardState().getMidiNoteVelocity (60), 127.0f);
    EXPECT_EQ (undo.getUndoDescription(), octaveStep) << "no step of its own";

    // The octave step is still the newest one, so this reverts it. The step must not bring back
    // the notes that were cleared after it.
    undo.undo();
    EXPECT_TRUE (chords[0]->getNoteSequence()->getModelNotes().empty()) << "undoing the octave step leaves the notes cleared";
}

TEST_F (CircleFifthsComponentTest, AnEmptySuggestionsRowAsksForNotesOverEightSlots)
{
    manager().clearClips (manager().getCircleOfFifthsArrangement (Manager::ChordSuggestions));
    ASSERT_TRUE (uidsOf (Manager::ChordSuggestions).empty());
    auto& row = view.getSuggestionsRow();
    const auto image = Tonvia::Test::renderComponent (row);
    const auto slot = row.seqTimeToXFloat (row.getBarLength());
    // Eight slots in 560 pixels means at least 70 pixels each, so all the sample squares below
    // fall inside the range being tested.
    ASSERT_GE (slot * 8.0f, 560.0f) << "eight slots fit";

    for (int index = 0; index < 8; ++index)
        EXPECT_TRUE (Tonvia::Test::anyPainted (image, juce::Rectangle<int> (juce::roundToInt (slot * index) + 4, 40, 4, 4))) << "slot " << index;

    // The area spans x 200 to 450 and y 20 to 40, just above the slot samples, which start at y
    // 40.
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, juce::Rectangle<int> (200, 20, 250, 20), juce::Colours::white.withAlpha (0.45f), 60))
        << "the caption";
}
} // namespace

TEST_F (CircleFifthsComponentTest, ScaleChangesLeaveOneTilePerChordInEveryRow)
{
    const auto chords = addThreeChords();
    selectOnly (chords[0]);
    press (view.getCircle().getMajorButton (7));
    view.getCircle().stopChord();
    const auto& scales = Tonvia::MusicTheory::ScalesData::get();

    // Two changes in a row give tiles of an earlier scale the chance to pile up. A leftover tile
    // would make a lane's count exceed its track's.
    for (const auto* name : { "D Major scale", "A Minor scale" })
        processor().getBrowseState().setSelectedScale (scales.getScaleFromName (name)->getScaleId());

    for (auto* row : { &view.getSuggestionsRow(), &view.getCircleRow(), &view.getSearchRow() })
    {
        auto& lane = row->getTrackComponent();
        const auto track = lane.getSequencerTrack();
        ASSERT_NE (track, nullptr);
        EXPECT_EQ (lane.getNumClips(), static_cast<int> (track->getNumClips())) << track->getUid();
    }
    // Without this, an empty circle row would pass the comparison above as zero equal to zero.
    EXPECT_GT (view.getCircleRow().getTrackComponent().getNumClips(), 0) << "the circle's row has chords";
}
