#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/Note.h"
#include "Sequencer/Arrangement.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Components/CircleOfFifths.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Tonvia::UI::Base
{
namespace
{
using Components::ChordComponent;

// The Browse chord-set row and the Main Track, each a real lane over the processor's project:
// a chord auditioned, hovered, added to the Main Track and deleted there with its neighbour.
class ViewsEndToEndTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    ChordComponent& tileOf (TrackComponent& lane, const ClipPtr& clip)
    {
        auto* tile = dynamic_cast<ChordComponent*> (lane.getClipComponent (clip));
        EXPECT_NE (tile, nullptr);
        return *tile;
    }

    unsigned int playingClip()
    {
        host.runBlock();
        auto& live = processor().getLivePlaybackEngine();
        live.timerCallback();
        return live.getCurrentlyPlayingClip().clipUid;
    }

    // Uid, start and length of each clip of the track. (A view that finds a motion on its clip
    // renames the clip unrecorded, so the project's text is no measure once views were rebuilt.)
    std::vector<std::tuple<unsigned int, double, double>> placements (const Sequencer::Track& track)
    {
        std::vector<std::tuple<unsigned int, double, double>> result;

        for (const auto uid : track.getClips())
            result.emplace_back (uid, track.getClipStart (uid), track.getClipLength (uid));

        return result;
    }

    std::vector<int> hoveredKeys() { return processor().getKeyboardState().getKeysForState (KeyStateBitSet::HoveredChordNote, true); }

    std::shared_ptr<Sequencer::Track> chordSetRow = processor().getChordSetArrangement()->getMasterTrack();
};

TEST_F (ViewsEndToEndTest, AChordFromTheChordSetRowToTheMainTrackAndBack)
{
    const auto setChord = placeChord (*chordSetRow, 0, 3840);
    const auto firstMain = placeChord (*mainMaster(), 0, 3840);
    const auto secondMain = placeChord (*mainMaster(), 3840, 3840);
    const auto setLane = makeLane (chordSetRow);
    const auto mainLane = makeLane (mainMaster());
    auto& setTile = tileOf (*setLane, setChord);
    undoManager().clearUndoHistory();

    // A press auditions the chord until the release.
    const juce::Point<float> at { 30.0f, 20.0f };
    setTile.mouseEnter (Tonvia::Test::mouseEventAt (setTile, at));
    EXPECT_EQ (hoveredKeys(), (std::vector<int> { 60, 64, 67 }));
    setTile.mouseDown (Tonvia::Test::mouseEventAt (setTile, at, {}, at));
    EXPECT_EQ (playingClip(), setChord->getUid());
    EXPECT_TRUE (setTile.isPlaying());
    setTile.mouseUp (Tonvia::Test::mouseEventAt (setTile, at, {}, at));
    EXPECT_EQ (playingClip(), 0u);
    setTile.mouseExit (Tonvia::Test::mouseEventAt (setTile, at));
    EXPECT_TRUE (hoveredKeys().empty());

    // "Add to Main Track" puts a copy behind the last chord; one undo takes it away.
    const auto before = json();
    selection.clearSelection();
    selection.addItem (setChord, true);
    setTile.handleMenu (ChordComponent::addToMainTrackItem);
    ASSERT_EQ (mainMaster()->getNumClips(), 3u);
    const auto copy = mainMaster()->getClips().back();
    EXPECT_EQ (mainMaster()->getClipStart (copy), 7680.0);
    EXPECT_NE (mainLane->getClipComponent (main().getClip (copy)), nullptr) << "the Main Track shows the copy";
    Tonvia::Test::renderComponent (*mainLane, "views journey main track");
    EXPECT_EQ (undoManager().getUndoDescription(), "ChordComponent::handleMenu");
    ASSERT_TRUE (undoManager().undo());
    EXPECT_EQ (mainMaster()->getNumClips(), 2u);
    EXPECT_EQ (json(), before);

    // The close button of one main tile deletes both selected tiles, its own view among them.
    selection.clearSelection();
    selection.addItem (firstMain, true);
    selection.addItem (secondMain, true);
    const auto twoChords = placements (*mainMaster());
    auto& firstTile = tileOf (*mainLane, firstMain);
    firstTile.mouseEnter (Tonvia::Test::mouseEventAt (firstTile, at));
    firstTile.handleMenu (ChordComponent::deleteChordItem);
    EXPECT_EQ (mainMaster()->getNumClips(), 0u);
    EXPECT_TRUE (mainLane->getClipComponents().empty());
    EXPECT_TRUE (hoveredKeys().empty()) << "the deleted tile let go of the keyboard";

    EXPECT_EQ (undoManager().getUndoDescription(), "ClipComponent::deleteButtonPressed");
    ASSERT_TRUE (undoManager().undo());
    EXPECT_EQ (placements (*mainMaster()), twoChords);
    EXPECT_EQ (mainLane->getClipComponents().size(), 2u);
    Tonvia::Test::renderComponent (*setLane, "views journey chord set row");

    // Three circle-of-fifths auditions leave the undo history as it was.
    Components::CircleOfFifths circle (processor(), false);
    circle.setBounds (0, 0, 306, 306);
    circle.onKeySelected = [&circle] (std::shared_ptr<MusicTheory::Note> note, bool minor, bool) { circle.playChord (note, minor); };
    const auto undoBefore = undoManager().getUndoDescription();
    const auto redoBefore = undoManager().getRedoDescription();
    for (auto* key : { &circle.getMajorButton (0), &circle.getMajorButton (7), &circle.getMinorButton (9) })
        circle.mouseDown (Tonvia::Test::mouseEventAt (*key, { 20.0f, 20.0f }));
    circle.stopChord();
    EXPECT_EQ (processor().getC05PreviewArrangement()->getMasterTrack()->getNumClips(), 1u);
    EXPECT_EQ (undoManager().getUndoDescription(), undoBefore);
    EXPECT_EQ (undoManager().getRedoDescription(), redoBefore);
    ASSERT_TRUE (undoManager().redo());
    EXPECT_EQ (undoManager().getUndoDescription(), "ClipComponent::deleteButtonPressed") << "the auditions took no step";

    forget (*mainLane);
    forget (*setLane);
}
} // namespace
} // namespace Tonvia::UI::Base
