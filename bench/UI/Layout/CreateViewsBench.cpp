/*
 * Times repainting of the Create page's sub-views, along with a drop on a Sketch row, a suggested
 * fill and a lasso drag on the Browse page. The benchmarks share one processor, filled on first
 * use with Main Track chords and scales, and reach the rows through its arrangement manager. Those
 * that edit Sketch rows start by clearing them, and use undo between passes so that each pass
 * meets the same row. Undo and other resetting inside the loops is kept out of the timing.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "State/CreateArrangementManager.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/MediantsComponent.h"
#include "UI/Layout/ModalInterchangeComponent.h"
#include "UI/Layout/NeoRiemannianComponent.h"
#include "UI/Layout/SecondaryScaleComponent.h"
#include "UI/Layout/SketchComponent.h"

#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using namespace Tonvia;
using ClipSelection = UI::Layout::SketchComponent::ClipSelection;
using Manager = State::CreateArrangementManager;

constexpr Sequencer::ActionContext userEdit { true, true, true, true };
// One chord's length and also the distance between chord starts, so neighbouring chords touch
// without overlapping.
constexpr double slot = 3840.0;

// Creates a clip in the track's own arrangement, gives it its keys and then attaches it at the
// start position for one slot. Returns the clip's id.
unsigned int placeChord (Sequencer::Track& track, const std::vector<unsigned char>& keys, double start)
{
    auto& arrangement = track.getArrangement();
    const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
    arrangement.getClip (uid)->getNoteSequence()->setChord (keys, userEdit);
    track.attachClip (uid, start, slot, userEdit);
    return uid;
}

// A row is held by a weak reference, so it is locked first; an expired one gives a null track.
// Callers here dereference the result directly and so rely on the row existing.
std::shared_ptr<Sequencer::Track> masterOf (const Manager::ArrangementRef& row)
{
    const auto arrangement = row.lock();
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

// A processor on the Create page with Main Track chords, a Browse scale and a destination, so
// every Modulation row is filled.
Plugin::PluginAudioProcessor& processor()
{
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    // Runs once, on the first call, after the instance it uses has been built. The lambda must not
    // call processor() itself, as that would re-enter the initialisation of this static.
    static const bool filled = [] {
        const auto& scales = MusicTheory::ScalesData::get();
        instance.getParameterManager().setValueFloat ("main_tabs", 1.0f, true);
        instance.getBrowse().setSelectedScale (scales.getScaleFromName ("C Major scale")->getScaleId());

        auto& master = *instance.getArrangement()->getMasterTrack();
        // C major, A minor and F major in three successive slots. The Neo-Riemannian benchmark
        // picks its chords from these three, so removing one would put its index out of range.
        placeChord (master, { 60, 64, 67 }, 0.0);
        placeChord (master, { 57, 60, 64 }, slot);
        placeChord (master, { 53, 57, 60 }, 2.0 * slot);
        instance.getCreateState().setSelectedCO5DestinationScale (scales.getScaleFromName ("G Major scale")->getScaleId());
        // Drops the steps recorded while filling, so that an undo in a benchmark cannot take the
        // starting chords away.
        instance.getUndoManager().clearUndoHistory();
        return true;
    }();
    juce::ignoreUnused (filled);
    return instance;
}

Manager& manager() { return *processor().getCreateArrangementManager(); }

// Empties all Sketch rows. They belong to the shared processor, so chords left by one benchmark
// would otherwise be present in the next.
void clearSketchRows()
{
    for (int row = 0; row < State::Create::numSketchRows; ++row)
        manager().clearClips (manager().getSketchArrangement (row));
}

void fillRow (Sequencer::Track& track)
{
    for (int index = 0; index < 8; ++index)
    {
        // Steps of five semitones wrapped within an octave give eight different roots: 48, 53, 58,
        // 51, 56, 49, 54 and 59. Adding 4 and 7 makes each a major triad, and the highest key is
        // 59 + 7 = 66.
        const auto root = static_cast<unsigned char> (48 + (index * 5) % 12);
        placeChord (track, { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7) }, index * slot);
    }
}

// Seven full Sketch rows at the view's size.
void BM_SketchRepaint (benchmark::State& state)
{
    // Clearing first means each row holds just the eight chords that fillRow adds.
    clearSketchRows();
    for (int row = 0; row < State::Create::numSketchRows; ++row)
        fillRow (*masterOf (manager().getSketchArrangement (row)));

    ClipSelection selection;
    UI::Layout::SketchComponent view (processor(), &selection);
    view.setSize (1194, 509);
    Test::paintRepeatedly (state, view);
    clearSketchRows();
}
BENCHMARK (BM_SketchRepaint)->Unit (benchmark::kMillisecond);

// A chord dropped in front of a full row: the insertion, the slot rules that drop the ninth
// chord, all in the drop's step.
void BM_SketchDropOnFullRow (benchmark::State& state)
{
    clearSketchRows();
    const auto track = masterOf (manager().getSketchArrangement (0));
    fillRow (*track);
    ClipSelection selection;
    UI::Layout::SketchComponent view (processor(), &selection);
    view.setSize (1194, 509);
    auto& undo = processor().getUndoManager();
    auto& arrangement = track->getArrangement();

    for (auto _ : state)
    {
        {
            // The inner braces end this transaction before the undo below. Creating the clip,
            // setting its chord and inserting it thus form one step, which a single undo can take
            // back.
            const Sequencer::UndoManager::ScopedTransaction drop (undo, "TrackComponent::clipDropped");
            const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
            arrangement.getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { 57, 60, 64 }, userEdit);
            // Inserted at position 0.0, ahead of the eight chords already there, so the row has to
            // make room.
            track->insertClip (uid, 0.0, slot, true, slot, userEdit);
        }
        benchmark::DoNotOptimize (track->getNumClips());

        state.PauseTiming();
        // Restores the full row of eight, so the next drop meets the same situation; the clock is
        // stopped meanwhile.
        undo.undo();
        state.ResumeTiming();
    }
    // The history is emptied so that no later undo can return to edits made by this benchmark.
    undo.clearUndoHistory();
    clearSketchRows();
}
BENCHMARK (BM_SketchDropOnFullRow)->Unit (benchmark::kMillisecond);

// The suggestion icon of an empty row: a random Explore set written into it, then transposed.
void BM_SketchEmptyRowFill (benchmark::State& state)
{
    clearSketchRows();
    ClipSelection selection;
    UI::Layout::SketchComponent view (processor(), &selection);
    view.setSize (1194, 509);
    // The view of row 0, which is empty because the rows were cleared above.
    auto& row = *view.getRowView (0);
    auto& undo = processor().getUndoManager();

    for (auto _ : state)
    {
        row.fillWithSuggestions();

        state.PauseTiming();
        // Takes the suggestions out again so that the next pass starts from an empty row. This
        // relies on the fill being a single undo step.
        undo.undo();
        state.ResumeTiming();
    }
    undo.clearUndoHistory();
}
BENCHMARK (BM_SketchEmptyRowFill)->Unit (benchmark::kMillisecond);

void BM_ModalInterchangeRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::ModalInterchangeComponent view (processor(), &selection);
    view.setSize (1194, 509);
    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_ModalInterchangeRepaint)->Unit (benchmark::kMillisecond);

// The chain filled two rows deep, with collected chords and marks.
void BM_MediantsRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::MediantsComponent view (processor(), &selection);
    view.setSize (1194, 509);

    // The order matters: choosing a chord in the first row fills the next one, so Mediant1 has to
    // be handled before Mediant2.
    for (const auto type : { Manager::Mediant1, Manager::Mediant2 })
    {
        const auto track = masterOf (manager().getMediantArrangement (type));
        // Cleared first so that the chosen chord is the only selected item in each round.
        selection.clearSelection();
        // Picks the third chord of the row. at() throws if the row holds fewer than three, so a
        // chain that did not fill stops here instead of being painted half empty.
        selection.addItem (track->getArrangement().getClip (track->getClips().at (2)), true);
    }

    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_MediantsRepaint)->Unit (benchmark::kMillisecond);

// Four rows filled from dropped chords, each named.
void BM_NeoRiemannianRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::NeoRiemannianComponent view (processor(), &selection);
    view.setSize (1194, 509);
    const auto main = processor().getArrangement();

    for (int row = 0; row < UI::Layout::NeoRiemannianComponent::numRows; ++row)
    {
        // Cycles through the three Main Track chords: row 0 takes the first, row 2 the third and
        // row 3 the first again.
        const auto clip = main->getClip (main->getMasterTrack()->getClips().at (static_cast<size_t> (row % 3)));
        const auto chord = clip->getNoteSequence()->getChord()->getInternalChord (false);
        manager().updateNeoRiemannianArrangement (row, std::make_shared<MusicTheory::Chord> (chord));
        // Called after the row's chords are updated, so the names are made from the new content.
        view.setChordLabels (row);
    }

    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_NeoRiemannianRepaint)->Unit (benchmark::kMillisecond);

void BM_SecondaryScaleRepaint (benchmark::State& state)
{
    ClipSelection selection;
    UI::Layout::SecondaryScaleComponent view (processor(), &selection);
    view.setSize (1194, 509);
    // Made visible explicitly before painting, unlike the other views here.
    view.setVisible (true);
    Test::paintRepeatedly (state, view);
}
BENCHMARK (BM_SecondaryScaleRepaint)->Unit (benchmark::kMillisecond);

// One step of a band dragged over the Browse page's chord row of eight tiles: the search of
// both rows and the shared selection following the band, which alternates between covering
// three tiles and six.
void BM_LassoDragStep (benchmark::State& state)
{
    // Uses the first set in the category with eight chords. The choice is made before the page is
    // built, so the page loads with that set in its row.
    for (const auto& set : processor().getTonviaData().chordSets.getEntriesForCategory ("Genres", {}))
        if (set->getChords (3).size() == 8)
        {
            processor().getBrowse().setChordSet (set->uuid);
            break;
        }

    ClipSelection selection;
    UI::Layout::BrowseComponent page (processor(), &selection);
    page.setBounds (0, 0, 1290, 585);
    page.load();
    page.resized();

    auto& lane = page.getChordSetRow()->getTrackComponent();
    const auto& views = lane.getClipComponents();

    // A row of another size would measure another band.
    if (views.size() != 8)
    {
        // Stops with an error instead of giving a timing that could not be compared with other
        // runs.
        state.SkipWithError (("the chord set row shows " + std::to_string (views.size()) + " tiles, not 8").c_str());
        return;
    }

    // Below the centre: a band as flat as the press would cover nothing.
    const auto at = [&] (size_t index) { return views.at (index)->getBounds().getCentre().toFloat() + juce::Point<float> (0.0f, 10.0f); };
    // Builds a left-button event by hand. The lane is given as both the event component and the
    // originator because the tile positions are relative to it. The press position is passed
    // separately, so one helper serves press, drag and release.
    const auto event = [&] (juce::Point<float> position, juce::Point<float> from) {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier, 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, &lane, &lane, now, from, now, 1, true);
    };

    // The press is at the centre of the first tile, so a drag to tile index 5 covers six tiles and
    // a drag to index 2 covers three.
    const auto from = views.front()->getBounds().getCentre().toFloat();
    page.mouseDown (event (from, from));
    page.mouseDrag (event (at (5), from));
    // Change messages normally wait for the message loop, which does not run here. Delivering them
    // now lets the shared selection catch up before it is checked.
    page.getLassoSelection().dispatchPendingMessages();

    // A band that selects nothing would measure a press the page ignored.
    if (selection.getItems().size() != 6)
    {
        state.SkipWithError (("the band over six tiles selects " + std::to_string (selection.getItems().size())).c_str());
        // Ends the drag before leaving, so the page is not destroyed in the middle of one.
        page.mouseUp (event (at (5), from));
        return;
    }

    auto wide = false;

    for (auto _ : state)
    {
        // Flipped before use, so the first pass drags to the six-tile band checked above, the
        // second shrinks it to three, and so on.
        wide = ! wide;
        page.mouseDrag (event (at (wide ? 5 : 2), from));
        // Part of the timed work: without it the shared selection would not have followed the band
        // by the end of the step.
        page.getLassoSelection().dispatchPendingMessages();
        benchmark::DoNotOptimize (selection.getItems().size());
    }

    page.mouseUp (event (at (2), from));
}
BENCHMARK (BM_LassoDragStep)->Unit (benchmark::kMicrosecond);
} // namespace
