/*
 * Plays two user journeys through the whole plugin editor: mouse and key input enters through the
 * page and the window's peer, and results are read back from the sequencer data, the playback
 * engines, the rendered audio and the widgets. The fixture prepares plugins, tracks and a clip
 * first and builds the page on top of them. Within a test the steps share one running session, so
 * each starts from the state the last one left. Selection and mode changes are followed by a drain
 * of posted messages before the editor is read.
 */
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PluginEditor.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Layout/ArrangerTrackViewComponent.h"
#include "UI/Layout/TrackContent.h"
#include "UI/Layout/TrackContentList.h"
#include "UI/Layout/EditorMixerComponent.h"
#include "UI/Layout/EditorMixerWrapper.h"
#include "UI/Layout/MainEditorComponent.h"

#include "Support/ArrangePageOnScreen.h"
#include "Support/LaneFixture.h"
#include "Support/ProcessorFakePlugins.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Playback::PlaybackEngine;

// The real editor on the display, on the Arrange page: a master chord, a following track whose
// clip sounds through a fake instrument, and a second track; driven through the window's peer.
class LowerPaneEndToEndTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    // The order counts: the fakes are loaded before the engines take their ids, and the undo
    // history is cleared after the last edit, so an undo in a test reaches only what that test
    // did.
    void SetUp() override
    {
        // This static setting outlives the fixture, which is why TearDown replaces it. The factory
        // returns an empty pointer, so it makes no plugin window.
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&) { return std::unique_ptr<juce::DocumentWindow>(); });
        processor().setRateAndBufferSizeDetails (Tonvia::Test::ProcessorFixture::sampleRate, Tonvia::Test::ProcessorFixture::blockSize);
        const auto instrument = fakes.add ("Tone", { "instrument" });
        effect = fakes.add ("Echo", { "state" });
        fakes.load();

        placeChord (*mainMaster(), 0.0, 3840.0);
        follower = addTrack (main());
        other = addTrack (main());
        clip = placeNotes (*follower, 0.0, 3840.0);
        engineOf (*follower).setInstrumentId (instrument);
        engineOf (*follower).setInsertId (effect, 0);
        host.runBlock();
        undoManager().clearUndoHistory();

        screen = std::make_unique<Tonvia::Test::ArrangePageOnScreen> (processor());
        page = screen->page;
    }

    void TearDown() override
    {
        // The page goes first, while the processor and the fakes it was built on still exist.
        screen.reset();
        pluginmanager::PluginInstance::setWindowFactory ({});
    }

    juce::ComponentPeer& peer() { return screen->peer(); }
    // Both the locked manager and the track's engine are dereferenced unchecked, so the track must
    // already have an engine.
    PlaybackEngine& engineOf (const Sequencer::Track& track) { return *processor().getPlaybackEngine().lock()->getEngineForTrack (track.getUid()); }
    ArrangeComponent::EditorMixerWrapper::EditorMixerComponent& pane() { return page->getLowerPane()->getContent(); }

    // The loudest sample of the next blocks.
    float renderedPeak (int blocks)
    {
        // Starting at zero makes silence give 0. Rendering also moves the host on, so two calls
        // measure different blocks.
        auto peak = 0.0f;
        for (const auto sample : host.render (blocks))
            peak = juce::jmax (peak, std::abs (sample));
        return peak;
    }

    void snapshot (const juce::String& step) { screen->snapshot ("lower pane journey " + step); }

    Tonvia::Test::ProcessorFakePlugins fakes { processor() };
    juce::String effect;
    std::shared_ptr<Sequencer::Track> follower, other;
    ClipPtr clip;
    std::unique_ptr<Tonvia::Test::ArrangePageOnScreen> screen;
    // Borrowed from screen and not to be used once screen has been reset.
    ArrangeComponent* page = nullptr;
};

TEST_F (LowerPaneEndToEndTest, EditAFollowerInTheMIDIEditorThenMixIt)
{
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (page->isShowing());
    auto& midiEditor = pane().getMidiEditor();
    ASSERT_TRUE (midiEditor.isShowing());

    page->getSelectedClips().addItem (clip, true);
    Tonvia::Test::drainPostedMessages();
    ASSERT_FALSE (midiEditor.getNotesContent().getNoteGrids().empty());
    auto& grid = *midiEditor.getNotesContent().getNoteGrids().front();
    const auto shown = std::count_if (grid.getNoteComponents().begin(), grid.getNoteComponents().end(), [] (const auto& note) { return note->isVisible(); });
    EXPECT_GT (shown, 0) << "the follower's notes show";
    // Taken before the edit, as the state that a single undo has to bring back in full.
    const auto following = json();
    snapshot ("1 midi editor");

    // A pencil press at tick 700 in the row of pitch 73 (no note of the chord): the clip detaches with the note, which sounds.
    midiEditor.setCursorMode (MIDINotesComponent::pencil);
    const auto row = static_cast<float> (grid.getHeight()) / 97.0f;
    // The 97 rows run down from pitch 120, so pitch 73 is 47 rows below the top and the extra half
    // aims at the middle of its row. Tick 700 lies between 480 and 960, so the note is expected to
    // start at 480.
    const juce::Point<float> at { midiEditor.seqTimeToXFloat (700.0), (120.0f - 73.0f + 0.5f) * row };
    // Scrolls the pressed row to the middle of the view, since a press through the window only
    // reaches what is on screen.
    auto& viewport = midiEditor.getNotesViewport();
    viewport.setViewPosition (0, static_cast<int> (at.y) - viewport.getViewHeight() / 2);
    screen->mouse.drag (grid, { at });
    auto& sequence = *clip->getNoteSequence();
    EXPECT_TRUE (sequence.properties.getOrDefault ("detached", false));
    const auto notes = sequence.getNotesSorted();
    EXPECT_TRUE (std::any_of (notes.begin(), notes.end(), [] (const auto& note) { return note.noteKey == 73 && note.timeStart == 480.0 && note.timeLength == 480.0; }));
    EXPECT_GT (renderedPeak (2), 0.0f) << "the preview sounds through the fake instrument";
    snapshot ("2 drawn");

    ASSERT_TRUE (peer().handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    // The default is the opposite of the expected value, so a missing property fails the check
    // too.
    EXPECT_FALSE (sequence.properties.getOrDefault ("detached", true));
    EXPECT_TRUE (json() == following) << "one undo: following again";

    // The mixer tab: dragging the follower's fader down lowers its volume, the sound and the meter.
    processor().getParameterManager().setValue ("arrange_edit_mode", 1, true);
    Tonvia::Test::drainPostedMessages();
    auto& mixer = pane().getMixer();
    ASSERT_TRUE (mixer.isShowing());
    // Index 1 is the follower's strip and index 2 the other track's, so three channels are needed.
    ASSERT_GE (mixer.getChannels().size(), 3u);
    auto& strip = *mixer.getChannels()[1];
    auto& fader = strip.getVolumeFader();
    snapshot ("3 mixer");

    // Previews the same note and renders one block each time, so that the two peaks differ by the
    // fader and not by the material.
    const auto loud = [&] {
        grid.previewNote (grid.getNoteComponents().front());
        return renderedPeak (1);
    };
    const auto before = loud();
    // Read straight after loud(), so it is the level of the block that carried the previewed note.
    const auto meterBefore = engineOf (*follower).getLastOutputLevel (0);
    const auto centre = fader.getLocalBounds().getCentre().toFloat();
    screen->mouse.drag (fader, { centre, centre + juce::Point<float> (0.0f, 10.0f), centre + juce::Point<float> (0.0f, 40.0f) });
    EXPECT_LT (fader.getValue(), 0.0) << "inst_vol_id went down";
    // One block runs between the drag and the second measurement, so the new volume is not judged
    // by the first block after the change.
    host.runBlock();
    const auto after = loud();
    EXPECT_GT (before, 0.0f);
    EXPECT_LT (after, before);
    // A callable member, checked because calling an empty one on the next line would end the test
    // badly.
    ASSERT_TRUE (fader.getChannelLevel);
    EXPECT_LT (fader.getChannelLevel (0), meterBefore) << "the meter reads the lower level";
    snapshot ("4 fader lowered");

    // The follower's first insert dragged onto the other track's first slot is copied there.
    auto& source = strip.getInsertSlot (0);
    auto& target = mixer.getChannels()[2]->getInsertSlot (0);
    const auto from = juce::Point<float> (source.getWidth() / 2.0f, source.getHeight() / 2.0f);
    // The drag takes its points relative to the pressed component, so the spot inside target is
    // converted into source's coordinates.
    const auto to = source.getLocalPoint (&target, from);
    screen->mouse.drag (source, { from, from + juce::Point<float> (8.0f, 0.0f), (from + to) / 2.0f, to });
    EXPECT_EQ (engineOf (*other).getInsertId (0), effect);
    EXPECT_EQ (engineOf (*follower).getInsertId (0), effect) << "copied, not moved";
    snapshot ("5 insert copied");
}
TEST_F (LowerPaneEndToEndTest, TheMIDIEditorsRulerFollowsItsClipDraggedAndTheDragUndone)
{
    auto& midiEditor = pane().getMidiEditor();
    const auto bar = midiEditor.getBarLength();
    // Moves the clip from bar 1 to bar 4, which leaves room to drag it three bars to the left.
    follower->setClipStart (clip->getUid(), 3.0 * bar, userEdit);
    // A later clip keeps the track, and so the editor's content, as long as it was.
    placeNotes (*follower, 7.0 * bar, bar);
    Tonvia::Test::drainPostedMessages();

    // The first bar the ruler shows, as it is numbered there.
    const auto firstShownBar = [&midiEditor, bar]
    { return 1 + static_cast<int> (std::lround (midiEditor.xFloatToSeqTime (static_cast<float> (midiEditor.getRulerViewport().getViewPositionX())) / bar)); };

    const auto lanes = page->getTrackView()->getSlaveLanes().getLanes();
    const auto lane = std::find_if (lanes.begin(), lanes.end(), [this] (const auto* content) { return content->getSequencerTrack() == follower; });
    ASSERT_NE (lane, lanes.end());
    ASSERT_FALSE ((*lane)->getClipComponents().empty());
    auto& view = *(*lane)->getClipComponents().front();
    // The clip's width stands for one bar in the drag below.
    const auto barWidth = view.getWidth();
    screen->mouse.click (view, { 20.0f, 20.0f });
    ASSERT_TRUE (page->getSelectedClips().contains (clip));
    // A view starting at 3.0 bars rounds to 3, and bars are numbered from one, hence 4.
    ASSERT_EQ (firstShownBar(), 4);
    // The pointer ends exactly three widths left of where it pressed. With a width of 100 it goes
    // through 20, 10, -130 and -280.
    screen->mouse.drag (view, { { 20.0f, 20.0f }, { 10.0f, 20.0f }, { 20.0f - 1.5f * static_cast<float> (barWidth), 20.0f },
                                { 20.0f - 3.0f * static_cast<float> (barWidth), 20.0f } });
    auto& main = screen->editor->getMainComponent();
    // The drop finishes through the message loop, so the clip's start is only read once the drag
    // is no longer active.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&main] { return ! main.isDragAndDropActive(); }));
    ASSERT_EQ (follower->getClipStart (clip->getUid()), 0.0) << "the clip went to bar 1";
    EXPECT_EQ (firstShownBar(), 1);

    ASSERT_TRUE (peer().handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    Tonvia::Test::drainPostedMessages();
    // Back at bar 4 and not at bar 1: the undo takes back the drag alone and leaves the earlier
    // setClipStart in place.
    ASSERT_EQ (follower->getClipStart (clip->getUid()), 3.0 * bar);
    EXPECT_EQ (firstShownBar(), 4);
}
} // namespace
} // namespace Tonvia::UI::Layout
