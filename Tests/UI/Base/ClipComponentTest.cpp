/*
 * Checks how a clip's view draws its notes, mute, selection and name, and how mouse gestures on it
 * change the clip or the project. The drawing tests use a lone view of fixed size. Tests that need
 * a lane around the view, such as dragging or deleting, build one and ask it for the clip's view.
 * Both kinds share the fixture's selection and hover state, and edits are judged by comparing the
 * project's JSON before and after.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Base/ClipComponent.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// The fixture base is constructed before the members, which is why the notes track below can be
// made in a member initialiser.
class ClipComponentTest : public testing::Test, protected Test::LaneFixture
{
protected:
    // Notes lie end to end, 960 long from position 0, so the default clip of 3840 holds four. Keys
    // {60, 72} give notes starting at 0 and 960.
    ClipPtr clipWithNotes (const std::vector<unsigned char>& keys, double length = 3840.0)
    {
        const auto clip = placeNotes (*notes, 0, length);
        auto start = 0.0;

        for (const auto key : keys)
        {
            clip->getNoteSequence()->createNote ({ key, 100, start, 960.0 }, userEdit);
            start += 960.0;
        }

        return clip;
    }

    // A lone view at the design size: its fractional rectangle is (1, 1, 80, 50) locally.
    std::unique_ptr<ClipComponent> makeView (const ClipPtr& clip)
    {
        auto view = std::make_unique<ClipComponent> (processor(), clip, &selection, &hover, true);
        view->setFloatBounds ({ 0.0f, 0.0f, 80.0f, 50.0f });
        return view;
    }

    // Tops come back in the order of the view's bars, which the row test matches by index with the
    // keys it passed in.
    static std::vector<float> barTops (const ClipComponent& view)
    {
        std::vector<float> tops;

        for (const auto& bar : view.getNoteBars())
            tops.push_back (bar.getY());

        return tops;
    }

    // Presses at (20, 20) and releases at the given point, with Shift held throughout. Drags are
    // sent only when the two points differ. Each event also carries the press position, so the
    // view can measure how far the mouse has travelled.
    void shiftClick (ClipComponent& view, juce::Point<float> to)
    {
        const juce::Point<float> from { 20.0f, 20.0f };
        view.mouseDown (Tonvia::Test::mouseEventAt (view, from, juce::ModifierKeys::shiftModifier, from));

        if (to != from)
        {
            view.mouseDrag (Tonvia::Test::mouseEventAt (view, to, juce::ModifierKeys::shiftModifier, from));
            view.mouseDrag (Tonvia::Test::mouseEventAt (view, to, juce::ModifierKeys::shiftModifier, from));
        }

        view.mouseUp (Tonvia::Test::mouseEventAt (view, to, juce::ModifierKeys::shiftModifier, from));
    }

    std::shared_ptr<Sequencer::Track> notes = addTrack (main());
};

// The lowest note and the one a semitone above share the lowest row; the highest touches the top.
TEST_F (ClipComponentTest, NoteBarsStandInRowsFromTheLowestNote)
{
    // Expected tops are listed in the same order as the keys.
    struct Case
    {
        std::vector<unsigned char> keys;
        std::vector<float> tops;
    };

    // The bars fill 40 pixels, from y 6 to y 46, and the number of rows is the distance from
    // lowest to highest key. Keys 60 to 72 make 12 rows of about 3.33. Key 67 is seven semitones
    // up, so its top is 46 - 7 x 3.33 = 22.67, and 72 reaches 46 - 40 = 6. Keys 60 and 61 leave a
    // single row of 40, so both tops are 6.
    const auto rowOf12 = 40.0f / 12.0f;
    const std::vector<Case> cases {
        { { 60, 61 }, { 6.0f, 6.0f } },
        { { 60, 72 }, { 46.0f - rowOf12, 6.0f } },
        { { 60, 67, 72 }, { 46.0f - rowOf12, 46.0f - 7.0f * rowOf12, 6.0f } },
    };

    for (const auto& testCase : cases)
    {
        const auto view = makeView (clipWithNotes (testCase.keys));
        const auto tops = barTops (*view);
        // Stops here on a count mismatch, because the loop below indexes both lists together.
        ASSERT_EQ (tops.size(), testCase.tops.size());

        for (size_t index = 0; index < tops.size(); ++index)
            EXPECT_NEAR (tops[index], testCase.tops[index], 0.001f) << "note " << index;
    }

    // The second note starts at 960 of 3840, a quarter of the way along 78 pixels that begin at x
    // 2: 2 + 19.5 = 21.5.
    const auto spread = makeView (clipWithNotes ({ 60, 72 }));
    EXPECT_NEAR (spread->getNoteBars().getRectangle (0).getHeight(), rowOf12, 0.001f);
    EXPECT_NEAR (spread->getNoteBars().getRectangle (1).getX(), 2.0f + 78.0f / 4.0f, 0.001f) << "the second quarter of the clip";
    Tonvia::Test::renderComponent (*spread, "clip view notes 60 and 72");
}

TEST_F (ClipComponentTest, ClipsWithoutNotesOrLengthShowEmpty)
{
    const auto empty = makeView (placeNotes (*notes, 0, 3840));
    EXPECT_TRUE (empty->getNoteBars().isEmpty());

    const auto clip = clipWithNotes ({ 60 });
    notes->detachClip (clip->getUid(), userEdit);
    const auto offTrack = makeView (clip);
    EXPECT_TRUE (offTrack->getNoteBars().isEmpty()) << "a clip on no track has no length";

    const auto image = Tonvia::Test::renderComponent (*empty, "clip view empty");
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 20, 18, 40, 14 }, Stylesheet::Colours::LabelDefault, 60)) << "\"Empty\" is written";
}

// The clip is selected before either picture is taken, so the two renders differ by the mute
// alone. The same view is used for both and must pick up the changed property without being
// rebuilt.
TEST_F (ClipComponentTest, AMutedClipIsFadedOutlinedAndNamedSo)
{
    const auto clip = clipWithNotes ({ 60, 72 });
    clip->properties.set<std::string> ("name", "Verse", userEdit);
    const auto view = makeView (clip);
    selection.addItem (clip, true);
    const auto plain = Tonvia::Test::renderComponent (*view);
    clip->properties.set ("clipMute", true, userEdit);
    const auto muted = Tonvia::Test::renderComponent (*view, "clip view muted");

    // Samples the middle of a bar, away from its antialiased edges. At 30 % the alpha is 255 x 0.3
    // = 76.5, hence 76 with a tolerance of 2.
    const auto bar = view->getNoteBars().getRectangle (0).getCentre().toInt();
    EXPECT_EQ (plain.getPixelAt (bar.x, bar.y).getAlpha(), 255);
    EXPECT_NEAR (muted.getPixelAt (bar.x, bar.y).getAlpha(), 76, 2) << "the bars at 30 % alpha";
    EXPECT_GT (muted.getPixelAt (1, 25).getAlpha(), 0) << "the muted outline";
    // The point at y 48 lies below the bars, which end at y 46, so only the selection fill can
    // colour it.
    EXPECT_EQ (muted.getPixelAt (40, 48).getAlpha(), 0) << "no selection fill while muted";
    EXPECT_GT (plain.getPixelAt (40, 48).getAlpha(), 0) << "the selection fill";

    // The label is found by its place among the children, so adding or reordering children in the
    // view breaks this lookup. The cast and the assert catch that before the text is read.
    const auto* label = dynamic_cast<juce::Label*> (view->getChildComponent (2));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Verse (muted)");
    EXPECT_TRUE (label->isVisible()) << "shown while selected";
}

TEST_F (ClipComponentTest, ShiftClickMutesInOneStepAndAShiftDragDoesNot)
{
    const auto clip = clipWithNotes ({ 60 });
    const auto lane = makeLane (notes);
    auto* view = lane->getClipComponent (clip);
    ASSERT_NE (view, nullptr);
    // Snapshot taken after the lane exists, so that whatever building it may do to the project
    // does not count as part of the click's step.
    const auto before = json();

    // Two pixels of travel still count as a click.
    shiftClick (*view, { 22.0f, 20.0f });
    EXPECT_TRUE (view->getMuteState());
    expectOneStep ("Properties::setAny", before, json(), &LaneFixture::json);

    const auto muted = json();
    // This one travels 40 pixels, from x 20 to x 60. Had it counted as a click it would have
    // toggled the mute off again, so an unchanged state and unchanged JSON show it was ignored.
    shiftClick (*view, { 60.0f, 20.0f });
    EXPECT_TRUE (view->getMuteState()) << "a drag of more than 24 pixels is no click";
    EXPECT_EQ (json(), muted);
}

// Both clips are selected, but only the first is grabbed. The second has to follow its visibility
// through the whole gesture: hidden while moving, shown while Alt is down, hidden again once Alt
// is let go, and shown after release.
TEST_F (ClipComponentTest, ADragHidesTheLanesSelectedViewsUntilAltOrRelease)
{
    const auto first = clipWithNotes ({ 60 });
    const auto second = placeNotes (*notes, 3840, 3840);
    const auto lane = makeLane (notes);
    auto* grabbed = lane->getClipComponent (first);
    auto* other = lane->getClipComponent (second);
    selection.addItem (first, true);
    selection.addItem (second, true);

    Tonvia::Test::MouseDrag drag { *grabbed, { 20.0f, 20.0f } };
    drag.press();
    drag.to ({ 40.0f, 20.0f });
    drag.to ({ 60.0f, 20.0f });
    EXPECT_FALSE (grabbed->isVisible());
    EXPECT_FALSE (other->isVisible());
    EXPECT_FALSE (grabbed->getDragImage().isNull());

    // The modifier state is a global of the framework, set by hand here to stand for a held Alt
    // key. It is cleared again below, both to resume the plain move and to keep Alt from leaking
    // into later tests.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    drag.to ({ 70.0f, 20.0f });
    EXPECT_TRUE (grabbed->isVisible()) << "Alt copies: the originals stay";
    EXPECT_TRUE (other->isVisible());

    juce::ModifierKeys::currentModifiers = {};
    drag.to ({ 80.0f, 20.0f });
    EXPECT_FALSE (other->isVisible());
    drag.release();
    EXPECT_TRUE (grabbed->isVisible());
    EXPECT_TRUE (other->isVisible());
}

TEST_F (ClipComponentTest, ADoubleClickBringsTheMidiEditor)
{
    const auto view = makeView (clipWithNotes ({ 60 }));
    auto& parameters = processor().getParameterManager();

    // Starting from 1 shows that the double click changes the mode to 0; starting from 0 shows
    // that it sets the value and does not toggle it.
    for (const auto mode : { 1.0f, 0.0f })
    {
        parameters.setValueFloat ("arrange_edit_mode", mode, false);
        view->mouseDoubleClick (Tonvia::Test::mouseEventAt (*view, { 10.0f, 10.0f }, {}, { 10.0f, 10.0f }, 2));
        EXPECT_EQ (parameters.getValue ("arrange_edit_mode"), 0.0f) << "from " << mode;
    }
}

TEST_F (ClipComponentTest, TheFirstMotionNamesTheClipWithoutAnUndoStep)
{
    const auto clip = clipWithNotes ({ 60 });
    // The view is made before the motion is attached and stays alive to the end of the test,
    // though nothing reads it afterwards.
    const auto view = makeView (clip);
    auto& project = processor().getProject();
    const auto motion = project.createTransform<Sequencer::Arpeggio::Transform> (true, userEdit);
    clip->getNoteSequence()->attachTransform (motion, userEdit);

    const auto title = project.getTransform<Sequencer::Arpeggio::Transform> (motion).lock()->getTitle().toStdString();
    // An unnamed clip reads back as an empty string through the default, so an empty title would
    // make the comparison below pass without any rename.
    ASSERT_FALSE (title.empty());
    EXPECT_EQ (clip->properties.getOrDefault<std::string> ("name", {}), title);

    // One step is taken back, yet the name remains. A rename recorded along with the attachment
    // would have vanished here.
    ASSERT_TRUE (undoManager().undo());
    EXPECT_EQ (clip->properties.getOrDefault<std::string> ("name", {}), title) << "the rename was never recorded";
}

// Two of three clips are selected and the button of only one is pressed. Both selected clips must
// go, the third must stay, and the whole deletion must form a single undo step.
TEST_F (ClipComponentTest, TheCloseButtonDeletesTheSelectionInOneStep)
{
    const auto first = clipWithNotes ({ 60 });
    const auto second = placeNotes (*notes, 3840, 3840);
    const auto kept = placeNotes (*notes, 7680, 3840);
    const auto lane = makeLane (notes);
    auto* view = lane->getClipComponent (first);
    selection.addItem (first, true);
    selection.addItem (second, true);
    const auto before = json();

    // Hovering comes first because it is what makes the button visible.
    hover.setHoverItem (first);
    // The button is taken as the view's last child, so a child added after it would break this
    // lookup.
    auto* close = dynamic_cast<juce::Button*> (view->getChildComponent (view->getNumChildComponents() - 1));
    ASSERT_NE (close, nullptr);
    EXPECT_TRUE (close->isVisible()) << "shown while hovered";

    // The lane drops this view, and the button, while the button's click still runs.
    view->mouseDown (Tonvia::Test::mouseEventAt (*close, { 4.0f, 4.0f }, {}, { 4.0f, 4.0f }));
    // A triggered click is posted as a message and does not run at once, so the queue is drained
    // before the results are read. After that the view and button pointers must not be used.
    close->triggerClick();
    Tonvia::Test::drainPostedMessages();

    EXPECT_EQ (notes->getClips(), std::vector<unsigned int> { kept->getUid() });
    EXPECT_TRUE (selection.getItems().empty());
    EXPECT_EQ (processor().getLivePlaybackEngine().getCurrentlyPlayingClip().clipUid, 0u) << "a press on the button plays nothing";
    expectOneStep ("ClipComponent::deleteButtonPressed", before, json(), &LaneFixture::json);
}
} // namespace
} // namespace Tonvia::UI::Components
