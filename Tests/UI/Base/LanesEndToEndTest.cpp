/*
 * Drives three stacked lanes in one real window with simulated mouse input, from press to finished
 * edit. A chord is dragged from a source laid over the Create row onto the main track, then
 * trimmed and cut there, and a clip is added on the note lane. Gestures go through the window, so
 * hit testing and the framework's drag and drop take part. The project is compared as text before
 * and after, and the undo history must account for exactly these edits. A second test opens a
 * chord's context menu.
 */
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MenuItems.h"
#include "Support/MessagePump.h"
#include "Support/WindowMouse.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Utility/ClipDropTarget.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Base
{
namespace
{
// Stands where a chord view of the Create row will start its drags.
struct ChordDragSource : juce::Component
{
    // Mouse drags arrive repeatedly during one gesture, so the flag lets only the first start the
    // framework's drag. It is not reset, so a source serves one drag in its life.
    void mouseDrag (const juce::MouseEvent&) override
    {
        if (started)
            return;

        started = true;
        juce::Image image (juce::Image::ARGB, 78, 50, true);
        juce::Graphics (image).fillAll (juce::Colours::white.withAlpha (0.5f));
        Utility::ClipDropTarget::startDraggingClip (clip, { clip }, this, nullptr, juce::ScaledImage (image), false);
    }

    std::shared_ptr<Sequencer::Clip> clip;
    bool started = false;
};

// Being the drag container, it must be an ancestor of both the source and the lanes. It also
// paints an opaque background for the views.
struct Window : juce::Component, juce::DragAndDropContainer
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1c1c1c)); }
};

class LanesEndToEndTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    // Lanes are 52 high at y 0, 60 and 120. The source is added after them so that it lies on top
    // of the row's first 80 pixels and receives the press. The history is cleared last, which
    // keeps the preparation out of the steps the tests count.
    void SetUp() override
    {
        source.clip = placeChord (*row->getMasterTrack(), 0, 3840);
        window.setSize (800, 180);
        for (auto [view, y] : { std::pair { &rowView, 0 }, std::pair { &masterView, 60 }, std::pair { &notesView, 120 } })
        {
            view->setBounds (0, y, 800, 52);
            window.addAndMakeVisible (*view);
        }
        window.addAndMakeVisible (source);
        source.setBounds (0, 0, 80, 52);
        window.addToDesktop (0);
        window.setVisible (true);
        undoManager().clearUndoHistory();
    }

    void TearDown() override { window.removeFromDesktop(); }

    // Points are the window's.
    void drag (std::initializer_list<juce::Point<float>> path) { mouse.drag (window, path); }
    // A path of one point has no movement, so it acts as a press and release on the spot.
    void click (juce::Point<float> at) { drag ({ at }); }

    // Order matters from here down: members are initialised as declared, so the tracks must
    // precede the views that show them, and the window must precede the mouse that refers to it.
    std::shared_ptr<Sequencer::Arrangement> row = addArrangement ("Circle of Fifths");
    std::shared_ptr<Sequencer::Track> notes = addTrack (main());
    TrackViewComponent rowView { processor(), row->getMasterTrack(), &selection, 8.0f, false };
    TrackViewComponent masterView { processor(), mainMaster(), &selection, 8.0f, false };
    TrackViewComponent notesView { processor(), notes, &selection, 8.0f, false };
    ChordDragSource source;
    Window window;
    Tonvia::Test::WindowMouse mouse { window };
};

TEST_F (LanesEndToEndTest, DragTrimCutAndAddUndoAndRedoAsFourSteps)
{
    const auto first = text();
    std::vector<std::string> steps;

    // A chord of the Create row to bar 3 of the Main Track: a one-bar copy.
    drag ({ { 20.0f, 26.0f }, { 60.0f, 50.0f }, { 120.0f, 80.0f }, { 160.0f, 86.0f }, { 162.0f, 86.0f } });
    // Bars are 3840 long, so bar 3 runs from 7680 to 11520 and 8000 falls inside it. The drop
    // ended at y 86, the middle of the master lane: 60 + 26.
    const auto copy = mainMaster()->getClipAtTime (8000.0);
    ASSERT_NE (copy, 0u) << "the framework's drag and drop reached the lane";
    EXPECT_NEAR (mainMaster()->getClipStart (copy), 7680.0, 0.01);
    EXPECT_NEAR (mainMaster()->getClipLength (copy), 3840.0, 0.01);
    // The description is read right after each gesture, while that gesture's step is still the
    // latest.
    steps.push_back (undoManager().getUndoDescription().toStdString());

    // Its right edge one bar on.
    drag ({ { 236.0f, 86.0f }, { 260.0f, 86.0f }, { 300.0f, 86.0f }, { 318.0f, 86.0f } });
    // Lengthened by one bar, the copy now ends at 15360, which leaves bar 4 inside it to be cut.
    EXPECT_NEAR (mainMaster()->getClipLength (copy), 7680.0, 0.01);
    steps.push_back (undoManager().getUndoDescription().toStdString());

    // Cut in two at bar 4.
    masterView.getTrackComponent().setCursorMode (Components::ClipComponent::cut);
    click ({ 242.0f, 86.0f });
    // Back to the normal cursor, so that cutting stays limited to the one click above.
    masterView.getTrackComponent().setCursorMode (Components::ClipComponent::normal);
    EXPECT_EQ (mainMaster()->getNumClips(), 2u);
    steps.push_back (undoManager().getUndoDescription().toStdString());

    // A clip under the second half on the note lane.
    click ({ 280.0f, 146.0f });
    // Bar 4 runs from 11520 to 15360, so 13000 finds a clip placed anywhere over its middle.
    const auto added = notes->getClipAtTime (13000.0);
    ASSERT_NE (added, 0u);
    EXPECT_NEAR (notes->getClipStart (added), 11520.0, 0.01);
    steps.push_back (undoManager().getUndoDescription().toStdString());

    EXPECT_EQ (steps, (std::vector<std::string> { "TrackComponent::clipDropped", "TrackComponent::edgeDragTransaction",
                                                  "TrackComponent::splitClip", "TrackComponent::addClipTransaction" }));
    // The drag's end is finished by the message loop, so the picture waits until no drag is
    // active.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([this] { return ! window.isDragAndDropActive(); }));
    Tonvia::Test::renderComponent (window, "lanes journey");
    const auto last = text();

    // Four undos must succeed and leave nothing more to undo. A gesture that recorded an extra
    // step, or none, fails here even if the final text were right.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE (undoManager().undo());
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_EQ (text(), first);

    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE (undoManager().redo());
    EXPECT_EQ (text(), last);
}
// Two chords are selected and a third is clicked, so the menu must be built after the selection
// has moved to the clicked chord.
TEST_F (LanesEndToEndTest, ARightClickOnAnUnselectedChordOffersWhatAppliesToItAlone)
{
    const auto first = placeChord (*mainMaster(), 0, 3840);
    const auto second = placeChord (*mainMaster(), 3840, 3840);
    const auto third = placeChord (*mainMaster(), 7680, 3840);
    selection.addItem (first, true);
    selection.addItem (second, true);
    auto* tile = masterView.getTrackComponent().getClipComponent (third);
    ASSERT_NE (dynamic_cast<Components::ChordComponent*> (tile), nullptr);

    const auto centre = tile->getLocalBounds().getCentre().toFloat();
    mouse.send (*tile, centre, juce::ModifierKeys::rightButtonModifier);
    mouse.release (*tile, centre);
    // The menu appears through the message loop. Its texts are collected before it is dismissed,
    // since they are read from the menu on screen.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([] { return ! Tonvia::Test::shownMenuItemTexts().isEmpty(); }));
    const auto items = Tonvia::Test::shownMenuItemTexts();
    juce::PopupMenu::dismissAllActiveMenus();
    // Lets the dismissal finish, so no menu messages remain for the next test.
    Tonvia::Test::drainPostedMessages();

    EXPECT_EQ (selection.getItems(), (std::set<ClipPtr> { third })) << "the press selected the chord alone";
    EXPECT_TRUE (items.contains ("Edit Chord")) << items.joinIntoString (", ");
    EXPECT_TRUE (items.contains ("Extract Voicing")) << items.joinIntoString (", ");
}
} // namespace
} // namespace Tonvia::UI::Base
