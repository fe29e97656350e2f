/*
 * Checks that the rows of the motion list own preview clips only while they are needed, and how a
 * preview draws its notes. The list receives two callbacks, one to create a clip and one to
 * release it, and the fixture implements them with plain counters and sets. Scrolling, changing an
 * entry and deleting the list can thus be followed through the uids alone. The drawing test uses a
 * real clip from the preview arrangement instead.
 */
#include "Support/LaneFixture.h"
#include "UI/Base/MotionPopUpMenu.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
class MotionPreviewTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    using Entry = MotionPopUpMenu::PreviewListEntry;

    // Uids count up from 1 and are not reused, so a row's new clip can be told from its old one.
    // Release reports whether the uid was still live. The callbacks capture the fixture, which
    // must outlive the list.
    std::unique_ptr<MotionPopUpMenu::PreviewList> makeList (int rows)
    {
        auto list = std::make_unique<MotionPopUpMenu::PreviewList> (
            processor(), [this] (const Entry&) { live.insert (++lastUid); return lastUid; },
            [this] (unsigned int uid) { released.push_back (uid); return live.erase (uid) > 0; });
        list->setSize (300, 220);

        std::vector<Entry> entries;
        for (int row = 0; row < rows; ++row)
            entries.push_back ({ "Motion " + juce::String (row), {}, {} });
        list->rebuild (entries);
        return list;
    }

    unsigned int lastUid = 0;
    std::set<unsigned int> live;
    std::vector<unsigned int> released;
};

TEST_F (MotionPreviewTest, OnlyRowsOnScreenHoldAPreviewClip)
{
    auto list = makeList (50);
    const auto onScreen = live.size();
    // A height of 220 shows five rows of 44; up to two more are allowed for rows the list box
    // keeps at the edges.
    EXPECT_GE (onScreen, 5u);
    EXPECT_LE (onScreen, 7u);

    // Puts row 30 at the top, at 1320 pixels, so none of the first rows is still in view.
    list->setViewPosition (0, 44 * 30);
    EXPECT_EQ (live.size(), onScreen) << "scrolling released as many as it created";
    EXPECT_FALSE (released.empty());
    EXPECT_EQ (live.count (1), 0u) << "the first row's clip went with it";

    list->setViewPosition (0, 0);
    EXPECT_EQ (live.count (1), 0u) << "a row scrolled back gets a new clip";
    // Three screens of rows were filled in turn, the first, the one at row 30 and the first again,
    // so more than two screens' worth of uids must have been handed out.
    EXPECT_GT (lastUid, 2 * onScreen);

    list.reset();
    EXPECT_TRUE (live.empty()) << "rows the list deletes release their clips";
}

TEST_F (MotionPreviewTest, TheSameEntryKeepsTheClipAndANewOneReplacesIt)
{
    auto list = makeList (1);
    auto* row = dynamic_cast<MotionPopUpMenu::PreviewListRow*> (list->getListBox().getComponentForRowNumber (0));
    ASSERT_NE (row, nullptr);
    const auto first = row->getClipUid();

    // The name is the same and only the second field differs, which is not enough to replace the
    // clip.
    row->setEntry ({ "Motion 0", "other", {} });
    EXPECT_EQ (row->getClipUid(), first);

    row->setEntry ({ "Another", {}, {} });
    EXPECT_NE (row->getClipUid(), first);
    EXPECT_EQ (released, (std::vector<unsigned int> { first }));
}

TEST_F (MotionPreviewTest, APreviewOfOnePitchDrawsOneBottomRow)
{
    auto& preview = *processor().getPreviewArrangement();
    const auto uid = preview.createNoteSequenceClip ("unison", true, userEdit);
    // A single key leaves no pitch range to divide into rows, the case in which a height could
    // otherwise not be derived.
    preview.getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { 60 }, userEdit);
    preview.getMasterTrack()->attachClip (uid, 0, 3840, userEdit);

    MotionPreviewComponent component (processor(), uid);
    component.setSize (127, 44);

    const auto& rectangles = component.getNoteRectangles();
    // With a margin of 7 above and below, the one row takes 44 - 14 = 30 pixels and ends at 44 - 7
    // = 37.
    ASSERT_EQ (rectangles.getNumRectangles(), 1);
    EXPECT_EQ (rectangles.getRectangle (0).getBottom(), 37.0f) << "against the bottom margin of 7";
    EXPECT_EQ (rectangles.getRectangle (0).getHeight(), 30.0f);

    // Uid 0 names no clip; the component must still be constructed and sized, and simply draw
    // nothing.
    MotionPreviewComponent missing (processor(), 0);
    missing.setSize (127, 44);
    EXPECT_TRUE (missing.getNoteRectangles().isEmpty());
}
} // namespace
} // namespace Tonvia::UI::Components
