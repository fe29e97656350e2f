#include "Plugin/PluginEditor.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Layout/ArrangerTrackViewComponent.h"
#include "UI/Layout/EditorMixerWrapper.h"
#include "UI/Layout/MainEditorComponent.h"

#include "Support/ArrangePageOnScreen.h"
#include "Support/LaneFixture.h"
#include "Support/MenuItems.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using ClipPtr = std::shared_ptr<Sequencer::Clip>;

// The real editor on the display, on the Arrange page: a master track of four chords and two
// following tracks of two note clips each, driven through the window's peer.
class ArrangeEndToEndTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            placeChord (*mainMaster(), 3840.0 * i, 3840.0);

        for (auto* follower : { &first, &second })
        {
            *follower = addTrack (main());
            for (int i = 0; i < 2; ++i)
                followerClips.push_back (placeNotes (**follower, 3840.0 * i, 3840.0));
        }

        screen = std::make_unique<Tonvia::Test::ArrangePageOnScreen> (processor());
        page = screen->page;
    }

    void TearDown() override { screen.reset(); }

    juce::ComponentPeer& peer() { return screen->peer(); }

    // Points are the page's.
    void drag (std::initializer_list<juce::Point<float>> path, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        screen->mouse.drag (*page, path, button);
    }

    void snapshot (const juce::String& step) { screen->snapshot ("arrange journey " + step); }

    std::shared_ptr<Sequencer::Track> first, second;
    std::vector<ClipPtr> followerClips;
    std::unique_ptr<Tonvia::Test::ArrangePageOnScreen> screen;
    ArrangeComponent* page = nullptr;
};

TEST_F (ArrangeEndToEndTest, LassoDeleteUndoDeleteTrackLoopAndPlay)
{
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (page->isShowing()) << "main_tabs 2 shows the Arrange page";
    auto& view = *page->getTrackView();
    snapshot ("1 opened");

    // A lasso from the empty span right of the clips up over both followers' rows: the track
    // view starts at y 50; ruler 17, master 68, then 55 a row, 80 pixels a bar from x 188.
    drag ({ { 600.0f, 50.0f + 85.0f + 100.0f }, { 500.0f, 200.0f }, { 300.0f, 160.0f }, { 190.0f, 50.0f + 85.0f + 5.0f } });
    EXPECT_EQ (page->getSelectedClips().getItems(), (std::set<ClipPtr> (followerClips.begin(), followerClips.end())));
    auto* humanize = page->getLowerPane()->getHumanizeModeCombo();
    ASSERT_NE (humanize, nullptr);
    EXPECT_TRUE (humanize->isShowing());
    snapshot ("2 lassoed");

    // Backspace deletes them, Ctrl-Z brings them back.
    EXPECT_TRUE (peer().handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey)));
    for (const auto& clip : followerClips)
        EXPECT_EQ (main().getClip (clip->getUid()), nullptr);
    snapshot ("3 deleted");
    EXPECT_TRUE (peer().handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    for (const auto& clip : followerClips)
        EXPECT_NE (main().getClip (clip->getUid()), nullptr);
    snapshot ("4 restored");

    // The second follower's header: a right-click makes it the selected track for its menu.
    auto& secondHeader = *view.getSlaveHeaders().getHeaders()[1];
    const auto headerPoint = page->getLocalPoint (&secondHeader, juce::Point<float> { 60.0f, 40.0f });
    drag ({ headerPoint }, juce::ModifierKeys::rightButtonModifier);
    juce::PopupMenu::dismissAllActiveMenus();
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (page->getSelectedTrack().getItem(), second);
    const auto items = Tonvia::Test::itemsOf (secondHeader.createPopUpMenu (false));
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items.front(), (std::pair<int, juce::String> { 1, "Delete Track" }));
    secondHeader.handleMenu (TrackHeader::deleteTrack);
    EXPECT_EQ (main().getTrack (second->getUid()), nullptr);
    EXPECT_EQ (view.getSlaveHeaders().getHeaders().size(), 1u);
    snapshot ("5 track deleted");

    // The loop end marker from bar 5 (16 quarter notes, x 188 + 320) to bar 9.
    auto& transport = processor().getTransport();
    transport.setLoopPoint (0.0f, 16.0f);
    transport.dispatchPendingNotifications();
    const auto rulerY = 50.0f + 8.0f;
    drag ({ { 188.0f + 320.0f, rulerY }, { 188.0f + 400.0f, rulerY }, { 188.0f + 640.0f, rulerY } });
    transport.dispatchPendingNotifications();
    EXPECT_NEAR (transport.getLoopPointsPPQ().end, 32.0f, 1e-3f);
    snapshot ("6 loop dragged");

    // Playing moves the playhead.
    view.timerCallback();
    const auto before = view.getPlayhead().getX();
    transport.setTransportPosition (4.0);
    transport.start();
    host.runBlock (processor());
    view.timerCallback();
    EXPECT_GT (view.getPlayhead().getX(), before);
    transport.stop();
    host.runBlock (processor());
    snapshot ("7 playing");
}
} // namespace
} // namespace Tonvia::UI::Layout
