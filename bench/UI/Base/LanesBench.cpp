/*
 * Times the clip lanes of the UI: building a view, rebuilding it after an attach, dragging over
 * it, rendering a selection image, and dropping a clip or undoing that drop. The benchmarks share
 * one plugin processor and its main arrangement, so those on note clips take a fresh track from
 * trackOf() to start from a known lane. Views get a fixed size and are driven by direct calls to
 * their drag and paint methods. Where a pass changes the lane, it restores it with the timer
 * paused or as the measured step itself.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "State/CreateArrangementManager.h"
#include "UI/Base/ClipSelectionComponent.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Utility/DraggedItemInfo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace Tonvia;
using ClipPtr = std::shared_ptr<Sequencer::Clip>;
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
constexpr Sequencer::ActionContext quiet { false, false, true, false };

Plugin::PluginAudioProcessor& processor()
{
    // Has to run before the static processor below is constructed, which happens on the first
    // call.
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    return instance;
}

// A fresh track of the main arrangement with `count` one-bar chord-less note clips back to back.
std::shared_ptr<Sequencer::Track> trackOf (int count)
{
    auto& main = *processor().getArrangement();
    const auto track = main.getTrack (main.createTrackAtEnd ({ false, "Notes", "", false }, quiet));

    // Clip 199 starts at 764160 and ends at 768000, so a track of 200 clips is free from 200 *
    // 3840.0 onwards.
    for (int index = 0; index < count; ++index)
        track->attachClip (main.createNoteSequenceClip ("notes", false, quiet), index * 3840.0, 3840.0, quiet);

    return track;
}

// The "Search Chords" row holding 400 chord clips.
std::shared_ptr<Sequencer::Track> searchChordsRow()
{
    const auto row = processor().getCreateArrangementManager()->getCircleOfFifthsArrangement (State::CreateArrangementManager::SearchChords).lock();
    const auto master = row->getMasterTrack();

    // Tops the row up to 400 instead of adding 400. The row belongs to the shared processor and
    // the library may call a benchmark function several times, so later calls find it full and add
    // nothing.
    while (master->getNumClips() < 400)
    {
        const auto uid = row->createNoteSequenceClip ("chord", true, quiet);
        row->getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { 60, 64, 67 }, quiet);
        master->attachClip (uid, static_cast<double> (master->getNumClips()) * 3840.0, 3840.0, quiet);
    }

    return master;
}

// Views receive a pointer to this selection, so a Page is declared before its view and is
// destroyed after it.
struct Page
{
    UI::Utility::MultiSelectedItem<ClipPtr> selection;
};

void BM_TrackViewOf400ChordClipsBuiltAndLaidOut (benchmark::State& state)
{
    const auto row = searchChordsRow();
    Page page;

    for (auto _ : state)
    {
        // Built inside the loop, so the time covers construction, layout through setSize() and
        // destruction.
        UI::Base::TrackViewComponent view (processor(), row, &page.selection, 0.0f, false);
        view.setSize (1292, 52);
        benchmark::DoNotOptimize (view.getTrackComponent().getNumClips());
    }
}
BENCHMARK (BM_TrackViewOf400ChordClipsBuiltAndLaidOut)->Unit (benchmark::kMillisecond);

void BM_RebuildAfterOneAttachAmong200Clips (benchmark::State& state)
{
    const auto track = trackOf (200);
    auto& main = *processor().getArrangement();
    Page page;
    UI::Base::TrackViewComponent view (processor(), track, &page.selection, 0.0f, false);
    view.setSize (1292, 52);

    for (auto _ : state)
    {
        // Creating and attaching the clip stay out of the timing; just the rebuild that picks up
        // the 201st clip counts.
        state.PauseTiming();
        const auto uid = main.createNoteSequenceClip ("new", false, quiet);
        track->attachClip (uid, 200 * 3840.0, 3840.0, quiet);
        state.ResumeTiming();

        view.rebuild();

        state.PauseTiming();
        // Brings the track back to 200 clips. The untimed rebuild that follows brings the view
        // back too, so the next pass again starts with one clip to add.
        track->detachClip (uid, quiet);
        view.rebuild();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RebuildAfterOneAttachAmong200Clips)->Unit (benchmark::kMillisecond);

void BM_DragMoveOverALaneOf200Clips (benchmark::State& state)
{
    const auto track = trackOf (200);
    // Taken from a track of its own, so the dragged clip is not among the 200 in the lane.
    const auto dragged = processor().getArrangement()->getClip (trackOf (1)->getClips().front());
    Page page;
    page.selection.addItem (dragged, true);
    UI::Base::TrackViewComponent view (processor(), track, &page.selection, 0.0f, false);
    view.setSize (1292, 52);
    auto& lane = view.getTrackComponent();
    // Built after the clip is selected, because the description copies in the selected items.
    const auto description = UI::Utility::DraggedItemInfo (dragged, page.selection.getItems(), 0.0f, false).toVar();
    // The lane gets the enter call once before any move, the order in which JUCE delivers a drag.
    lane.itemDragEnter ({ description, nullptr, { 100, 20 } });
    juce::Image image (juce::Image::ARGB, 1292, 52, true);
    int x = 0;

    for (auto _ : state)
    {
        // Moves 7 pixels per pass, so the drag position changes every time: after 1197 comes 1204
        // % 1200 = 4. Staying below 1200 keeps x inside the 1292 pixel image for getPixelAt().
        x = (x + 7) % 1200;
        lane.itemDragMove ({ description, nullptr, { x, 20 } });
        juce::Graphics g (image);
        // Called directly, so the pass measures the lane's overlay and not the painting of its
        // child clips.
        lane.paintOverChildren (g);
        benchmark::DoNotOptimize (image.getPixelAt (x, 10));
    }
}
BENCHMARK (BM_DragMoveOverALaneOf200Clips)->Unit (benchmark::kMicrosecond);

void BM_SelectionImageOf50ClipsBuiltAndRendered (benchmark::State& state)
{
    const auto track = trackOf (50);
    std::set<ClipPtr> clips;
    for (const auto uid : track->getClips())
        clips.insert (processor().getArrangement()->getClip (uid));
    Page page;
    UI::Base::TrackViewComponent timeline (processor(), track, &page.selection, 0.0f, false);

    for (auto _ : state)
    {
        // Made anew in each pass; asking for the image's width ensures that the rendered result is
        // used.
        UI::Utility::ClipSelectionComponent image (processor(), timeline, track, clips, 52, true);
        benchmark::DoNotOptimize (image.getImage().getWidth());
    }
}
BENCHMARK (BM_SelectionImageOf50ClipsBuiltAndRendered)->Unit (benchmark::kMillisecond);

// An insert at the front of 200 clips, which pushes every one of them; then its undo.
void insertDrop (benchmark::State& state, bool measureUndo)
{
    const auto track = trackOf (200);
    auto& undo = processor().getUndoManager();
    Page page;
    UI::Base::TrackViewComponent view (processor(), track, &page.selection, 0.0f, false);
    view.setSize (1292, 52);
    auto& lane = view.getTrackComponent();

    // The timer is paused at the top of each pass and must be running again at its end. To measure
    // the drop it runs around itemDropped() alone; to measure the undo it resumes after the drop
    // and runs to the end of the pass.
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto dragged = processor().getArrangement()->getClip (trackOf (1)->getClips().front());
        // Removes the previous pass's clip, so the drag description carries one clip and not a
        // growing set.
        page.selection.clearSelection();
        page.selection.addItem (dragged, true);
        const auto description = UI::Utility::DraggedItemInfo (dragged, page.selection.getItems(), 0.0f, false).toVar();
        // A move to the same spot comes before the drop, as in a real drag. At x = 2 it lies at
        // the very front of the lane, ahead of nearly everything.
        lane.itemDragMove ({ description, nullptr, { 2, 20 } });
        if (! measureUndo)
            state.ResumeTiming();

        lane.itemDropped ({ description, nullptr, { 2, 20 } });

        if (measureUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();

        // Takes the insert back so that the next pass meets the same 200 clips. This needs the
        // drop to be the latest action in the undo history.
        undo.undo();

        if (! measureUndo)
            state.ResumeTiming();
    }
}

void BM_InsertDropPushingAllOf200Clips (benchmark::State& state)
{
    insertDrop (state, false);
}
BENCHMARK (BM_InsertDropPushingAllOf200Clips)->Unit (benchmark::kMillisecond);

void BM_UndoOfAnInsertDropPushing200Clips (benchmark::State& state)
{
    insertDrop (state, true);
}
BENCHMARK (BM_UndoOfAnInsertDropPushing200Clips)->Unit (benchmark::kMillisecond);
} // namespace
