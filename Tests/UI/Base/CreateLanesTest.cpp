/*
 * Exercises the lanes of the Create page: rows that refill themselves from a dropped chord, and
 * the explore circle that seats its chords as round tiles and takes no drops. The drop tests place
 * a chord on the main master track, wrap it as drag details and call the lane's drag methods
 * directly, with no mouse involved. What the drop did is then read from the row's track, which
 * belongs to the processor and not to the lane. One test uses the bare lane and another the view
 * that contains it.
 */
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Base/ExploreTrackViewComponent.h"
#include "UI/Base/NeoRiemannianTrackViewComponent.h"
#include "UI/Base/RiemannianTrackComponent.h"
#include "UI/Style/Tooltips.h"
#include "UI/Utility/DraggedItemInfo.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using Details = juce::DragAndDropTarget::SourceDetails;

// Rows are named by index. A test uses the same index for the lane it builds and for the track it
// inspects, so both refer to the same track.
class CreateLanesTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    std::shared_ptr<Sequencer::Track> neoRow (int row)
    {
        return processor().getCreateArrangementManager()->getNeoRiemannianArrangement (row).lock()->getMasterTrack();
    }

    // Accepting chords is switched on here explicitly, and the 600 by 60 size is what the drop
    // positions in the tests are measured against.
    std::unique_ptr<RiemannianTrackComponent> makeRow (int row)
    {
        auto lane = std::make_unique<RiemannianTrackComponent> (processor(), neoRow (row), &timeline, &selection, &hover);
        lane->setCanDropChords (true);
        lane->setBounds (0, 0, 600, 60);
        return lane;
    }

    // The chord is given a scale as well as its notes, and it lives on the main track, so dropping
    // it does not start from a clip already in the row.
    ClipPtr scaledChord()
    {
        const auto chord = placeChord (*mainMaster(), 0, 3840);
        chord->getNoteSequence()->setScale (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId(), false);
        return chord;
    }

    // Only x varies between drops; y stays at 20, inside the 60 pixel row. The details name no
    // source component.
    Details at (const ClipPtr& clip, int x) { return Details (Utility::DraggedItemInfo (clip, {}, 0.0f, false).toVar(), nullptr, { x, 20 }); }
};

TEST_F (CreateLanesTest, AnEmptyRowShowsItsDropZone)
{
    struct Case
    {
        int width;
        juce::Rectangle<int> zone;
    };

    // The zone is 78 wide. In the wide row it starts at x 1, centred on x 40. In a row of 40 it is
    // centred on the row, 20 - 39 = -19, and both ends are cut off.
    for (const auto& [width, zone] : { Case { 600, { 1, 5, 78, 50 } }, Case { 40, { -19, 5, 78, 50 } } })
    {
        const auto row = makeRow (1);
        row->setSize (width, 60);
        const auto image = Tonvia::Test::renderComponent (*row, "neo-riemannian drop zone " + juce::String (width));
        // Only the part inside the picture can be checked: for the narrow row that is x 0 to 40.
        // Shrinking it by 2 keeps the check inside the zone's edge.
        const auto visible = zone.getIntersection (image.getBounds());

        EXPECT_TRUE (Tonvia::Test::anyPainted (image, visible.reduced (2))) << width;
        EXPECT_FALSE (Tonvia::Test::anyPainted (image, { zone.getRight() + 1, 0, 20, 60 })) << width;
        EXPECT_FALSE (Tonvia::Test::anyPainted (image, { 0, 0, width, 4 })) << width;
    }
}

TEST_F (CreateLanesTest, AChordDroppedOnARowsStartRefillsItWithoutAnUndoStep)
{
    const auto chord = scaledChord();
    const auto row = makeRow (2);
    auto drops = 0;
    row->onDrop = [&drops] { ++drops; };

    // Entering at x 100 is already past the zone, which ends at x 79, and nothing may be drawn
    // from there on.
    row->itemDragEnter (at (chord, 100));
    EXPECT_FALSE (Tonvia::Test::anyPainted (Tonvia::Test::renderComponent (*row), { 100, 0, 500, 60 }));

    row->itemDropped (at (chord, 90));
    EXPECT_EQ (neoRow (2)->getNumClips(), 0u) << "beyond the zone nothing happens";
    EXPECT_EQ (drops, 0);

    // The history is emptied just before the accepted drop, so anything that can be undone
    // afterwards must come from the drop itself.
    undoManager().clearUndoHistory();
    row->itemDropped (at (chord, 60));

    EXPECT_EQ (drops, 1);
    EXPECT_GE (neoRow (2)->getNumClips(), 2u) << "the chord and its transformations";
    EXPECT_FALSE (undoManager().canUndo()) << "a refill, as every Create row rewrite, is no step";
    EXPECT_EQ (row->getNumClips(), static_cast<int> (neoRow (2)->getNumClips()));
}

// The track's own clips are detached first so that tile index and chord index agree. Sixteen
// chords are then laid end to end.
TEST_F (CreateLanesTest, TheExploreCircleSeatsSixteenTiles)
{
    const auto explore = processor().getCreateArrangementManager()->getExploreArrangement().lock();
    const auto track = explore->getMasterTrack();
    for (const auto uid : track->getClips())
        track->detachClip (uid, userEdit);
    for (int index = 0; index < 16; ++index)
        placeChord (*track, index * 3840.0, 3840.0);

    ExploreTrackViewComponent view (processor(), track, &selection);
    view.setSize (400, 400);
    const auto& tiles = view.getTrackComponent().getClipComponents();
    ASSERT_EQ (tiles.size(), 16u);

    // In a 400 square the middle is (200, 200). Tile 0 is centred at (200, 275), 75 below it, and
    // tile 5 at (200, 40), 160 above it, so the tiles sit at different distances from the middle.
    EXPECT_EQ (tiles[0]->getBounds(), (juce::Rectangle<int> { 164, 239, 72, 72 }));
    EXPECT_EQ (tiles[5]->getBounds(), (juce::Rectangle<int> { 164, 4, 72, 72 }));

    for (size_t index = 0; index < tiles.size(); ++index)
    {
        auto* chord = dynamic_cast<ChordComponent*> (tiles[index].get());
        ASSERT_NE (chord, nullptr);
        EXPECT_TRUE (chord->getIsRound());
        // Light tiles are 1, 2 and 11 to 15; dark ones are 3, 4 and 6 to 10. Tiles 0 and 5 belong
        // to neither group and keep the plain preview tooltip.
        const auto light = index == 1 || index == 2 || index >= 11;
        const auto dark = ! light && index != 0 && index != 5;
        EXPECT_EQ (chord->getTooltip(), light ? Tooltips::ChordExploreLight : dark ? Tooltips::ChordExploreDark : Tooltips::ChordPreview) << index;
    }

    const auto chord = placeChord (*mainMaster(), 0, 3840);
    EXPECT_FALSE (view.getTrackComponent().isInterestedInDragSource (at (chord, 10)));
    Tonvia::Test::renderComponent (view, "explore circle");
}

TEST_F (CreateLanesTest, AChordDroppedOnAnEmptyRowOfItsViewLeadsWithTheChordsNotes)
{
    const auto chord = scaledChord();
    NeoRiemannianTrackViewComponent view (processor(), neoRow (0), &selection);
    view.setSize (1194, 60);
    // The row has to start empty, or the count of six below would not be the work of the drop.
    ASSERT_EQ (neoRow (0)->getNumClips(), 0u);

    auto& lane = view.getTrackComponent();
    // Enter, move and drop are sent in the order a real drag delivers them, at x 40, the middle of
    // the zone.
    lane.itemDragEnter (at (chord, 40));
    lane.itemDragMove (at (chord, 40));
    lane.itemDropped (at (chord, 40));

    const auto& row = neoRow (0)->getArrangement();
    const auto uids = neoRow (0)->getClips();
    ASSERT_EQ (uids.size(), 6u) << "the chord and its five transformations";

    // Checks every clip and not just the first, so a transformation that came out with missing
    // notes is caught too.
    for (const auto uid : uids)
        EXPECT_EQ (row.getClip (uid)->getNoteSequence()->getNotes().size(), 3u) << uid;
}

} // namespace
} // namespace Tonvia::UI::Components
