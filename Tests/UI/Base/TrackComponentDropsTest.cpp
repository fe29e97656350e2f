/*
 * Exercises drag and drop on a lane by calling its drop-target functions directly, then checks the
 * clips, the painted pixels and the undo step that result. A clip is first packed with the current
 * selection into a var description, and the lane works from that. Clips, selection and the Alt
 * state therefore have to be in place before a test describes and drops. These lanes draw 3840
 * ticks, one 4/4 bar, as 100 pixels, so a drop at x 300 lands at 11520. The derived fixtures add
 * their own clips to the tracks set up by the base fixture.
 */
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Utility/DraggedItemInfo.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Base
{
namespace
{
using Details = juce::DragAndDropTarget::SourceDetails;

// Members are initialised in declaration order, and those of a derived fixture after these.
// Derived fixtures can therefore place clips on these tracks in their own member initialisers.
class TrackComponentDropsTest : public testing::Test, protected Test::LaneFixture
{
protected:
    // The selection is read at the moment of the call, so clips have to be selected before this
    // runs.
    juce::var describe (const ClipPtr& clip, bool wholeTrack = false)
    {
        return Utility::DraggedItemInfo (clip, selection.getItems(), 0.0f, wholeTrack).toVar();
    }

    // Moves over the lane at x and drops there, as the framework calls the target.
    void dragAndDrop (TrackComponent& lane, const ClipPtr& clip, int x)
    {
        const Details details (describe (clip), nullptr, { x, 20 });
        // A refused source ends this helper but not the calling test, because a fatal assertion
        // only returns from the function it stands in.
        ASSERT_TRUE (lane.isInterestedInDragSource (details));
        lane.itemDragEnter (details);
        lane.itemDragMove (details);
        lane.itemDropped (details);
    }

    // currentModifiers is global in JUCE, so the drop code sees the key without an event carrying
    // it, and the state lasts until it is set again.
    static void holdAlt (bool held)
    {
        juce::ModifierKeys::currentModifiers = held ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
    }

    // GoogleTest also runs this after a failed assertion, so a held Alt cannot turn the drops of
    // the next test into copies.
    void TearDown() override { holdAlt (false); }

    std::shared_ptr<Sequencer::Track> notes = addTrack (main());
    std::shared_ptr<Sequencer::Track> otherNotes = addTrack (main());
    // A second arrangement beside the main one, so that tests can drag a chord in from elsewhere
    // and can select clips on two arrangements at once.
    std::shared_ptr<Sequencer::Arrangement> createRow = addArrangement ("Circle of Fifths");
};

TEST_F (TrackComponentDropsTest, EachLaneTakesItsKindOfClip)
{
    const auto rowChord = placeChord (*createRow->getMasterTrack(), 0, 3840);
    const auto plain = placeNotes (*otherNotes, 0, 3840);
    const auto mainChord = placeChord (*mainMaster(), 0, 3840);
    const auto masterLane = makeLane (mainMaster());
    const auto notesLane = makeLane (notes);
    const auto rowLane = makeLane (createRow->getMasterTrack());

    struct Case
    {
        const char* name;
        // A reference, so the lanes have to be made before the table and outlive it.
        TrackComponent& lane;
        juce::var description;
        bool taken;
    };

    // The two capture rows name no clip and set the whole-track flag, which a note lane takes and
    // the Main Track refuses. The same flag together with a clip means a dragged track, and the
    // note lane refuses that. The plain string stands for a drag that began somewhere else
    // entirely.
    const Case cases[] = {
        { "a Create chord on the Main Track", *masterLane, describe (rowChord), true },
        { "a plain clip on the Main Track", *masterLane, describe (plain), false },
        { "a chord on another main track", *notesLane, describe (mainChord), false },
        { "a plain clip on another main track", *notesLane, describe (plain), true },
        { "a chord on a Create row", *rowLane, describe (mainChord), false },
        { "the capture on a note lane", *notesLane, Utility::DraggedItemInfo ({}, {}, 0.0f, true).toVar(), true },
        { "the capture on the Main Track", *masterLane, Utility::DraggedItemInfo ({}, {}, 0.0f, true).toVar(), false },
        { "a track drag button's lane", *notesLane, describe (plain, true), false },
        { "another source's description", *notesLane, juce::var ("text/plain"), false },
    };

    for (const auto& [name, lane, description, taken] : cases)
        EXPECT_EQ (lane.isInterestedInDragSource (Details (description, nullptr, { 10, 10 })), taken) << name;
}

TEST_F (TrackComponentDropsTest, TheImagesLeftEdgeSnapsToTheNearerGridLine)
{
    // Leaves only the snapping of itemDropped under test. It accepts any clip and records the
    // snapped x instead of changing the project, so the same clip can be dropped twice.
    struct Spy : TrackComponent
    {
        using TrackComponent::TrackComponent;
        bool interestedInDraggedClip (ClipPtr) override { return true; }
        void clipDropped (ClipPtr, juce::Point<int>, juce::Point<float> snapped) override { drops.push_back (snapped.x); }
        std::vector<float> drops;
    };

    const auto clip = placeNotes (*otherNotes, 0, 3840);
    Spy lane (processor(), notes, &timeline, &selection, &hover);

    // The grid lines are 100 pixels apart. 149 is 49 away from 100 and goes back to it, while 150
    // is exactly halfway and goes up to 200.
    for (const auto x : { 149, 150 })
        lane.itemDropped (Details (describe (clip), nullptr, { x, 10 }));

    EXPECT_EQ (lane.drops, (std::vector<float> { 100.0f, 200.0f }));
}

class NeighbourDropTest : public TrackComponentDropsTest
{
protected:
    // H is two bars from 3840; the dragged clip is one bar on another track of the arrangement.
    ClipPtr neighbour = placeNotes (*notes, 3840, 7680);
    ClipPtr dragged = placeNotes (*otherNotes, 0, 3840);
    // Declared after the clips, so the lane is built over a track that already holds the
    // neighbour.
    std::unique_ptr<TrackComponent> lane = makeLane (notes);

    void SetUp() override { selection.addItem (dragged, true); }

    // Hovers without dropping, so the lane still has its indicator to paint and no clip has moved.
    // H starts at x 100 and its view one pixel further in, so the outline is sampled at 101 and
    // the insert bar just before the start at 99.
    juce::Colour indicatorAt (int x)
    {
        const Details details (describe (dragged), nullptr, { x, 20 });
        lane->itemDragEnter (details);
        lane->itemDragMove (details);
        return Tonvia::Test::renderComponent (*lane, "lane drag indicator " + juce::String (x)).getPixelAt (x == 190 ? 101 : 99, 26);
    }
};

// H covers x 100 to 300, so 190 is 10 pixels from its middle. The clips trade lengths as well as
// places: the one-bar clip becomes 7680 long at 3840, and H shrinks to 3840 at 0 on the other
// track.
TEST_F (NeighbourDropTest, NearTheMiddleTheOutlineShowsAndAMoveSwaps)
{
    EXPECT_GT (indicatorAt (190).getBrightness(), 0.8f) << "H's outline";
    const auto before = json();

    dragAndDrop (*lane, dragged, 190);

    EXPECT_EQ (notes->getClipStart (dragged->getUid()), 3840.0);
    EXPECT_EQ (notes->getClipLength (dragged->getUid()), 7680.0);
    EXPECT_EQ (otherNotes->getClipStart (neighbour->getUid()), 0.0);
    EXPECT_EQ (otherNotes->getClipLength (neighbour->getUid()), 3840.0);
    expectOneStep ("TrackComponent::clipDropped", before, json(), &LaneFixture::json);
}

// Called outside a drop, the swap is recorded under its own name. Inside a drop the same change
// belongs to the clipDropped step, so one undo takes back the whole drop.
TEST_F (NeighbourDropTest, ASwapOnItsOwnIsAStepOfItsOwn)
{
    const auto before = json();

    lane->swapClipNotes (neighbour, dragged);

    EXPECT_EQ (otherNotes->getClipStart (neighbour->getUid()), 0.0);
    EXPECT_EQ (notes->getClipLength (dragged->getUid()), 7680.0);
    expectOneStep ("TrackComponent::SwapClips", before, json(), &LaneFixture::json);
}

// The position is that of the swap test, and Alt alone makes the difference. The neighbour leaves
// the arrangement, and a copy with a new uid takes over both its start and its length of 7680.
TEST_F (NeighbourDropTest, WithAltTheNeighbourIsReplacedByACopy)
{
    const auto before = json();
    holdAlt (true);

    dragAndDrop (*lane, dragged, 190);

    EXPECT_EQ (main().getClip (neighbour->getUid()), nullptr);
    const auto copy = notes->getClipAtTime (3840.0);
    // A uid of 0 means that no clip was found, so this has to hold before the uid is used below.
    ASSERT_NE (copy, 0u);
    EXPECT_NE (copy, dragged->getUid());
    EXPECT_EQ (notes->getClipLength (copy), 7680.0);
    EXPECT_TRUE (otherNotes->hasClip (dragged->getUid())) << "a copy leaves the original";
    expectOneStep ("TrackComponent::clipDropped", before, json(), &LaneFixture::json);
}

// 105 is 5 pixels past H's start, near enough to insert instead of swap. The clip keeps its own
// length of 3840, and H moves on by just that much, from 3840 to 7680.
TEST_F (NeighbourDropTest, NearTheGridLineTheClipIsInsertedAndPushesTheNeighbour)
{
    EXPECT_GT (indicatorAt (105).getBrightness(), 0.8f) << "the bar at H's start";
    const auto before = json();

    dragAndDrop (*lane, dragged, 105);

    EXPECT_NEAR (notes->getClipStart (dragged->getUid()), 3840.0, 0.001);
    EXPECT_EQ (notes->getClipLength (dragged->getUid()), 3840.0);
    EXPECT_NEAR (notes->getClipStart (neighbour->getUid()), 7680.0, 0.001);
    EXPECT_FALSE (otherNotes->hasClip (dragged->getUid()));
    expectOneStep ("TrackComponent::clipDropped", before, json(), &LaneFixture::json);
}

// The source chord is 7000 long, and that length is not carried over. The copy gets one bar of the
// host's meter, counted in quarters of 960, so 3/4 gives 2880. A numerator of 0 would give a clip
// of no length, so it falls back to 3840.
TEST_F (TrackComponentDropsTest, AChordFromElsewhereIsOneBarOfTheMeter)
{
    struct Case
    {
        int numerator;
        double length;
    };

    for (const auto& [numerator, length] : { Case { 4, 3840.0 }, Case { 3, 2880.0 }, Case { 0, 3840.0 } })
    {
        // The meter is set before the block runs, because a processor reads its play head while it
        // processes a block.
        host.playHead.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, 4 });
        host.runBlock();
        const auto chord = placeChord (*createRow->getMasterTrack(), 0, 7000);
        const auto lane = makeLane (mainMaster());
        const auto before = text();

        dragAndDrop (*lane, chord, 1000);

        const auto copy = mainMaster()->getClipAtTime (38400.0);
        EXPECT_EQ (mainMaster()->getClipLength (copy), length) << numerator << "/4";
        expectOneStep ("TrackComponent::clipDropped", before, text());
        forget (*lane);
    }
}

// The first clip will land on 11520 to 15360. The three unselected clips lie in its way: one
// reaches over the start of that range, one lies inside it and one reaches over its end.
class GroupDropTest : public TrackComponentDropsTest
{
protected:
    ClipPtr first = placeNotes (*notes, 0, 3840);
    ClipPtr second = placeNotes (*otherNotes, 7680, 3840);
    ClipPtr overlapped = placeNotes (*notes, 10000, 2000);
    ClipPtr covered = placeNotes (*notes, 12000, 1000);
    ClipPtr tail = placeNotes (*notes, 15000, 1000);
    // Selected with the others but in a different arrangement, which shows that a group drop stays
    // within the arrangement of the dragged clip.
    ClipPtr browseClip = placeNotes (*createRow->getMasterTrack(), 0, 3840);
    std::unique_ptr<TrackComponent> lane = makeLane (notes);

    void SetUp() override
    {
        for (const auto& clip : { first, second, browseClip })
            selection.addItem (clip, true);
    }
};

// The first clip moves from 0 to 11520, and the second by the same distance from 7680 to 19200.
// Clips in the way lose just the covered part: 11520 - 10000 leaves 1520 of the overlapped one,
// and the tail keeps 16000 - 15360 = 640.
TEST_F (GroupDropTest, AGroupMoveKeepsEachClipOnItsTrackAndCutsWhatItCovers)
{
    const auto before = json();

    dragAndDrop (*lane, first, 300);

    EXPECT_EQ (notes->getClipStart (first->getUid()), 11520.0);
    EXPECT_EQ (otherNotes->getClipStart (second->getUid()), 19200.0);
    EXPECT_EQ (notes->getClipLength (overlapped->getUid()), 1520.0);
    EXPECT_EQ (main().getClip (covered->getUid()), nullptr);
    EXPECT_EQ (notes->getClipStart (tail->getUid()), 15360.0);
    EXPECT_EQ (notes->getClipLength (tail->getUid()), 640.0);
    EXPECT_EQ (createRow->getMasterTrack()->getClipStart (browseClip->getUid()), 0.0) << "another page's selected clip stays";
    expectOneStep ("TrackComponent::clipDropped", before, json(), &LaneFixture::json);
}

// Three clips are selected but two copies result, since the third belongs to another arrangement.
// The copies replace the originals in the selection, and they cut what they cover just as a move
// does.
TEST_F (GroupDropTest, AGroupCopyLeavesTheOriginalsAndSelectsTheCopies)
{
    const auto before = json();
    holdAlt (true);

    dragAndDrop (*lane, first, 300);

    EXPECT_EQ (notes->getClipStart (first->getUid()), 0.0);
    EXPECT_EQ (otherNotes->getClipStart (second->getUid()), 7680.0);
    EXPECT_EQ (main().getClip (covered->getUid()), nullptr);
    const auto copies = selection.getItems();
    ASSERT_EQ (copies.size(), 2u);
    for (const auto& copy : copies)
        EXPECT_TRUE (copy != first && copy != second);
    EXPECT_NE (notes->getClipAtTime (11520.0), 0u);
    EXPECT_NE (otherNotes->getClipAtTime (19200.0), 0u);
    expectOneStep ("TrackComponent::clipDropped", before, json(), &LaneFixture::json);
}
} // namespace
} // namespace Tonvia::UI::Base

namespace Tonvia::UI::Base
{
namespace
{
// A state restore destroys every arrangement while the page still holds its selected clips.
TEST_F (TrackComponentDropsTest, ClipsSelectedBeforeARestoreAreSkipped)
{
    // This shared pointer keeps the clip object alive after its arrangement is gone, as a page's
    // selection would.
    const auto held = placeNotes (*notes, 0, 3840);
    const auto lane = makeLane (notes);
    auto* handle = lane->getClipComponent (held)->getChildComponent (0);
    selection.addItem (held, true);
    // Described while the clip is still live, because a description made after the restore would
    // hold no clips.
    const auto described = describe (held);

    auto& project = processor().getProject();
    // Restoring the project from its own saved text brings back the same content and uids in new
    // objects, so what changes is object identity.
    project.deserialize (Sequencer::SerializedData::fromJSONString (project.serialize().toJSONString()));
    ASSERT_EQ (held->getLiveArrangement(), nullptr);

    EXPECT_TRUE (Utility::DraggedItemInfo (held, selection.getItems(), 0.0f, false).clips.empty()) << "a drag describes no gone clip";

    // A full press, drag and release on the old lane, which has to get through the gesture
    // although its clip no longer has an arrangement.
    lane->mouseDown (Tonvia::Test::mouseEventAt (*handle, { 1.0f, 10.0f }));
    lane->mouseDrag (Tonvia::Test::mouseEventAt (*handle, { 60.0f, 10.0f }, {}, { 1.0f, 10.0f }));
    lane->mouseUp (Tonvia::Test::mouseEventAt (*handle, { 60.0f, 10.0f }, {}, { 1.0f, 10.0f }));

    // Found again by uid, because the old pointer still refers to the track from before the
    // restore.
    const auto freshNotes = project.getArrangement (main().getUid())->getTrack (notes->getUid());
    ASSERT_NE (freshNotes, nullptr);
    const auto freshLane = makeLane (freshNotes);
    const auto before = text();
    // These calls pass the gone clip itself or find it in the selection, so they do not go through
    // a description that would have left it out.
    freshLane->clipDropped (held, { 300, 20 }, { 300.0f, 20.0f });
    freshLane->insertClipAtXFloat (held, nullptr, 300.0f, false);
    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    freshLane->paintMultiClipDragIndicators (g);
    EXPECT_EQ (text(), before) << "the gone clip is placed nowhere";

    // The description names uids, which now name the restored clip.
    const Details details (described, nullptr, { 300, 20 });
    freshLane->itemDragEnter (details);
    freshLane->itemDragMove (details);
    freshLane->itemDropped (details);
    EXPECT_NE (freshNotes->getClipAtTime (11520.0), 0u);
    forget (*freshLane);
}
} // namespace
} // namespace Tonvia::UI::Base

namespace Tonvia::UI::Base
{
namespace
{
class CaptureDropTest : public TrackComponentDropsTest
{
protected:
    void dropCapture (TrackComponent& lane)
    {
        const Details details (Utility::DraggedItemInfo ({}, {}, 0.0f, true).toVar(), nullptr, { 10, 10 });
        ASSERT_TRUE (lane.isInterestedInDragSource (details));
        lane.itemDropped (details);
    }
};

// No MIDI has been captured here. The number of undo actions is compared besides the text, because
// creating a clip and removing it again would leave the text equal and still add actions.
TEST_F (CaptureDropTest, WithoutAUsableNoteNothingIsLeftBehind)
{
    const auto lane = makeLane (notes);
    const auto before = text();
    const auto steps = undoManager().getNumActionsInCurrentTransaction();

    dropCapture (*lane);

    EXPECT_EQ (text(), before);
    EXPECT_EQ (undoManager().getNumActionsInCurrentTransaction(), steps);
    EXPECT_TRUE (notes->getClips().empty());
}

// Played at 90 BPM, where 32000 samples at 48 kHz are one quarter note.
TEST_F (CaptureDropTest, ThePlayedCaptureBecomesAnImportedClipBehindTheLastClip)
{
    const auto lane = makeLane (notes);
    const auto otherLane = makeLane (otherNotes);
    placeNotes (*notes, 0, 7680);
    host.playHead.position.setBpm (90.0);
    // At this tempo sample 32000 falls on 960, 64000 on 1920 and 128000 on 3840. The first note
    // thus keeps its distance of one quarter from the start of the capture, and the whole fills
    // one bar.
    const auto recording = host.captureMidi ({ { juce::MidiMessage::controllerEvent (1, 64, 127), 0 },
                                               { juce::MidiMessage::noteOn (1, 60, 0.8f), 32000 },
                                               { juce::MidiMessage::noteOff (1, 60), 64000 },
                                               { juce::MidiMessage::noteOn (1, 64, 0.8f), 64000 },
                                               { juce::MidiMessage::noteOff (1, 64), 128000 } });
    ASSERT_NE (recording, nullptr);

    struct Case
    {
        const char* name;
        TrackComponent& lane;
        Sequencer::Track& track;
        double start;
    };

    // Both rows drop the same capture, so the first drop must not use it up.
    for (const auto& [name, target, track, start] : { Case { "behind a clip ending at 7680", *lane, *notes, 7680.0 },
                                                      Case { "on an empty lane", *otherLane, *otherNotes, 0.0 } })
    {
        const auto before = text();
        dropCapture (target);

        const auto uid = track.getClipAtTime (start);
        const auto clip = main().getClip (uid);
        ASSERT_NE (clip, nullptr) << name;
        EXPECT_EQ (track.getClipStart (uid), start) << name;
        EXPECT_EQ (track.getClipLength (uid), 3840.0) << name;
        EXPECT_EQ (clip->properties.getOrDefault ("name", std::string {}), "imported") << name;

        juce::MidiMessageSequence exported;
        clip->exportMidiMessages (exported, -1.0f);
        std::vector<std::tuple<int, double, double>> played;
        // A note-on without a matching note-off is passed over, since its end time could not be
        // read.
        for (const auto* event : exported)
            if (event->message.isNoteOn() && event->noteOffObject != nullptr)
                played.emplace_back (event->message.getNoteNumber(), event->message.getTimeStamp(), event->noteOffObject->message.getTimeStamp());
        EXPECT_EQ (played, (std::vector<std::tuple<int, double, double>> { { 60, 960.0, 1920.0 }, { 64, 1920.0, 3840.0 } })) << name;

        expectOneStep ("TrackComponent::itemDropped", before, text());
    }

    forget (*lane);
    forget (*otherLane);
}
} // namespace
} // namespace Tonvia::UI::Base
