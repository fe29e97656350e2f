/*
 * Tests a single note's view against an editor that records what it is told. The view forwards its
 * mouse gestures and resize events to the editor, and the recorded list of names and view pointers
 * shows what arrived and in which order. Notes are held by shared pointers, as the view needs one
 * to identify itself in these calls. Velocity line, handles and selection outline are checked
 * through pixels and child bounds.
 */
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "UI/Base/NoteComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// The note editor's part, recorded: every call with the view it names; bounds pass unchanged.
class RecordingNotesEditor : public juce::Component, public NoteComponent::Editor
{
public:
    // The recorded pointers serve only for comparison and do not keep a view alive, so a test must
    // hold its views while it inspects the calls.
    void mouseDownNoteComponent (const juce::MouseEvent&, const NoteView& view) override { record ("down", view.get()); }
    void mouseDragNoteComponent (const juce::MouseEvent&, const NoteView& view) override { record ("drag", view.get()); }
    void mouseUpNoteComponent (const juce::MouseEvent&, const NoteView& view) override { record ("up", view.get()); }
    void mouseDoubleClickNoteComponent (const juce::MouseEvent&, const NoteView& view) override { record ("double", view.get()); }
    void onConstrainedResizeStart (const NoteView& view) override { record ("start", view.get()); }
    void onConstrainerResizeEnd (const NoteView& view) override { record ("end", view.get()); }

    // Returning the proposed bounds unchanged means any limit seen in the recorded widths was
    // applied by the view before it asked the editor.
    juce::Rectangle<int> onConstrainerCheckBounds (juce::Rectangle<int> bounds, juce::Rectangle<int>, bool, bool, NoteComponent& view) override
    {
        record ("bounds", &view);
        checkedWidths.push_back (bounds.getWidth());
        return bounds;
    }

    std::vector<std::pair<std::string, NoteComponent*>> calls;
    std::vector<int> checkedWidths;

private:
    void record (const std::string& name, NoteComponent* view) { calls.emplace_back (name, view); }
};

class NoteComponentTest : public testing::Test
{
protected:
    // The caller holds the owning pointer: adding the view as a child gives the editor no
    // ownership.
    std::shared_ptr<NoteComponent> makeNote (int width, unsigned char velocity = 100)
    {
        Sequencer::TransformedNote note;
        note.noteKey = 60;
        note.noteVelocity = velocity;
        auto view = std::make_shared<NoteComponent> (editor, note, selection);
        view->setBounds (10, 0, width, 10);
        editor.addAndMakeVisible (*view);
        return view;
    }

    // Child 0 is the left handle and child 1 the right one; the tests rely on that order.
    static int handleWidth (NoteComponent& view, int index) { return view.getChildComponent (index)->getWidth(); }

    RecordingNotesEditor editor;
    NoteComponent::Selection selection;
};

TEST_F (NoteComponentTest, TheVelocityLineSpansTheBarByVelocity)
{
    const auto view = makeNote (40, 64);
    const auto image = Tonvia::Test::renderComponent (*view, "note view velocity 64");
    auto lit = 0;

    // Counts bright pixels along one row, y 4. Velocity 1 to 127 maps onto the 40 pixel bar less
    // 4, so 64 gives (64 - 1) x 36 / 126 = 18.
    for (int x = 0; x < image.getWidth(); ++x)
        lit += image.getPixelAt (x, 4).getGreen() > 200 ? 1 : 0;

    EXPECT_EQ (lit, 18) << "63 x 36 / 126";
}

TEST_F (NoteComponentTest, HandlesNarrowWithTheNote)
{
    struct Case
    {
        int width, left, right;
    };

    // Handles shrink from 3 to 2 pixels on a note of 5 and vanish on one of 2, so they do not
    // cover a tiny note entirely.
    for (const auto& testCase : { Case { 40, 3, 3 }, Case { 5, 2, 2 }, Case { 2, 0, 0 } })
    {
        const auto view = makeNote (testCase.width);
        EXPECT_EQ (handleWidth (*view, 0), testCase.left) << testCase.width;
        EXPECT_EQ (handleWidth (*view, 1), testCase.right) << testCase.width;
        // Holds at zero width too: the right handle stays against the note's right edge.
        EXPECT_EQ (view->getChildComponent (1)->getRight(), testCase.width);
    }
}

TEST_F (NoteComponentTest, AResizeNeverHandsTheEditorAWidthBelowFour)
{
    const auto view = makeNote (20);
    auto* right = view->getChildComponent (1);
    const juce::Point<float> from { 1.0f, 5.0f };
    right->mouseDown (Tonvia::Test::mouseEventAt (*right, from, {}, from));
    // The pointer moves 41 pixels left from the press at x 1, which would turn a width of 20 into
    // -21. The editor must be offered 4 instead.
    right->mouseDrag (Tonvia::Test::mouseEventAt (*right, { -40.0f, 5.0f }, {}, from));
    right->mouseUp (Tonvia::Test::mouseEventAt (*right, { -40.0f, 5.0f }, {}, from));

    // Guards the next line, which dereferences the smallest element and needs at least one.
    ASSERT_FALSE (editor.checkedWidths.empty());
    EXPECT_EQ (*std::min_element (editor.checkedWidths.begin(), editor.checkedWidths.end()), 4);
    // Start must come before the first bounds check and end after the last, so the editor can
    // treat the resize as one gesture.
    EXPECT_EQ (editor.calls.front(), std::make_pair (std::string ("start"), view.get()));
    EXPECT_EQ (editor.calls.back(), std::make_pair (std::string ("end"), view.get()));
}

TEST_F (NoteComponentTest, GesturesGoToTheEditorOnlyFromAnOwnedView)
{
    const auto view = makeNote (30);
    const juce::Point<float> at { 10.0f, 5.0f };
    view->mouseDown (Tonvia::Test::mouseEventAt (*view, at, {}, at));
    view->mouseDrag (Tonvia::Test::mouseEventAt (*view, at, {}, at));
    view->mouseUp (Tonvia::Test::mouseEventAt (*view, at, {}, at));
    view->mouseDoubleClick (Tonvia::Test::mouseEventAt (*view, at, {}, at, 2));
    const decltype (editor.calls) expected { { "down", view.get() }, { "drag", view.get() }, { "up", view.get() }, { "double", view.get() } };
    EXPECT_EQ (editor.calls, expected);

    // Emptied so that a call from the placeholder would stand out. That view lives on the stack,
    // with no shared pointer to hand to the editor.
    editor.calls.clear();
    Sequencer::TransformedNote note;
    NoteComponent placeholder (editor, note, selection);
    placeholder.mouseDown (Tonvia::Test::mouseEventAt (placeholder, at, {}, at));
    EXPECT_TRUE (editor.calls.empty()) << "a view no shared pointer owns cannot be named";
}

TEST_F (NoteComponentTest, TheSelectionOutlinesOnlyItsOwnView)
{
    // Both views share one selection, so each hears of changes that concern the other.
    const auto view = makeNote (30);
    const auto other = makeNote (30);
    const auto plain = Tonvia::Test::renderComponent (*view);

    selection.addItem (view, true);
    EXPECT_TRUE (view->isSelected());
    const auto outlined = Tonvia::Test::renderComponent (*view, "note view selected");
    EXPECT_FALSE (Tonvia::Test::sameImage (plain, outlined));

    // Selecting and deselecting the other note must leave this one selected and its picture
    // identical, pixel for pixel.
    selection.addItem (other, true);
    selection.removeItem (other, true);
    EXPECT_TRUE (view->isSelected()) << "another note's change leaves it";
    EXPECT_TRUE (Tonvia::Test::sameImage (outlined, Tonvia::Test::renderComponent (*view)));
}
} // namespace
} // namespace Tonvia::UI::Components
