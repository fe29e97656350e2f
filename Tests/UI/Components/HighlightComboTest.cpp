/*
 * Exercises two combo boxes with a pair of arrow buttons: the plain one for its layout and
 * callbacks, and the one bound to a track for its title, its pop-up steps and the motion it holds
 * for later clips. The track tests share a fixture that builds a processor, takes a sketch
 * arrangement from it and records what the arrows ask of the pop-up. They change the project
 * through its clips, transforms and undo manager, then read the combo without telling it of the
 * change.
 */
#include "Sequencer/Clip.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "State/CreateArrangementManager.h"
#include "UI/Components/TransformHighlightCombo.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/RecordingPopUpOpener.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::ProcessorFixture;
using Tonvia::Test::renderComponent;

// A combo whose arrows and label a test can see.
struct OpenCombo : HighlightCombo
{
    using HighlightCombo::HighlightCombo;
    juce::Rectangle<int> labelArea() const { return label.getBounds(); }
    IconButton& left() { return leftArrow; }
    IconButton& right() { return rightArrow; }
};

TEST (HighlightCombo, LaysOutItsArrowsAndLabelAndCallsItsOwner)
{
    struct Case
    {
        bool withArrows;
        juce::Rectangle<int> label, left, right;
    };

    // The label starts at 12. With arrows it ends at 12 + 116 = 128, where the left arrow begins;
    // that arrow ends at 148 and the right one spans 150 to 170. Without arrows the label runs to
    // 12 + 168 = 180, the full width.
    for (const auto& [withArrows, labelArea, left, right] : { Case { true, { 12, 0, 116, 29 }, { 128, -2, 20, 32 }, { 150, -2, 20, 32 } },
                                                              Case { false, { 12, 0, 168, 29 }, {}, {} } })
    {
        OpenCombo combo (false, withArrows);
        combo.setSize (180, 32);
        EXPECT_EQ (combo.getText(), "Lorem Ipsum");
        EXPECT_EQ (combo.labelArea(), labelArea);
        EXPECT_EQ (combo.left().isVisible(), withArrows);
        if (withArrows)
        {
            EXPECT_EQ (combo.left().getBounds(), left);
            EXPECT_EQ (combo.right().getBounds(), right);
        }
    }

    OpenCombo combo (true, true);
    combo.setSize (180, 32);
    combo.setText ("Dorian");
    renderComponent (combo, "highlight_alt_combo");
    std::vector<juce::String> calls;
    combo.onClick = [&] { calls.push_back ("click"); };
    combo.onPrevious = [&] { calls.push_back ("previous"); };
    combo.onNext = [&] { calls.push_back ("next"); };
    // mouseDown reports the click at once, while triggerClick only posts a message, so the arrow
    // callbacks come when the message loop runs. The test therefore pumps until three calls are
    // in.
    combo.mouseDown (mouseEventAt (combo, { 40, 16 }));
    combo.left().triggerClick();
    combo.right().triggerClick();
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return calls.size() == 3; }));
    EXPECT_EQ (calls, (std::vector<juce::String> { "click", "previous", "next" }));
}

// The Sketch row's master track under a motion combo, on a processor whose editor records the
// Motion pop-up's steps.
class SketchMotion : public ::testing::Test
{
protected:
    static constexpr Sequencer::ActionContext userEdit = ProcessorFixture::userEdit;

    SketchMotion()
    {
        combo = std::make_unique<TransformHighlightCombo> (*host.processor, sketch);
        combo->setSize (180, 32);
    }

    Sequencer::Project& project() { return host.processor->getProject(); }
    Sequencer::Track& track() { return *sketch->getMasterTrack(); }

    // The clip belongs to the arrangement but lies on no track until place() attaches it, so a
    // test can prepare its transforms first.
    unsigned int chord (bool withArpeggio = false)
    {
        const auto uid = sketch->createNoteSequenceClip ("chord", true, userEdit);
        sketch->getClip (uid)->getNoteSequence()->setChord ({ 60, 64, 67 }, userEdit);
        if (withArpeggio)
            sketch->getClip (uid)->getNoteSequence()->attachTransform (arpeggio(), userEdit);
        return uid;
    }

    unsigned int arpeggio() { return project().createTransform<Sequencer::Arpeggio::Transform> (true, userEdit); }

    // Puts clips end to end: the count is read before attaching, so the first starts at 0, the
    // second at 3840 and the third at 7680.
    void place (unsigned int clipUid) { track().attachClip (clipUid, 3840.0 * static_cast<double> (track().getClips().size()), 3840.0, userEdit); }

    // The uid must name a living motion transform: the reference cast throws std::bad_cast for
    // another kind. The locked pointer lasts until the end of the statement, long enough for the
    // title to be read.
    juce::String titleOf (unsigned int transformUid)
    {
        return dynamic_cast<Sequencer::MotionTransform&> (*project().getTransform (transformUid).lock()).getTitle();
    }

    // Keeps the order of the note sequence's transforms. A transform that has expired locks to
    // null, fails the cast and is left out like one of another kind.
    std::vector<unsigned int> motionsOf (unsigned int clipUid)
    {
        std::vector<unsigned int> motions;
        for (const auto uid : sketch->getClip (clipUid)->getNoteSequence()->getTransforms())
            if (dynamic_cast<Sequencer::MotionTransform*> (project().getTransform (uid).lock().get()) != nullptr)
                motions.push_back (uid);
        return motions;
    }

    // Declaration order matters: the sketch and the opener are initialised from the host, and the
    // combo, declared last, is destroyed first while the others still live.
    ProcessorFixture host;
    std::shared_ptr<Sequencer::Arrangement> sketch = host.processor->getCreateArrangementManager()->getSketchArrangement (0).lock();
    Tonvia::Test::RecordingPopUpOpener opener { *host.processor };
    std::unique_ptr<TransformHighlightCombo> combo;
};

TEST_F (SketchMotion, AnEmptyTrackReadsMotionAndItsArrowsDoNothing)
{
    ASSERT_NE (sketch, nullptr);
    ASSERT_TRUE (track().getClips().empty());
    EXPECT_EQ (combo->getText(), "Motion");

    // Calling the callbacks directly needs both to be set, even on a track with nothing to step.
    combo->onNext();
    combo->onPrevious();
    EXPECT_TRUE (opener.steps.empty());
}

TEST_F (SketchMotion, ShowsTheFirstMotionAmongTheClipsInOrder)
{
    // The first clip without any motion (placing it brought the global one), the second with one.
    const auto bare = chord();
    place (bare);
    // motionsOf returns its own vector, so detaching inside the loop does not disturb the
    // iteration.
    for (const auto uid : motionsOf (bare))
        sketch->getClip (bare)->getNoteSequence()->detachTransform (uid, userEdit);
    place (chord (true));
    const auto secondsMotion = titleOf (motionsOf (track().getClips()[1]).front());
    EXPECT_EQ (combo->getText(), secondsMotion);

    // A combo built on such a track reads it at once.
    TransformHighlightCombo later (*host.processor, sketch);
    EXPECT_EQ (later.getText(), secondsMotion);
}

TEST_F (SketchMotion, ArrowsStepTheMotionPopUpForThisTrack)
{
    place (chord());
    combo->onNext();
    combo->onPrevious();

    // Both presses leave one step each, alike in all the checks of this loop; only the direction,
    // checked after it, tells them apart.
    ASSERT_EQ (opener.steps.size(), 2u);
    for (const auto& step : opener.steps)
    {
        EXPECT_FALSE (step.first || step.second);
        EXPECT_TRUE (step.fromTransformCombo);
        EXPECT_TRUE (step.settings.isInstrument && step.settings.fromTransformCombo);
        EXPECT_EQ (step.settings.trackUid, track().getUid());
        EXPECT_EQ (step.settings.arrangementUid, sketch->getUid());
        EXPECT_EQ (step.settings.transformCombo.getComponent(), combo.get());
        EXPECT_TRUE (step.settings.clipUids.empty());
        EXPECT_EQ (step.settings.engineUid, 0);
        EXPECT_EQ (step.settings.insertIndex, -1);
    }
    EXPECT_TRUE (opener.steps[0].next);
    EXPECT_FALSE (opener.steps[1].next);

    // The record the pop-up keeps forgets a combo that went.
    combo.reset();
    EXPECT_EQ (opener.motionSettings.transformCombo.getComponent(), nullptr);
}

TEST_F (SketchMotion, AChosenMotionReplacesTheMotionsOfACopiedClipAndUndoesCleanly)
{
    place (chord());
    // The chosen motion and the source clip are made before the first snapshot, so undoing the
    // copy must leave them in the project.
    const auto chosen = arpeggio();
    combo->setSelectedTransform (chosen);
    const auto source = chord (true);

    const auto before = project().serialize().toJSONString();
    auto& undo = host.processor->getUndoManager();
    unsigned int copy = 0;
    {
        // Copying and placing share one transaction, and the scope closes before the undo below. A
        // single undo then takes back the copy, its place on the track and the swap of its motion.
        const Sequencer::UndoManager::ScopedTransaction scope (undo, "SketchComponent::copyClip");
        copy = sketch->copyClip (sketch->getClip (source), userEdit, false);
        place (copy);
    }
    EXPECT_EQ (motionsOf (copy), std::vector<unsigned int> { chosen });

    const auto after = project().serialize().toJSONString();

    undo.undo();
    EXPECT_TRUE (project().serialize().toJSONString() == before) << "byte for byte";

    undo.redo();
    // Redo must bring the copy back under the same uid, or the lookups by the old number would
    // fail.
    ASSERT_NE (sketch->getClip (copy), nullptr);
    EXPECT_EQ (motionsOf (copy), std::vector<unsigned int> { chosen }) << "redo repeats the swap exactly";
    EXPECT_TRUE (project().serialize().toJSONString() == after) << "byte for byte";
}

TEST_F (SketchMotion, TheChoiceIsForgottenWithTheLastClipOrWithItsMotion)
{
    const auto first = chord();
    place (first);
    combo->setSelectedTransform (arpeggio());
    // A text of its own makes the return to "Motion" visible once the track is empty.
    combo->setText ("Chosen");

    track().detachClip (first, userEdit);
    EXPECT_EQ (combo->getSelectedTransform(), 0u);
    EXPECT_EQ (combo->getText(), "Motion");

    // A choice whose creation was undone must not strip the motions of later clips.
    place (chord());
    auto& undo = host.processor->getUndoManager();
    // Starts a transaction holding just the new transform, so the undo removes it and leaves the
    // clip placed above.
    undo.beginNewTransaction();
    const auto doomed = arpeggio();
    combo->setSelectedTransform (doomed);
    undo.undo();
    const auto own = chord (true);
    const auto ownArpeggio = motionsOf (own).front();
    place (own);
    // Read after the next clip is placed, so the test does not fix the moment when the combo drops
    // the dead choice. What counts is that the clip keeps its own arpeggio.
    EXPECT_EQ (combo->getSelectedTransform(), 0u);
    EXPECT_EQ (motionsOf (own).front(), ownArpeggio);
}

TEST_F (SketchMotion, ArrowsShowWhileTheMouseIsOverTheCombo)
{
    const auto arrows = [&]
    {
        int shown = 0;
        for (auto* child : combo->getChildren())
            if (dynamic_cast<IconButton*> (child) != nullptr && child->isVisible())
                ++shown;
        return shown;
    };
    // Relies on the order in which the combo adds its children: index 3 has to be an arrow, which
    // the assertion checks before the pointer is used.
    auto* arrow = dynamic_cast<IconButton*> (combo->getChildComponent (3));
    ASSERT_NE (arrow, nullptr);
    EXPECT_EQ (arrows(), 0);

    combo->mouseEnter (mouseEventAt (*combo, { 40, 16 }));
    EXPECT_EQ (arrows(), 2);
    renderComponent (*combo, "transform_highlight_combo_hovered");

    // Onto an arrow: the mouse is still inside.
    combo->mouseExit (mouseEventAt (*combo, { 160, 16 }));
    combo->mouseEnter (mouseEventAt (*arrow, { 5, 5 }).getEventRelativeTo (arrow));
    EXPECT_EQ (arrows(), 2);

    // At x = 200 the mouse is beyond the width of 180, unlike the exit at 160 above, so this one
    // hides the arrows.
    combo->mouseExit (mouseEventAt (*combo, { 200, 16 }));
    EXPECT_EQ (arrows(), 0);
}
} // namespace
} // namespace Tonvia::UI::Components
