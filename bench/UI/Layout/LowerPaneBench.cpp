/*
 * Times the MIDI editor, the arrange sidebar and the mixer on content built through the
 * sequencer's own calls. One processor is shared by all the benchmarks, and the tracks and clips
 * they add are not removed here, so its arrangement grows as they run. Helpers first build tracks,
 * clips and transforms; small view structs then pair a component with the selection objects it
 * points to. Putting a clip into such a selection is what makes the editor show it.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "UI/Layout/ArrangeSidebar.h"
#include "UI/Layout/MIDIEditorComponent.h"
#include "UI/Layout/MixersComponent.h"

#include "Support/MouseEvents.h"
#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace
{
using namespace Tonvia;
constexpr Sequencer::ActionContext edit { true, true, true, true };
using ClipPtr = std::shared_ptr<Sequencer::Clip>;

Plugin::PluginAudioProcessor& processor()
{
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    return instance;
}

// Appends a track at the end of the shared arrangement and looks it up by the id that creation
// returns. Google Benchmark may call a benchmark function several times while settling its
// iteration count, so each call works on a track of its own.
std::shared_ptr<Sequencer::Track> newTrack()
{
    auto& arrangement = *processor().getArrangement();
    return arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, edit));
}

// A detached clip of the notes, one every 240 ticks over a few rows.
ClipPtr detachedClip (Sequencer::Track& track, int notes)
{
    auto& arrangement = track.getArrangement();
    const auto uid = arrangement.createNoteSequenceClip ("notes", false, edit);
    // The clip is exactly as long as its notes laid end to end: 200 notes give 48,000 ticks and
    // 5,000 give 1,200,000.
    const auto length = 240.0 * notes;
    track.attachClip (uid, 0.0, length, edit);
    auto& sequence = *arrangement.getClip (uid)->getNoteSequence();
    sequence.setDetached (true, edit);
    // Removes whatever notes the sequence holds once detached, so that the loop below alone
    // decides the content and the count is exact.
    sequence.deleteSelection (sequence.getNotes(), Sequencer::InvisibleUpdate);
    // Pitches cycle through 48 to 71 while the starts keep advancing: note 30 gets pitch 48 + 6 =
    // 54 and starts at tick 7,200.
    for (int i = 0; i < notes; ++i)
        sequence.createNote ({ static_cast<unsigned char> (48 + i % 24), 100, 240.0 * i, 240.0 }, Sequencer::InvisibleUpdate);
    // The notes go in with InvisibleUpdate, so one explicit update follows the whole batch.
    sequence.update();
    // Empties the shared processor's undo history after the set-up edits, so the timed work does
    // not start on top of them.
    processor().getUndoManager().clearUndoHistory();
    return arrangement.getClip (uid);
}

// Holds an editor together with its clip and note selections. The selections come first because
// the editor keeps being handed events while they change, and they must be built before it and
// destroyed after it.
struct Editor
{
    // Adds 36 pixels of width and 17 of height to a 969 x 324 notes view, which makes 1005 x 341.
    Editor() { editor.setBounds (0, 0, 969 + 36, 324 + 17); }

    UI::Layout::MIDIEditorComponent::ClipSelection clips;
    UI::Layout::MIDIEditorComponent::NoteSelection notes;
    UI::Layout::MIDIEditorComponent editor { processor(), &clips, &notes };

    // Returns the first note grid. There must be one, since front() on an empty container is
    // undefined, so callers put a clip into the selection first.
    UI::Layout::MIDINotesComponent& grid() { return *editor.getNotesContent().getNoteGrids().front(); }
};

// Selecting a detached clip of 5,000 notes until its grid shows them.
void BM_ShowDetachedClipOf5000Notes (benchmark::State& state)
{
    const auto clip = detachedClip (*newTrack(), 5000);
    Editor view;

    for (auto _ : state)
    {
        view.clips.addItem (clip, true);
        // Reading the grid's notes inside the timed span makes the measurement reach as far as the
        // grid, not just the selection.
        benchmark::DoNotOptimize (view.grid().getNoteComponents().size());
        // Emptying the selection is left out of the timing, yet it is needed: without it the next
        // pass would add a clip that is already selected.
        state.PauseTiming();
        view.clips.clearSelection();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ShowDetachedClipOf5000Notes)->Unit (benchmark::kMillisecond);

// One drag event moving 200 selected notes a row up or down.
void BM_DragMoving200SelectedNotes (benchmark::State& state)
{
    const auto clip = detachedClip (*newTrack(), 200);
    Editor view;
    view.clips.addItem (clip, true);
    auto& grid = view.grid();
    for (const auto& note : grid.getNoteComponents())
        view.notes.addItem (note, false);

    const auto grabbed = grid.getNoteComponents().front();
    const auto centre = grabbed->getBounds().getCentre().toFloat();
    // One row is a 97th of the grid's height, so a grid 1,940 pixels high would give 20 pixels per
    // row.
    const auto row = static_cast<float> (grid.getHeight()) / 97.0f;
    // Builds the event in grid coordinates, with the press point at the note's original centre,
    // and then converts it to the grabbed note's coordinates. The conversion happens on each call,
    // so the pointer position stays fixed in the grid even when the note itself has moved.
    const auto event = [&] (juce::Point<float> at) { return Test::mouseEventAt (grid, at, {}, centre).getEventRelativeTo (grabbed.get()); };
    // The press and a first drag without any offset happen before the loop, which therefore times
    // events of a drag already under way.
    grid.mouseDownNoteComponent (event (centre), grabbed);
    grid.mouseDragNoteComponent (event (centre), grabbed);
    auto up = true;

    for (auto _ : state)
    {
        // The offset is measured from the press point, not from the last event. Alternating
        // between one row up and zero thus moves the notes by a row on each pass and never lets
        // them drift away.
        grid.mouseDragNoteComponent (event (centre + juce::Point<float> (0.0f, up ? -row : 0.0f)), grabbed);
        up = ! up;
    }

    grid.mouseUpNoteComponent (event (centre), grabbed);
}
BENCHMARK (BM_DragMoving200SelectedNotes)->Unit (benchmark::kMillisecond);

// A repaint of a 969 x 324 notes view holding 200 notes.
void BM_RepaintNotesViewWith200Notes (benchmark::State& state)
{
    const auto clip = detachedClip (*newTrack(), 200);
    Editor view;
    view.clips.addItem (clip, true);
    // Sets the grid's own size directly, so the painted area is 969 x 324 whatever size the
    // editor's layout gave it.
    view.grid().setSize (969, 324);
    Test::paintRepeatedly (state, view.grid());
}
BENCHMARK (BM_RepaintNotesViewWith200Notes)->Unit (benchmark::kMillisecond);

// Puts a 3,840-tick clip with the chord 60, 64, 67 on the master track at the given start and
// attaches five transforms to its sequence, giving the sidebar several kinds of transform to show
// per clip.
ClipPtr chordClipWithFiveTransforms (double start)
{
    auto& arrangement = *processor().getArrangement();
    auto& project = processor().getProject();
    const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
    auto& sequence = *arrangement.getClip (uid)->getNoteSequence();
    sequence.setChord (std::vector<unsigned char> { 60, 64, 67 }, edit);
    arrangement.getMasterTrack()->attachClip (uid, start, 3840.0, edit);
    sequence.attachTransform (project.createTransform<Sequencer::Arpeggio::Transform> (true, edit), edit);
    sequence.attachTransform (project.createTransform<Sequencer::Transforms::Modifiers::Inversion> (true, edit), edit);
    sequence.attachTransform (project.createTransform<Sequencer::Transforms::Modifiers::Octaves> (true, edit), edit);
    sequence.attachTransform (project.createTransform<Sequencer::Transforms::Modifiers::Semitones> (true, edit), edit);
    sequence.attachTransform (project.createTransform<Sequencer::Voicing::Transform> (true, edit), edit);
    return arrangement.getClip (uid);
}

// Rebuilding the sidebar's rows for the selected clips.
void BM_SidebarRebuild (benchmark::State& state)
{
    std::set<unsigned int> uids;
    // Consecutive starts are one clip length apart, so the clips touch without overlapping: the
    // first covers ticks 384,000 to 387,840 and the second begins at 387,840. The argument is 1 or
    // 16 clips.
    for (int i = 0; i < state.range (0); ++i)
        uids.insert (chordClipWithFiveTransforms (3840.0 * (100 + i))->getUid());

    UI::Layout::ArrangeSidebar sidebar (processor());
    sidebar.setSize (187, 600);
    sidebar.selectClips (uids);

    for (auto _ : state)
        sidebar.rebuild();
}
BENCHMARK (BM_SidebarRebuild)->Arg (1)->Arg (16)->Unit (benchmark::kMillisecond);

struct Mixer
{
    Mixer()
    {
        // Adds just as many tracks as are lacking, because the shared arrangement may already hold
        // some from earlier benchmarks.
        while (processor().getArrangement()->getTracks().size() < 16)
            newTrack();
        // The mixer member is constructed before this body adds tracks, so it has to be rebuilt to
        // pick them up. The width comes afterwards because it is computed from the resulting
        // number of channels.
        mixer.rebuild();
        mixer.setBounds (0, 0, UI::Layout::MixersComponent::stripWidth * static_cast<int> (mixer.getChannels().size()), 340);
    }

    UI::Layout::MixersComponent::TrackSelection selected;
    UI::Layout::MixersComponent mixer { processor(), &selected };
};

// A repaint of a mixer of sixteen track strips and the bus.
void BM_RepaintMixerOf16Strips (benchmark::State& state)
{
    Mixer view;
    Test::paintRepeatedly (state, view.mixer);
}
BENCHMARK (BM_RepaintMixerOf16Strips)->Unit (benchmark::kMillisecond);

// One meter tick over sixteen strips whose levels did not change.
void BM_MeterTickOver16Strips (benchmark::State& state)
{
    Mixer view;

    // Calls each fader's timer callback directly, so the cost is measured without waiting for a
    // real timer or running a message loop.
    for (auto _ : state)
        for (const auto& channel : view.mixer.getChannels())
            channel->getVolumeFader().timerCallback (1);
}
BENCHMARK (BM_MeterTickOver16Strips)->Unit (benchmark::kMicrosecond);
} // namespace
