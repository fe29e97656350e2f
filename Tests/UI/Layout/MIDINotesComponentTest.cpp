/*
 * Drives the note grid with made-up mouse and key events and checks three results: the notes left
 * in the clip, the name and number of undo steps, and the preview notes sent as MIDI. A typical
 * test places a clip on a track, shows it in the editor, makes a gesture and reads the clip back
 * with notesOf(). Gestures start on the empty grid through onGrid(), or on a note through
 * dragNote(), which calls the handlers a note view would call. Note views are fetched again after
 * an edit instead of being kept. Expected notes are written as key, start tick and length in
 * ticks.
 */
#include "Playback/PlaybackEngineManager.h"
#include "Support/ComponentRender.h"
#include "Support/MIDIEditorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Notes = std::vector<std::array<double, 3>>;

class MIDINoteEditing : public ::Tonvia::Test::MIDIEditorFixture, public testing::Test
{
protected:
    // Member initialisers run before this body, so notesTrack already exists when the first block
    // is processed. The rate must be set before that block.
    MIDINoteEditing()
    {
        // A host sets the rate the processor reports before it prepares it.
        processor().setRateAndBufferSizeDetails (::Tonvia::Test::ProcessorFixture::sampleRate, ::Tonvia::Test::ProcessorFixture::blockSize);
        host.runBlock();
    }

    // A gesture on the grid itself.
    ::Tonvia::Test::MouseDrag onGrid (juce::Point<float> from, juce::ModifierKeys mods = {}) { return { grid(), from, mods }; }

    // A press, drags and a release on a note view, as the view hands them to the grid.
    void dragNote (const std::shared_ptr<Components::NoteComponent>& view, juce::Point<float> from, std::initializer_list<juce::Point<float>> path,
                   juce::ModifierKeys mods = {}, std::optional<juce::ModifierKeys> releaseMods = {})
    {
        // The press position goes into each event as its mouse-down point, so drag distances are
        // measured from there. Points are given in grid coordinates and converted to the view's
        // own at the moment of the call, which keeps them right if the view has moved during the
        // drag.
        const auto event = [&] (juce::Point<float> inGrid, juce::ModifierKeys eventMods) {
            return ::Tonvia::Test::mouseEventAt (grid(), inGrid, eventMods, from).getEventRelativeTo (view.get());
        };
        // The handlers need the order press, drags, release. An empty path gives a plain click,
        // released where it was pressed.
        grid().mouseDownNoteComponent (event (from, mods), view);
        auto last = from;
        for (const auto& point : path)
        {
            grid().mouseDragNoteComponent (event (point, mods), view);
            last = point;
        }
        // The release can carry other modifiers than the drag, for gestures that are decided by
        // what is held at the end. Posted messages are run afterwards so that work the grid put
        // off is done before the caller looks.
        grid().mouseUpNoteComponent (event (last, releaseMods.value_or (mods)), view);
        ::Tonvia::Test::drainPostedMessages();
    }

    // The forwarded note events of the next blocks as (sample from now, key, on).
    std::vector<std::tuple<int, int, bool>> renderedNotes (int blocks)
    {
        std::vector<std::tuple<int, int, bool>> events;
        for (int block = 0; block < blocks; ++block)
        {
            // The buffer is read after each block, so it is emptied first to keep one block's
            // events from being counted again in the next.
            host.midi.clear();
            host.runBlock();
            // A position within a block becomes a position from the start of the call by adding
            // the samples of the blocks before it. Messages other than note-ons and note-offs are
            // skipped.
            for (const auto metadata : host.midi)
                if (const auto message = metadata.getMessage(); message.isNoteOnOrOff())
                    events.emplace_back (block * ::Tonvia::Test::ProcessorFixture::blockSize + metadata.samplePosition, message.getNoteNumber(), message.isNoteOn());
        }
        return events;
    }

    std::shared_ptr<Sequencer::Track> notesTrack = addTrack (main());
};

// A press makes a note of one 480-tick cell, and dragging then sets its end to the nearest
// multiple of 240, but never less than one cell after the start.
TEST_F (MIDINoteEditing, ThePencilDrawsInCellsAndDragsTheEndOnHalfCells)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, {});
    show (clip);
    grid().setCursorMode (MIDINotesComponent::pencil);

    struct Case
    {
        double dragTo;
        double end;
    };

    // From a note starting at 480: 1000 is nearest to 960, 1100 is nearest to 1200, and 300 lies
    // before the start, so the end stays at 960.
    for (const auto& [dragTo, end] : { Case { 1000.0, 960.0 }, Case { 1100.0, 1200.0 }, Case { 300.0, 960.0 } })
    {
        // With the history emptied, the step named and undone below can only be the one this
        // gesture made.
        undoManager().clearUndoHistory();
        auto gesture = onGrid (at (700.0, 64));
        gesture.press();
        // The note exists from the press on, before any drag. Tick 700 lies in the cell from 480
        // to 960.
        EXPECT_EQ (notesOf (*clip), (Notes { { 64, 480, 480 } })) << "the cell under 700";
        gesture.to (at (dragTo, 64));
        gesture.release();
        EXPECT_EQ (notesOf (*clip), (Notes { { 64, 480, end - 480 } })) << dragTo;
        EXPECT_EQ (undoManager().getUndoDescription(), "MIDINotesComponent::drawnNote");
        ASSERT_TRUE (undoManager().undo());
        EXPECT_TRUE (notesOf (*clip).empty()) << "one step";
    }

    // One pixel below the top edge is the highest row, key 108. The raw y is used because at()
    // takes a key, and the key is what is being tested.
    auto high = onGrid ({ xOf (100.0), 1.0f });
    high.press();
    high.release();
    EXPECT_EQ (notesOf (*clip), (Notes { { 108, 0, 480 } }));
}

// Moving, cutting and drawing in a chord clip may change which keys it has, but not the start or
// length of its notes.
TEST_F (MIDINoteEditing, AChordClipKeepsItsTimes)
{
    const auto chord = placeChord (*mainMaster(), 0.0, 3840.0);
    show (chord);
    const auto before = chord->getNoteSequence()->getTransformedChordNotesSorted();
    ASSERT_EQ (visibleNotes().size(), 3u);
    EXPECT_EQ (visibleNotes()[0]->getWidth(), grid().getWidth()) << "a chord's notes span the clip";

    const auto view = visibleNotes()[0];
    const auto y = static_cast<float> (view->getBounds().getCentreY());
    // Only x changes, so any difference afterwards could only be one of time.
    dragNote (view, { 20.0f, y }, { { 21.0f, y }, { 400.0f, y } });
    const auto after = chord->getNoteSequence()->getTransformedChordNotesSorted();
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ (after[i].timeStart, before[i].timeStart);
        EXPECT_EQ (after[i].timeLength, before[i].timeLength);
    }

    grid().setCursorMode (MIDINotesComponent::cut);
    const auto cutView = visibleNotes()[0];
    // Tick 1920 is the middle of the clip, where an ordinary note would be split. Here two halves
    // would mean the same key twice in the chord, so the count has to stay the same.
    grid().mouseDownNoteComponent (::Tonvia::Test::mouseEventAt (grid(), { xOf (1920.0), y }).getEventRelativeTo (cutView.get()), cutView);
    grid().mouseUpNoteComponent (::Tonvia::Test::mouseEventAt (grid(), { xOf (1920.0), y }).getEventRelativeTo (cutView.get()), cutView);
    EXPECT_EQ (chord->getNoteSequence()->getTransformedChordNotesSorted().size(), before.size()) << "no duplicate pitch";

    grid().setCursorMode (MIDINotesComponent::pencil);
    auto draw = onGrid (at (700.0, 70));
    draw.press();
    draw.to (at (2000.0, 70));
    draw.release();
    const auto drawn = chord->getNoteSequence()->getTransformedChordNotesSorted();
    EXPECT_TRUE (std::any_of (drawn.begin(), drawn.end(), [] (const auto& note) { return note.noteKey == 70; })) << "the chord gained the key";
    // The press was at tick 700, yet the new key starts with the rest of the chord.
    for (const auto& note : drawn)
        EXPECT_EQ (note.timeStart, before[0].timeStart);
}

// A clip that is not detached becomes so when a note is drawn in it, and a single undo takes back
// both the note and the detaching.
TEST_F (MIDINoteEditing, TheFirstEditDetachesAFollowingClipInTheSameStep)
{
    placeChord (*mainMaster(), 0.0, 3840.0);
    const auto follower = placeNotes (*notesTrack, 0.0, 3840.0);
    // Clearing after the clips are placed lets canUndo() at the end prove that the gesture made
    // exactly one step.
    undoManager().clearUndoHistory();
    show (follower);
    const auto following = json();
    ASSERT_FALSE (follower->getNoteSequence()->properties.getOrDefault ("detached", false));

    grid().setCursorMode (MIDINotesComponent::pencil);
    auto gesture = onGrid (at (700.0, 50));
    gesture.press();
    gesture.release();
    EXPECT_TRUE (follower->getNoteSequence()->properties.getOrDefault ("detached", false));
    const auto drawn = notesOf (*follower);
    // The follower can hold notes besides the drawn one, so the drawn note is searched for instead
    // of comparing the whole list.
    EXPECT_TRUE (std::find (drawn.begin(), drawn.end(), std::array<double, 3> { 50, 480, 480 }) != drawn.end());

    ASSERT_TRUE (undoManager().undo());
    EXPECT_FALSE (follower->getNoteSequence()->properties.getOrDefault ("detached", false));
    EXPECT_EQ (json(), following);
    EXPECT_FALSE (undoManager().canUndo());
}

// A drag moves a note by the distance from the press, rounded to whole 480-tick cells. From 1100
// to 1300 is 200 ticks, less than half a cell, so the note stays. From 1100 to 1600 is 500, which
// rounds to 480 and takes the start from 960 to 1440.
TEST_F (MIDINoteEditing, DraggingMovesOnTheCellGridAndPreviewsEachNewRow)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 960, 480 } });
    show (clip);
    renderedNotes (1);

    auto view = visibleNotes()[0];
    dragNote (view, at (1100.0, 60), { at (1110.0, 60), at (1300.0, 60) });
    EXPECT_EQ (notesOf (*clip), (Notes { { 60, 960, 480 } })) << "under 240 ticks";

    view = visibleNotes()[0];
    // Enough blocks are run for the preview of the first drag to end, so its events do not mix
    // with those checked below.
    renderedNotes (60);
    dragNote (view, at (1100.0, 60), { at (1110.0, 60), at (1110.0, 62), at (1110.0, 64), at (1600.0, 64) });
    EXPECT_EQ (notesOf (*clip), (Notes { { 64, 1440, 480 } }));
    EXPECT_EQ (undoManager().getUndoDescription(), "MIDINotesComponent::draggingNotes");

    const auto events = renderedNotes (1);
    // Gives the index in playing order, or -1 if there is no such event. The note-ons are
    // therefore asserted to exist before positions are compared.
    const auto firstOf = [&events] (int key, bool on) {
        for (size_t i = 0; i < events.size(); ++i)
            if (std::get<1> (events[i]) == key && std::get<2> (events[i]) == on)
                return static_cast<int> (i);
        return -1;
    };
    ASSERT_NE (firstOf (62, true), -1);
    ASSERT_NE (firstOf (64, true), -1);
    EXPECT_LT (firstOf (62, false), firstOf (64, true)) << "the old note ends first";
}

TEST_F (MIDINoteEditing, AltAtReleaseLeavesCopiesWhereTheNotesStood)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 0, 480 } });
    show (clip);

    // The drag covers 960 ticks, so the copy stays at 0 and the moved note lands on 960.
    dragNote (visibleNotes()[0], at (240.0, 60), { at (250.0, 60), at (1200.0, 60) }, juce::ModifierKeys::altModifier);
    EXPECT_EQ (notesOf (*clip), (Notes { { 60, 0, 480 }, { 60, 960, 480 } }));

    // The second note is moved by 1000 ticks, rounded to 960, from 960 to 1920. Alt is held all
    // through the drag but not at the release, so nothing is left at 960.
    dragNote (visibleNotes()[1], at (1200.0, 60), { at (1210.0, 60), at (2200.0, 60) }, juce::ModifierKeys::altModifier, juce::ModifierKeys {});
    EXPECT_EQ (notesOf (*clip), (Notes { { 60, 0, 480 }, { 60, 1920, 480 } })) << "Alt let go before the release";
}

TEST_F (MIDINoteEditing, ACutSplitsInsideANoteAndNotAtItsEdges)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 0, 1920 } });
    show (clip);
    grid().setCursorMode (MIDINotesComponent::cut);

    // A cut at the start or the end would leave a piece of no length, so the note has to stay
    // whole.
    for (const auto tick : { 0.0, 1920.0 })
    {
        dragNote (visibleNotes()[0], at (tick, 60), {});
        EXPECT_EQ (notesOf (*clip), (Notes { { 60, 0, 1920 } })) << tick;
    }

    // Tick 1000 is taken to the cell line at 960, which gives two halves of 960 ticks. Both keep
    // the same velocity.
    dragNote (visibleNotes()[0], at (1000.0, 60), {});
    EXPECT_EQ (notesOf (*clip), (Notes { { 60, 0, 960 }, { 60, 960, 960 } }));
    const auto sorted = clip->getNoteSequence()->getNotesSorted();
    EXPECT_EQ (sorted[0].noteVelocity, sorted[1].noteVelocity);
}

TEST_F (MIDINoteEditing, NoResizeLeavesANoteBelowACell)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 960, 960 }, { 64, 960, 480 } });
    show (clip);
    for (const auto& view : visibleNotes())
        notes.addItem (view, false);

    auto& view = *visibleNotes()[0];
    grid().onConstrainedResizeStart (visibleNotes()[0]);
    const auto bounds = view.getBounds();
    // The right edge is pulled in until the view is 2 pixels wide. The first note shrinks from 960
    // to 480 ticks and the second, already one cell long, keeps its length. The bounds handed back
    // are those of the shortened note, not the 2 pixels asked for.
    const auto returned = grid().onConstrainerCheckBounds (bounds.withRight (bounds.getX() + 2), bounds, false, true, view);
    grid().onConstrainerResizeEnd (visibleNotes()[0]);

    EXPECT_EQ (notesOf (*clip), (Notes { { 60, 960, 480 }, { 64, 960, 480 } }));
    EXPECT_EQ (returned.getWidth(), editor->seqTimeToX (1440.0) - editor->seqTimeToX (960.0));
    EXPECT_EQ (undoManager().getUndoDescription(), "MIDINotesComponent::edgeDragNotes");
}

TEST_F (MIDINoteEditing, ALassoSelectsOnlyWhenMovedBothWays)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 0, 480 }, { 62, 960, 480 } });
    show (clip);

    auto flat = onGrid (at (0.0, 70));
    flat.press();
    flat.to (at (3000.0, 70) + juce::Point<float> (0.0f, 0.0f));
    flat.to ({ xOf (3000.0), yOf (70) });
    flat.release();
    EXPECT_TRUE (notes.getItems().empty());

    // Rows 70 down to 55 and ticks 0 to 3000 enclose both notes, key 60 at 0 and key 62 at 960.
    auto both = onGrid (at (0.0, 70));
    both.press();
    both.to (at (3000.0, 55));
    both.release();
    EXPECT_EQ (notes.getItems().size(), 2u);
}

TEST_F (MIDINoteEditing, AnEraserSweepDeletesEachNoteInItsOwnStep)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 0, 480 }, { 60, 960, 480 }, { 60, 1920, 480 } });
    show (clip);
    grid().setCursorMode (MIDINotesComponent::erase);

    // The press is on empty grid and the sweep runs leftwards. Ticks 2100 and 2000 both fall
    // within the third note, so the second of them finds it already gone and must add no undo
    // step.
    auto sweep = onGrid (at (3000.0, 60));
    sweep.press();
    for (const auto tick : { 2100.0, 2000.0, 1100.0, 200.0 })
        sweep.to (at (tick, 60));
    sweep.release();

    EXPECT_TRUE (notesOf (*clip).empty());
    for (int step = 0; step < 3; ++step)
    {
        EXPECT_EQ (undoManager().getUndoDescription(), "MIDIEditor::deleteNotes");
        ASSERT_TRUE (undoManager().undo());
    }
    EXPECT_EQ (notesOf (*clip).size(), 3u);
}

TEST_F (MIDINoteEditing, ArrowKeysMoveTheSelectionASemitoneWithinTheMIDIRange)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 127, 0, 480 }, { 60, 960, 480 }, { 0, 1920, 480 } });
    show (clip);
    // Takes indices, not views, and looks the views up at each call because an edit can replace
    // them. The indices follow start time.
    const auto select = [this] (std::initializer_list<size_t> indices) {
        notes.clearSelection();
        for (const auto index : indices)
            notes.addItem (visibleNotes()[index], false);
    };

    select ({ 1 });
    EXPECT_TRUE (grid().keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (notesOf (*clip)[1], (std::array<double, 3> { 61, 960, 480 }));
    EXPECT_EQ (undoManager().getUndoDescription(), "MIDINotesComponent::keyPressed");

    struct Case
    {
        size_t note;
        int key;
        double pitch;
    };

    // Key 127 cannot go up and key 0 cannot go down, and one note at the limit holds back the
    // whole selection. The key press still counts as handled.
    for (const auto& [note, key, pitch] : { Case { 0, juce::KeyPress::upKey, 127 }, Case { 2, juce::KeyPress::downKey, 0 } })
    {
        select ({ note, 1 });
        EXPECT_TRUE (grid().keyPressed (juce::KeyPress (key)));
        EXPECT_EQ (notesOf (*clip)[note][0], pitch) << "stays";
        EXPECT_EQ (notesOf (*clip)[1][0], 61) << "nor does the other move";
    }

    select ({ 1 });
    EXPECT_TRUE (grid().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (notesOf (*clip).size(), 2u);
    EXPECT_TRUE (notes.getItems().empty());
    EXPECT_FALSE (grid().keyPressed (juce::KeyPress ('a')));
}

TEST_F (MIDINoteEditing, APreviewEndsAfterTheNoteAtTheTempo)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 67, 0, 960 } });
    show (clip);
    renderedNotes (1);

    dragNote (visibleNotes()[0], at (100.0, 67), {});
    const auto events = renderedNotes (50);
    // A click without a drag is enough to start the preview. The note is 960 ticks long, one
    // quarter note, which the expected 24000 samples represent at the fixture's rate and tempo.
    EXPECT_EQ (events, (std::vector<std::tuple<int, int, bool>> { { 1, 67, true }, { 24000, 67, false } }));

    processor().getParameterManager().setValueFloat ("midi_note_preview", 0.0f, false);
    dragNote (visibleNotes()[0], at (100.0, 67), {});
    EXPECT_TRUE (renderedNotes (2).empty()) << "preview off";

    // The preview is turned on again first, so that the silence below can only come from the tempo
    // of 0. A block is run before the click to let the processor read that tempo.
    processor().getParameterManager().setValueFloat ("midi_note_preview", 1.0f, false);
    host.playHead.position.setBpm (0.0);
    renderedNotes (1);
    dragNote (visibleNotes()[0], at (100.0, 67), {});
    EXPECT_TRUE (renderedNotes (2).empty()) << "no tempo";
}

TEST_F (MIDINoteEditing, AReselectionAfterTheGridIsGoneDoesNothing)
{
    const auto clip = placeDetached (*notesTrack, 0.0, 3840.0, { { 60, 0, 480 } });
    show (clip);
    const auto view = visibleNotes()[0];
    const auto event = [&] (double tick) { return ::Tonvia::Test::mouseEventAt (grid(), at (tick, 60)).getEventRelativeTo (view.get()); };
    // The handlers are called directly because dragNote() would run the posted messages itself,
    // while the editor still exists.
    grid().mouseDownNoteComponent (event (240.0), view);
    grid().mouseDragNoteComponent (event (250.0), view);
    grid().mouseDragNoteComponent (event (1200.0), view);
    grid().mouseUpNoteComponent (event (1200.0), view);
    // What the release posted now arrives with the grid destroyed. The move itself, 960 ticks from
    // 240 to 1200, was already made.
    editor.reset();
    ::Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (notesOf (*clip), (Notes { { 60, 960, 480 } }));
}
} // namespace
} // namespace Tonvia::UI::Layout
