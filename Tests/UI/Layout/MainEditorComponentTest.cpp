/*
 * Tests the main component inside an open plug-in editor: the layout of its pages, its menus and
 * keys, the solo and record buttons, and the MIDI file it writes when clips are dragged out of the
 * window. The tests of the suite share one processor and one editor, so each has to leave them as
 * it found them; TearDown() resets the parameters it lists and undoes the edits, and a test that
 * changes anything else restores it itself. The standalone test builds its own pair, since the
 * kind of application is fixed when the processor is constructed. Exported files are read back
 * with JUCE for their contents and with mido for the order of events in the file.
 */
#include "UI/Layout/MainEditorComponent.h"

#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PluginEditor.h"
#include "UI/Style/Colours.h"
#include "UI/Utility/DraggedItemInfo.h"
#include "Utilities/Constants.h"

#include "Support/ComponentRender.h"
#include "Support/MenuItems.h"
#include "Support/MouseEvents.h"
#include "Support/OpenEditor.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
using Tonvia::Test::ProcessorFixture;
using Tonvia::UI::Layout::MainEditorComponent;
using Tonvia::UI::Utility::DraggedItemInfo;

constexpr double bar = 3840.0; // one 4/4 bar at 960 ticks per quarter note

// Exports go to this one fixed path in the temp folder, so tests that use it would disturb each
// other if run at the same time.
juce::File dragOutFile()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (Tonvia::Plugin::Constants::MIDI_TEMP_FILENAME);
}

/** Each track's note-ons and note-offs as (tick, note, on). */
struct NoteEvent
{
    int tick, note;
    bool on;
    // Compares tick, then note, then on. As false sorts before true, a note-off comes before a
    // note-on of the same note at the same tick, whatever their order in the file.
    auto operator<=> (const NoteEvent&) const = default;
};

using Tracks = std::vector<std::vector<NoteEvent>>;

Tracks readNotes (const juce::File& file)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    int type = 0;

    // A file that cannot be read, is not of type 1 or does not have 960 ticks per quarter note
    // gives no tracks at all, so it fails the comparison with any expected list.
    if (! stream.openedOk() || ! midi.readFrom (stream, true, &type) || type != 1 || midi.getTimeFormat() != 960)
        return {};

    Tracks tracks;

    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        // A track without notes still gets an entry, so comparing the result also checks the
        // number of tracks.
        auto& events = tracks.emplace_back();

        for (const auto* event : *midi.getTrack (t))
            if (event->message.isNoteOnOrOff())
                events.push_back ({ juce::roundToInt (event->message.getTimeStamp()), event->message.getNoteNumber(),
                                    event->message.isNoteOn() });

        // Sorting makes the result independent of how simultaneous events are ordered in the file.
        // Tests that care about that order use readWithMido().
        std::sort (events.begin(), events.end());
    }

    return tracks;
}

/** What Debian's mido reads: "type tracks" then per note "track:tick:note:on|off". */
juce::String readWithMido (const juce::File& file)
{
    // The first item holds the file type, the track count and the ticks per beat, as in "1 1 960".
    // Message times in mido are distances from the previous message, so they are summed to get
    // absolute ticks. A note-on with velocity 0 counts as a note-off, as MIDI defines it.
    const juce::String script = "import sys, mido\n"
                                "m = mido.MidiFile(sys.argv[1])\n"
                                "out = [f'{m.type} {len(m.tracks)} {m.ticks_per_beat}']\n"
                                "for i, t in enumerate(m.tracks):\n"
                                "    tick = 0\n"
                                "    for e in t:\n"
                                "        tick += e.time\n"
                                "        if e.type in ('note_on', 'note_off'):\n"
                                "            on = e.type == 'note_on' and e.velocity > 0\n"
                                "            out.append(f'{i}:{tick}:{e.note}:{\"on\" if on else \"off\"}')\n"
                                "print(' '.join(out))\n";
    juce::ChildProcess python;

    // The arguments are passed as a list, so neither the script nor the path needs quoting for a
    // shell. If Python cannot be started the result is an empty string, which fails the
    // comparison.
    if (! python.start (juce::StringArray { "/usr/bin/python3", "-c", script, file.getFullPathName() }))
        return {};

    return python.readAllProcessOutput().trim();
}

/** A chord's events in the order of `readNotes`, its note-offs at `end`. */
std::vector<NoteEvent> chordEvents (std::initializer_list<int> keys, int start, int end)
{
    std::vector<NoteEvent> events;
    for (const auto key : keys)
        events.push_back ({ start, key, true });
    for (const auto key : keys)
        events.push_back ({ end, key, false });
    // Sorted by the same rule as readNotes(), so the keys can be given in any order.
    std::sort (events.begin(), events.end());
    return events;
}

// One processor and one open editor for the suite: building them takes seconds.
class MainEditorComponentTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The editor is built on the processor, so the fixture comes first here and goes last in
        // TearDownTestSuite().
        fixture = std::make_unique<ProcessorFixture>();
        editor = std::make_unique<Tonvia::Test::OpenEditor> (*fixture->processor);
    }

    static void TearDownTestSuite()
    {
        editor.reset();
        fixture.reset();
    }

    void TearDown() override
    {
        // These are the values the tests expect to start from: the first page, the tall instrument
        // panel, and the detect panel closed and not recording.
        for (const auto& [id, value] : { std::pair { "main_tabs", 0.0f }, { "key_fret_mode", 1.0f }, { "rec_mode_component", 0.0f },
                                         { "rec_modes", 0.0f }, { "detect_rec", 0.0f } })
            parameters().setValueFloat (id, value, true);
        // Clips and tracks added as undoable edits are removed again by undoing until the history
        // is empty.
        while (processor().getUndoManager().canUndo())
            processor().getUndoManager().undo();
    }

    static Tonvia::Plugin::PluginAudioProcessor& processor() { return *fixture->processor; }
    static ParameterManager& parameters() { return processor().getParameterManager(); }
    static MainEditorComponent& main() { return (*editor)->getMainComponent(); }

    // Asks the component for files as JUCE does when a drag leaves the window. There is no source
    // component, only the description of the dragged clips. The result is true only if files are
    // offered and they may also be moved; canMove starts as false, so the component has to set it.
    static bool dragOut (const DraggedItemInfo& info, juce::StringArray& files)
    {
        bool canMove = false;
        const juce::DragAndDropTarget::SourceDetails details (info.toVar(), nullptr, {});
        return main().shouldDropFilesWhenDraggedExternally (details, files, canMove) && canMove;
    }

    static inline std::unique_ptr<ProcessorFixture> fixture;
    static inline std::unique_ptr<Tonvia::Test::OpenEditor> editor;
};

TEST_F (MainEditorComponentTest, RendersAtTheDesignSizeWithTheTopBar)
{
    ASSERT_EQ (main().getBounds(), juce::Rectangle<int> (0, 0, 1292, 855));
    // Over the editor's own fill, as the page shows in the window.
    const auto image = Tonvia::Test::renderComponentOver (main(), Tonvia::UI::Stylesheet::Colours::MainFill, "main_editor");

    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 300, 50, 10, 8 }, Tonvia::UI::Stylesheet::Colours::HeaderFill, 3))
        << "the top bar's background";
    EXPECT_EQ (main().getRecordingComponent().getBounds(), juce::Rectangle<int> (305, 1, 382, 48));
    EXPECT_FALSE (main().getSoloClearToggle().isVisible()) << "no track is soloed";
}

// Goes through pages and panel heights together, because the panel's height decides where
// everything above it ends.
TEST_F (MainEditorComponentTest, ShowsThePageOfMainTabsAboveTheInstrumentPanel)
{
    struct Case
    {
        // A key_fret_mode of 0 gives the low panel of 48 pixels, while 1 and 2 both give 144.
        float page, keyFretMode;
        bool browse, create, arrange;
        int panelHeight;
    };
    const Case cases[] {
        { 0.0f, 1.0f, true, false, false, 144 },
        { 1.0f, 2.0f, false, true, false, 144 },
        { 2.0f, 1.0f, false, false, true, 144 },
        { 2.0f, 0.0f, false, false, true, 48 },
        { 0.0f, 0.0f, true, false, false, 48 },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (testing::Message() << "page " << entry.page << ", key_fret_mode " << entry.keyFretMode);
        parameters().setValueFloat ("main_tabs", entry.page, true);
        parameters().setValueFloat ("key_fret_mode", entry.keyFretMode, true);

        EXPECT_EQ (main().getBrowse()->isVisible(), entry.browse);
        EXPECT_EQ (main().getCreate()->isVisible(), entry.create);
        EXPECT_EQ (main().getArrange()->isVisible(), entry.arrange);
        // The panel always ends at 854, one pixel above the bottom of the 855-pixel component.
        // With a height of 144 it starts at 710, and Arrange, 661 high from 49, ends exactly
        // there.
        EXPECT_EQ (main().getPanelBounds(), juce::Rectangle<int> (1, 854 - entry.panelHeight, 1290, entry.panelHeight));
        EXPECT_EQ (main().getArrange()->getBounds(), juce::Rectangle<int> (1, 49, 1290, 805 - entry.panelHeight))
            << "Arrange reaches down to the instrument panel";
        EXPECT_EQ (main().getMainTrack()->isVisible(), ! entry.arrange);
        // The main track is 76 high and also ends at the panel: with the panel at 144 it runs from
        // 634 to 710. Browse in turn ends where the main track starts.
        EXPECT_EQ (main().getMainTrack()->getBounds(), juce::Rectangle<int> (1, 778 - entry.panelHeight, 1290, 76));
        EXPECT_EQ (main().getBrowse()->getBottom(), main().getMainTrack()->getY());
        EXPECT_EQ (main().getInstrumentPanel()->getBounds(), main().getPanelBounds());
    }
}

TEST_F (MainEditorComponentTest, UnloadDeletesThePagesAndEmptiesTheSelection)
{
    // Selecting a clip first gives unload() something to let go of.
    main().getClipSelection().addItem (fixture->addChord ({ 60, 64, 67 }, 0.0, bar), true);

    main().unload();
    EXPECT_EQ (main().getBrowse(), nullptr);
    EXPECT_EQ (main().getArrange(), nullptr);
    EXPECT_EQ (main().getMainTrack(), nullptr);
    EXPECT_EQ (main().getInstrumentPanel(), nullptr);
    EXPECT_TRUE (main().getClipSelection().getItems().empty()) << "the old project's clips are let go";

    // The editor is shared, so the pages must be there again for the tests that follow.
    main().load();
    ASSERT_NE (main().getBrowse(), nullptr);
    EXPECT_TRUE (main().getBrowse()->isVisible());
}

TEST_F (MainEditorComponentTest, TheLogoMenuResetsTheEditorToItsDefaultSize)
{
    auto& pluginEditor = *editor->get();
    pluginEditor.setSize (800, 530);

    const auto menu = main().getLogoMenu();
    EXPECT_EQ (Tonvia::Test::itemsOf (menu).size(), 2u);

    // The menu is never shown. Its item is found by its text and its action is called directly.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Reset to Default Size")
            it.getItem().action();

    EXPECT_EQ (pluginEditor.getWidth(), 1292);
    EXPECT_EQ (pluginEditor.getHeight(), 855);
}

TEST_F (MainEditorComponentTest, ThePlayMenuTogglesDawSyncInAPlugIn)
{
    // The setting is not among those TearDown() resets, so its value is remembered here and put
    // back at the end. It also decides whether the item should start out ticked.
    const auto before = parameters().getValue ("globalPlayback_syncToDaw") > 0.5f;
    const auto menu = main().getPlayMenu();
    ASSERT_EQ (Tonvia::Test::itemsOf (menu), (std::vector<std::pair<int, juce::String>> { { 1, "DAW Sync" } }));
    EXPECT_EQ (Tonvia::Test::tickedAndDisabledOf (menu).first.size(), before ? 1u : 0u);

    juce::PopupMenu::MenuItemIterator it (menu);
    // The iterator stands before the first item until next() is called.
    it.next();
    it.getItem().action();
    EXPECT_EQ (parameters().getValue ("globalPlayback_syncToDaw") > 0.5f, ! before);
    parameters().setValueFloat ("globalPlayback_syncToDaw", before ? 1.0f : 0.0f, true);
}

TEST_F (MainEditorComponentTest, APlugInLeavesSpaceAndReturnToTheHost)
{
    // Returning false tells JUCE the key was not used, which lets it travel on towards the host.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::returnKey) })
        EXPECT_FALSE (main().keyPressed (key));
}

TEST (MainEditorComponentStandaloneTest, TheStandaloneApplicationStartsStopsAndRewindsWithSpaceAndReturn)
{
    // JUCE gives this type to the next processor constructed. It is set back straight after, or
    // processors built later in the same run would also take themselves for standalone ones.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    ProcessorFixture standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    Tonvia::Test::OpenEditor editor (*standalone.processor);
    auto& main = editor->getMainComponent();
    auto& transport = standalone.processor->getTransport();

    const juce::KeyPress space (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0);
    ASSERT_TRUE (main.keyPressed (space)) << "whatever modifier is held";
    // The key press only asks for the change; the transport is checked after a block has been
    // processed.
    standalone.runBlock();
    EXPECT_TRUE (transport.isRunning());

    // Return is pressed while the transport is running and space then stops it. A single block
    // follows both, after which the position has to be 0 and not where playback had got to.
    EXPECT_TRUE (main.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (main.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    standalone.runBlock();
    EXPECT_FALSE (transport.isRunning());
    EXPECT_EQ (transport.getPpqForCurrentTime(), 0.0) << "rewound";

    EXPECT_FALSE (main.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (Tonvia::Test::itemsOf (main.getPlayMenu()).size(), 0u) << "no DAW to follow";
}

TEST_F (MainEditorComponentTest, TheSoloClearButtonShowsWhileATrackIsSoloedAndUnsolosEveryTrack)
{
    const auto engines = processor().getPlaybackEngine().lock();
    ASSERT_NE (engines, nullptr);
    auto* engine = engines->getEngineForTrack (processor().getArrangement()->getMasterTrack()->getUid());
    ASSERT_NE (engine, nullptr);
    using Tonvia::Playback::PlaybackEngine;
    const auto solo = engine->getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Solo));
    ASSERT_NE (solo, nullptr);

    // Solo is set through the engine's parameter attachment, not through a button of the
    // component, so the component can only notice it by looking.
    solo->setValue (1.0f, true, true);
    // Calling the timer by hand stands for the next tick, so the test needs neither a wait nor a
    // message loop.
    main().timerCallback();
    ASSERT_TRUE (main().getSoloClearToggle().isVisible()) << "on the next 33 ms tick";

    ASSERT_TRUE (Tonvia::Test::clickButton (main().getSoloClearToggle()));
    EXPECT_FALSE (engine->isTrackSoloed());
    // The click clears the solo at once, but the button is hidden only when the timer next looks
    // at the engines.
    main().timerCallback();
    EXPECT_FALSE (main().getSoloClearToggle().isVisible());
}

TEST_F (MainEditorComponentTest, TheRecordToggleAndTheCloseButtonOpenAndCloseTheDetectPanel)
{
    auto& panel = main().getRecordingComponent();
    ASSERT_FALSE (panel.isVisible()) << "hidden at start";

    ASSERT_TRUE (Tonvia::Test::clickButton (main().getRecordToggle()));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (parameters().getValue ("rec_mode_component"), 1.0f);

    // Recording is switched on first so that closing the panel has something to stop.
    parameters().setValueFloat ("detect_rec", 1.0f, true);
    ASSERT_TRUE (Tonvia::Test::clickButton (panel.getCloseButton()));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (main().getRecordToggle().getToggleState());
    EXPECT_EQ (parameters().getValue ("detect_rec"), 0.0f) << "closing stops the recording";

    // Changing the recording mode must not bring the panel back after it was closed.
    parameters().setValueFloat ("rec_modes", 1.0f, true);
    EXPECT_FALSE (panel.isVisible()) << "a closed panel stays closed";
}

TEST_F (MainEditorComponentTest, DragsClipsOutAsOneTrackFromTheEarliestClip)
{
    const auto third = fixture->addChord ({ 60, 64, 67 }, 2 * bar, bar);
    const auto fifth = fixture->addChord ({ 62, 65, 69 }, 4 * bar, bar);
    // Removes what an earlier test or run left, so that an old file cannot pass for a new one.
    dragOutFile().deleteFile();

    juce::StringArray files;
    ASSERT_TRUE (dragOut (DraggedItemInfo (fifth, { third, fifth }, 0.0f, false), files));
    ASSERT_EQ (files, juce::StringArray (dragOutFile().getFullPathName()));

    // The third bar starts at tick 7680, which becomes 0 in the file. The fifth starts at 15360
    // and so moves to 7680. Each chord lasts 3840 ticks with its note-offs one tick early, giving
    // 3839 and 11519.
    auto expected = chordEvents ({ 60, 64, 67 }, 0, 3839);
    const auto second = chordEvents ({ 62, 65, 69 }, 7680, 11519);
    // The first chord is over before the second begins, so joining the two sorted lists leaves
    // them sorted.
    expected.insert (expected.end(), second.begin(), second.end());
    EXPECT_EQ (readNotes (dragOutFile()), (Tracks { expected })) << "note-offs a tick early";

    EXPECT_EQ (readWithMido (dragOutFile()),
               "1 1 960 0:0:60:on 0:0:64:on 0:0:67:on 0:3839:60:off 0:3839:64:off 0:3839:67:off "
               "0:7680:62:on 0:7680:65:on 0:7680:69:on 0:11519:62:off 0:11519:65:off 0:11519:69:off");

    // A second drag rewrites the same file.
    ASSERT_TRUE (dragOut (DraggedItemInfo (third, {}, 0.0f, false), files));
    // Only the third bar's chord may be left. Events of the previous export would show up here if
    // the file were appended to.
    EXPECT_EQ (readNotes (dragOutFile()), (Tracks { chordEvents ({ 60, 64, 67 }, 0, 3839) }));
}

TEST_F (MainEditorComponentTest, DragsEachTracksClipsIntoItsOwnTrackInUidOrder)
{
    auto& arrangement = *processor().getArrangement();
    const auto master = arrangement.getMasterTrack();
    // The second track needs a clip built by hand, since addChord() puts its chord on the master
    // track, as the uids compared below rely on.
    const auto otherUid = arrangement.createTrackAtEnd ({}, ProcessorFixture::userEdit);
    const auto other = arrangement.getTrack (otherUid);
    ASSERT_NE (other, nullptr);

    const auto onMaster = fixture->addChord ({ 60, 64, 67 }, 3 * bar, bar);
    const auto clipUid = arrangement.createNoteSequenceClip ("chord", true, ProcessorFixture::userEdit);
    arrangement.getClip (clipUid)->getNoteSequence()->setChord (std::vector<unsigned char> { 48, 55 }, ProcessorFixture::userEdit);
    other->attachClip (clipUid, 2 * bar, bar, ProcessorFixture::userEdit);
    const auto onOther = arrangement.getClip (clipUid);

    juce::StringArray files;
    ASSERT_TRUE (dragOut (DraggedItemInfo (onMaster, { onOther }, 0.0f, false), files));

    // Held notes end at the clip's last tick, and a tick earlier.
    const auto low = chordEvents ({ 48, 55 }, 0, 3838);
    // The clip on the other track starts first, at bar 2 counted from 0, and becomes tick 0. The
    // one on the master track starts a bar later, so it runs from 3840 to 7679. Shifting each
    // track to its own first clip would put both at 0.
    const auto high = chordEvents ({ 60, 64, 67 }, 3840, 7679);
    // Which of the two uids is smaller is not fixed by the test, so the expected order is worked
    // out from them.
    const auto expected = master->getUid() < otherUid ? Tracks { high, low } : Tracks { low, high };
    EXPECT_EQ (readNotes (dragOutFile()), expected) << "aligned to the earliest clip of both";
    EXPECT_TRUE (readWithMido (dragOutFile()).startsWith ("1 2 960"));
}

TEST_F (MainEditorComponentTest, EveryDraggedClipIsFoundInItsOwnArrangement)
{
    const auto chordSet = processor().getChordSetArrangement();
    const auto browseUid = chordSet->createNoteSequenceClip ("chord", true, ProcessorFixture::userEdit);
    chordSet->getClip (browseUid)->getNoteSequence()->setChord (std::vector<unsigned char> { 50 }, ProcessorFixture::userEdit);
    chordSet->getMasterTrack()->attachClip (browseUid, 0.0, bar, ProcessorFixture::userEdit);
    const auto browseClip = chordSet->getClip (browseUid);
    const auto mainClip = fixture->addChord ({ 61, 65, 68 }, 0.0, bar);

    DraggedItemInfo mixed;
    // Each entry names an arrangement, a track and a clip by uid. The clip uid alone would not do,
    // since two arrangements can use the same one.
    mixed.clips = { { chordSet->getUid(), chordSet->getMasterTrack()->getUid(), browseClip->getUid() },
                    { processor().getArrangement()->getUid(), processor().getArrangement()->getMasterTrack()->getUid(), mainClip->getUid() } };

    juce::StringArray files;
    ASSERT_TRUE (dragOut (mixed, files));
    const auto tracks = readNotes (dragOutFile());
    ASSERT_EQ (tracks.size(), 2u) << "one track of each arrangement";

    // Only the keys of the note-ons are gathered, from both tracks together, so the check does not
    // depend on which arrangement is written first.
    std::vector<int> notes;
    for (const auto& track : tracks)
        for (const auto& event : track)
            if (event.on)
                notes.push_back (event.note);
    std::sort (notes.begin(), notes.end());
    EXPECT_EQ (notes, (std::vector { 50, 61, 65, 68 })) << "each clip from its own arrangement, not a namesake uid";
}

TEST_F (MainEditorComponentTest, ANoteOffMovedEarlierNeverPrecedesItsNoteOn)
{
    auto& arrangement = *processor().getArrangement();
    const auto track = arrangement.getTrack (arrangement.createTrackAtEnd ({}, ProcessorFixture::userEdit));
    const auto uid = arrangement.createNoteSequenceClip ("notes", false, ProcessorFixture::userEdit);
    const auto notes = arrangement.getClip (uid)->getNoteSequence();
    // The values are key, velocity, start and length. Moving note-offs one tick earlier turns 240
    // into 239, and for the second note turns 481 into 480, its own start.
    notes->createNote ({ 60, 100, 0.0, 240.0 }, ProcessorFixture::userEdit);
    notes->createNote ({ 62, 100, 480.0, 1.0 }, ProcessorFixture::userEdit);
    track->attachClip (uid, bar, bar, ProcessorFixture::userEdit);

    juce::StringArray files;
    ASSERT_TRUE (dragOut (DraggedItemInfo (arrangement.getClip (uid), {}, 0.0f, false), files));
    // The clip sits at the second bar but is written from tick 0. The note-off of 62 is listed
    // first only because of how readNotes() sorts, which is why the real order is checked
    // separately below.
    EXPECT_EQ (readNotes (dragOutFile()),
               (Tracks { { { 0, 60, true }, { 239, 60, false }, { 480, 62, false }, { 480, 62, true } } }))
        << "a one-tick note ends where it starts";
    EXPECT_TRUE (readWithMido (dragOutFile()).contains ("0:480:62:on 0:480:62:off")) << "its note-on comes first in the file";
}

TEST_F (MainEditorComponentTest, ADragWithoutClipsOrAFailedWriteGivesNoFile)
{
    juce::StringArray files;
    EXPECT_FALSE (dragOut (DraggedItemInfo(), files));

    const auto clip = fixture->addChord ({ 60, 64, 67 }, 0.0, bar);
    const auto blocked = dragOutFile();
    // A file left at this path would stop the folder from being created.
    blocked.deleteFile();
    // Creating the child also creates the folder around it. With something inside, the folder
    // cannot be removed by a plain deleteFile(), so the export has no way to put its file there.
    ASSERT_TRUE (blocked.getChildFile ("keep").create().wasOk()) << "a folder in the file's place";

    EXPECT_FALSE (dragOut (DraggedItemInfo (clip, {}, 0.0f, false), files));
    EXPECT_TRUE (files.isEmpty());
    // Without this, the folder would block the exports of later tests, whose deleteFile() cannot
    // remove it while it has contents.
    blocked.deleteRecursively();
}
} // namespace
