/*
 * Loads the Arrange page on a fixture project and checks its keyboard commands, the split between
 * track view and lower pane, and the controls the pane offers for the selected clips and notes.
 * Tests build tracks and clips through the fixture, select them, act on the page or pane, then
 * compare the project's state. Many take a snapshot first and undo once, which proves that an edit
 * over several clips or notes forms a single undo step. The velocity tests extend the page fixture
 * with a clip holding two notes.
 */
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Support/ComponentRender.h"
#include "Support/IdleNotesEditor.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Layout/ArrangerTrackViewComponent.h"
#include "UI/Layout/EditorMixerComponent.h"
#include "UI/Layout/EditorMixerWrapper.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::LaneFixture;
using ClipPtr = std::shared_ptr<Sequencer::Clip>;

// The loaded page at the editor's page size, with the lower pane from y 272.
class ArrangePageTest : public testing::Test, public LaneFixture
{
protected:
    // The fixture base is constructed before the page member, so processor() is usable in the
    // page's initialiser. The size is set before loading, so the page loads with its final bounds.
    ArrangePageTest()
    {
        page.setBounds (0, 0, 1289, 780);
        page.load();
    }

    // Runs before the members and the fixture base are destroyed, so the page unloads while the
    // processor still exists.
    ~ArrangePageTest() override { page.unload(); }

    ArrangeComponent::EditorMixerWrapper& pane() { return *page.getLowerPane(); }
    ArrangerTrackViewComponent& trackView() { return *page.getTrackView(); }
    // Hands the key straight to the page and returns whether the page consumed it, which is a
    // separate question from whether anything changed.
    bool press (int key) { return page.keyPressed (juce::KeyPress (key)); }

    // A note clip of a following track comes with its own humanize transform.
    static std::shared_ptr<Sequencer::Transform> humanizeOf (const ClipPtr& clip)
    {
        // The lookup yields a weak pointer; lock() makes it an owning one, or null when the
        // sequence has no such transform.
        return clip->getNoteSequence()->getTransformOfType (typeid (Sequencer::Humanize::Transform), false).lock();
    }

    void attachVelocity (const ClipPtr& clip)
    {
        auto& project = processor().getProject();
        clip->getNoteSequence()->attachTransform (project.createTransform<Sequencer::Transforms::Modifiers::Velocity> (true, userEdit), userEdit);
    }

    // Searches the transform's attachments by parameter ID and returns an empty pointer if none
    // matches.
    static std::shared_ptr<IAttachment> attachmentOf (const Sequencer::Transform& transform, const juce::String& id)
    {
        for (const auto& attachment : transform.getAttachments())
            if (attachment->getParamData().paramID == id)
                return attachment;

        return {};
    }

    // The humanize mode is an identifier-valued choice.
    static int modeOf (const Sequencer::Transform& transform)
    {
        // Requires a transform that has a "mode" parameter, since the attachment is dereferenced
        // unchecked.
        const auto& description = attachmentOf (transform, "mode")->getParamData();
        return description.valueBigToInt (description.bigValue);
    }

    static void setMode (const Sequencer::Transform& transform, int mode)
    {
        // Converts the plain index through the parameter's own description, the reverse of
        // modeOf(), so tests can write modes as small integers.
        const auto attachment = attachmentOf (transform, "mode");
        attachment->setValue (attachment->getParamData().intToValueBig (mode), true, true);
    }

    void select (std::initializer_list<ClipPtr> clips)
    {
        // Clearing first makes the selection exactly the given clips, whatever was selected
        // before.
        page.getSelectedClips().clearSelection();

        for (const auto& clip : clips)
            page.getSelectedClips().addItem (clip, true);
    }

    ArrangeComponent page { processor() };
};

TEST_F (ArrangePageTest, BackspaceDeletesTheSelectedClipsOfSeveralTracksInOneStep)
{
    const auto first = addTrack (main()), second = addTrack (main());
    const auto clips = { placeChord (*mainMaster(), 0.0, 3840.0), placeNotes (*first, 0.0, 3840.0), placeNotes (*second, 3840.0, 3840.0) };
    // Taken after all clips are placed, so one undo has to restore exactly this state, on three
    // tracks at once.
    const auto before = json();
    select (clips);

    EXPECT_TRUE (press (juce::KeyPress::backspaceKey));

    EXPECT_TRUE (page.getSelectedClips().getItems().empty());
    // The local pointers keep the clip objects alive after deletion, so absence is checked by
    // looking up their IDs in the arrangement.
    for (const auto& clip : clips)
        EXPECT_EQ (main().getClip (clip->getUid()), nullptr);
    EXPECT_EQ (undoManager().getUndoDescription().toStdString(), "ArrangeComponent::deleteKeyPressed");
    ASSERT_TRUE (undoManager().undo());
    EXPECT_EQ (json(), before);
}

TEST_F (ArrangePageTest, ForwardDeleteRemovesTheSelectedTrackButNeverTheMaster)
{
    const auto notes = addTrack (main());
    const auto clip = placeNotes (*notes, 0.0, 3840.0);
    page.getSelectedTrack().setSelectedItem (mainMaster());
    const auto before = text();

    // The key counts as handled although the master track refuses deletion.
    EXPECT_TRUE (press (juce::KeyPress::deleteKey));
    EXPECT_EQ (text(), before) << "the master track stays";

    page.getSelectedTrack().setSelectedItem (notes);
    EXPECT_TRUE (press (juce::KeyPress::deleteKey));
    EXPECT_EQ (main().getTrack (notes->getUid()), nullptr);
    // The deleted track must not linger as the selected one, or later commands would act on a
    // track outside the arrangement.
    EXPECT_EQ (page.getSelectedTrack().getItem(), nullptr);
    EXPECT_EQ (undoManager().getUndoDescription().toStdString(), "Arrangement::deleteTrack");

    EXPECT_FALSE (press ('a'));
    EXPECT_TRUE (press (juce::KeyPress::deleteKey)) << "nothing selected: handled, nothing done";
}

TEST_F (ArrangePageTest, AClipThatUndoTakesAwayLeavesTheSelection)
{
    const auto notes = addTrack (main());
    const auto kept = placeNotes (*notes, 0.0, 3840.0);
    const auto undone = placeNotes (*notes, 3840.0, 3840.0);
    // Both are selected, but the later clip's steps are on top of the undo history, so undoing
    // removes it first and leaves the other in place.
    select ({ kept, undone });

    // Its placement, then its creation.
    while (main().getClip (undone->getUid()) != nullptr)
        ASSERT_TRUE (undoManager().undo());

    EXPECT_FALSE (page.getSelectedClips().contains (undone));
    EXPECT_TRUE (page.getSelectedClips().contains (kept));
}

TEST_F (ArrangePageTest, TheKeyboardPanelLimitsThePaneAndPutsTheSplitBack)
{
    auto& parameters = processor().getParameterManager();
    parameters.setValue ("key_fret_mode", 0, true);
    EXPECT_EQ (pane().getConstrainer().getMaximumHeight(), 707);

    pane().setBounds (0, 200, 1289, 580);
    parameters.setValue ("key_fret_mode", 1, true);

    // Switching the mode lowers the limit by 96 pixels, from 707 to 611. The pane's 580 pixels
    // would still fit, so its return to y 272 shows that the split is laid out again and not
    // merely clamped.
    EXPECT_EQ (pane().getConstrainer().getMaximumHeight(), 611);
    EXPECT_EQ (pane().getY(), 272);
    EXPECT_EQ (pane().getConstrainer().getMinimumHeight(), 49);
}

TEST_F (ArrangePageTest, DraggingThePaneEdgeMovesTheSplitUntilTheNextLayout)
{
    processor().getParameterManager().setValue ("key_fret_mode", 0, true);
    auto& edge = pane().getTopEdgeResizer();
    // Positions are relative to the edge. The pointer travels 122 pixels up, so the pane's top
    // goes from 272 to 150.
    const juce::Point<float> down { 100.0f, 5.0f }, up { 100.0f, 5.0f - 122.0f };
    edge.mouseDown (Tonvia::Test::mouseEventAt (edge, down, {}, down));
    edge.mouseDrag (Tonvia::Test::mouseEventAt (edge, up, {}, down));
    // Calling the resizer directly notifies no mouse listeners, so the page is handed the same
    // event itself.
    page.mouseDrag (Tonvia::Test::mouseEventAt (edge, up, {}, down));
    edge.mouseUp (Tonvia::Test::mouseEventAt (edge, up, {}, down));

    EXPECT_EQ (pane().getY(), 150);
    EXPECT_EQ (trackView().getHeight(), 105);

    // Adding a track causes a new layout, which discards the dragged split.
    addTrack (main());
    EXPECT_EQ (pane().getY(), 272);
    EXPECT_EQ (trackView().getHeight(), 222);

    // At 250 pixels the page ends above y 272, which leaves the pane no height.
    page.setSize (1289, 250);
    EXPECT_EQ (pane().getHeight(), 0);
}

TEST_F (ArrangePageTest, TheScissorsToolCutsInEveryLane)
{
    const auto notes = addTrack (main());
    // Without a clip the loops below would have nothing to check and would pass regardless.
    placeNotes (*notes, 0.0, 3840.0);
    ASSERT_TRUE (Tonvia::Test::clickButton (*page.getScissorsTool()));

    for (auto* lane : trackView().getSlaveLanes().getLanes())
        for (const auto& view : lane->getClipComponents())
            EXPECT_EQ (view->getCursorMode(), Components::ClipComponent::cut);
}

//==============================================================================
TEST_F (ArrangePageTest, TwoClipsShareOneHumanizeComboThatWritesBothInOneStep)
{
    const auto notes = addTrack (main());
    const auto a = placeNotes (*notes, 0.0, 3840.0), b = placeNotes (*notes, 3840.0, 3840.0);
    const auto humanizeA = humanizeOf (a), humanizeB = humanizeOf (b);
    // The modes start out different, so undo has to restore each clip's own value and not one
    // common value.
    setMode (*humanizeA, 1);
    setMode (*humanizeB, 2);
    select ({ a, b });

    auto* combo = pane().getHumanizeModeCombo();
    ASSERT_NE (combo, nullptr);
    const auto before = text();
    const auto description = attachmentOf (*humanizeA, "mode")->getParamData();
    combo->handleMenuResult (5, description); // "Swing", index 4

    EXPECT_EQ (modeOf (*humanizeA), 4);
    EXPECT_EQ (modeOf (*humanizeB), 4);
    EXPECT_NE (text(), before);
    ASSERT_TRUE (undoManager().undo());
    EXPECT_EQ (text(), before) << "both clips' modes are one step";
}

TEST_F (ArrangePageTest, NoHumanizeControlsWhenTheFirstClipOfTheSetLacksTheTransform)
{
    const auto notes = addTrack (main());
    auto a = placeNotes (*notes, 0.0, 3840.0), b = placeNotes (*notes, 3840.0, 3840.0);
    // The selection is ordered by pointer: the clip that sorts first has no humanize.
    if (b < a)
        std::swap (a, b);
    // Only the clip that sorts first loses its transform; the other keeps it, as the selection of
    // b alone shows at the end.
    a->getNoteSequence()->detachTransform (humanizeOf (a)->getUid(), userEdit);
    select ({ a, b });

    EXPECT_EQ (pane().getHumanizeModeCombo(), nullptr);
    EXPECT_EQ (pane().getDepthSlider(), nullptr);

    select ({ b });
    EXPECT_NE (pane().getHumanizeModeCombo(), nullptr);
}

TEST_F (ArrangePageTest, TheHumanizeModeDecidesWhatTheGroupShows)
{
    const auto notes = addTrack (main());
    const auto clip = placeNotes (*notes, 0.0, 3840.0);
    const auto humanize = humanizeOf (clip);
    processor().getParameterManager().setValue ("arrange_edit_mode", 0, true);

    for (const auto& [value, extended] : { std::pair { 3, false }, { 4, true }, { 5, true } })
    {
        setMode (*humanize, value);
        // Selecting the clip anew after each mode change lets the group be checked as set up for
        // that mode: 3 hides resolution and depth, 4 and 5 show them.
        select ({ clip });
        ASSERT_NE (pane().getHumanizeModeCombo(), nullptr);
        EXPECT_TRUE (pane().getHumanizeModeCombo()->isVisible()) << value;
        EXPECT_EQ (pane().getResolutionCombo()->isVisible(), extended) << value;
        EXPECT_EQ (pane().getDepthSlider()->isVisible(), extended) << value;
    }

    // In the other edit mode the whole group disappears, whatever the humanize mode is.
    processor().getParameterManager().setValue ("arrange_edit_mode", 1, true);
    EXPECT_FALSE (pane().getHumanizeModeCombo()->isVisible());
    EXPECT_FALSE (pane().getTool (0).isVisible());
    EXPECT_FALSE (pane().getContent().getMidiEditor().isVisible());
}

class NoteVelocityTest : public ArrangePageTest
{
protected:
    // The base constructor has already loaded the page, so the clip can be created and selected
    // here.
    NoteVelocityTest() { makeClip(); }

    // A following note clip with notes of velocity 100 and 120, selected alone.
    void makeClip()
    {
        // Views from an earlier call belong to the previous clip's notes. Each call also adds a
        // new track, so a loop can start every case from untouched velocities.
        views.clear();
        clip = placeNotes (*addTrack (main()), 0.0, 3840.0);
        auto& sequence = *clip->getNoteSequence();
        sequence.createNote ({ 60, 100, 0.0, 960.0 }, userEdit);
        sequence.createNote ({ 64, 120, 960.0, 960.0 }, userEdit);
        attachVelocity (clip);
        // Selected last, when notes and velocity transform are in place, so the pane sees the
        // complete clip.
        select ({ clip });
    }

    void selectNotes()
    {
        for (const auto& note : clip->getNoteSequence()->getNotes())
        {
            // The member list keeps the note views alive for as long as the test uses the
            // selection.
            views.push_back (std::make_shared<Components::NoteComponent> (editor, note, pane().getNoteSelection()));
            pane().getNoteSelection().addItem (views.back(), true);
        }
    }

    std::vector<int> velocities() const
    {
        std::vector<int> result;
        for (const auto& note : clip->getNoteSequence()->getNotes())
            result.push_back (note.noteVelocity);
        return result;
    }

    // Plays a whole drag: the start opens the undo step, the synchronous notification applies the
    // value before setValue() returns, and the end closes the step.
    void drag (double value)
    {
        auto* slider = pane().getVelocitySlider();
        pane().sliderDragStarted (slider);
        slider->setValue (value, juce::sendNotificationSync);
        pane().sliderDragEnded (slider);
    }

    // Declared before the views, which are built with it, so it is destroyed after them.
    Tonvia::Test::IdleNotesEditor editor;
    ClipPtr clip;
    std::vector<std::shared_ptr<Components::NoteComponent>> views;
};

TEST_F (NoteVelocityTest, TheSliderScalesTheTransformUntilNotesAreSelected)
{
    ASSERT_NE (pane().getVelocitySlider(), nullptr);
    EXPECT_EQ (pane().getVelocitySlider()->getMaximum(), 2.0) << "bound to velocity-scale";

    selectNotes();
    // Fetched again because selecting notes replaces what the slider controls: a scale up to 2
    // becomes an offset from -127 to 127.
    ASSERT_NE (pane().getVelocitySlider(), nullptr);
    EXPECT_EQ (pane().getVelocitySlider()->getMinimum(), -127.0);
    EXPECT_EQ (pane().getVelocitySlider()->getMaximum(), 127.0);
}

TEST_F (NoteVelocityTest, NoteVelocitiesMoveFromWhereTheyStoodAndStayAudible)
{
    // The offset is added to each velocity and limited to 1 to 127. With 20, 100 becomes 120 and
    // 120 stops at 127; with -110, 100 stops at 1 and 120 becomes 10.
    for (const auto& [delta, expected] : { std::pair { 20.0, std::vector<int> { 120, 127 } }, { -110.0, std::vector<int> { 1, 10 } } })
    {
        makeClip();
        selectNotes();
        drag (delta);

        EXPECT_EQ (velocities(), expected) << delta;
        EXPECT_TRUE (clip->getNoteSequence()->properties.getOrDefault ("detached", false)) << "a following clip detaches first";
        EXPECT_EQ (undoManager().getUndoDescription().toStdString(), "EditorMixerWrapper::sliderDragStarted");
        ASSERT_TRUE (undoManager().undo());
        EXPECT_FALSE (clip->getNoteSequence()->properties.getOrDefault ("detached", false)) << "detaching and the velocities are one step";
    }
}

TEST_F (NoteVelocityTest, ARebuildDuringADragClosesItsStep)
{
    selectNotes();
    auto* slider = pane().getVelocitySlider();
    pane().sliderDragStarted (slider);
    slider->setValue (10.0, juce::sendNotificationSync);
    // Clearing the selection in mid-drag rebuilds the controls. The slider pointer is not used
    // after this, and no drag end is sent, so the rebuild itself has to close the step.
    pane().getNoteSelection().clearSelection();

    EXPECT_EQ (undoManager().getUndoDescription().toStdString(), "EditorMixerWrapper::sliderDragStarted");
    EXPECT_TRUE (undoManager().undo());
}

TEST_F (ArrangePageTest, RendersAtDesignSize)
{
    const auto notes = addTrack (main());
    placeChord (*mainMaster(), 0.0, 3840.0);
    placeNotes (*notes, 0.0, 3840.0);
    select ({ placeNotes (*notes, 3840.0, 3840.0) });
    const auto image = Tonvia::Test::renderComponent (page, "arrange_page");
    // Checks only that something is painted in the top 55 pixels; the rest of the page is rendered
    // without a check.
    EXPECT_TRUE (Tonvia::Test::anyPainted (image, { 0, 0, 1289, 55 }));
}
} // namespace
} // namespace Tonvia::UI::Layout
