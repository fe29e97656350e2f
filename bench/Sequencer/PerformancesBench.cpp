#include "Sequencer/Transforms/Performances.h"
#include "Support/AllocationCounter.h"
#include "Support/BenchmarkAllocations.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/ProjectFixture.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::Sequencer;
using Tonvia::Test::ProjectFixture;

// A one-bar gesture of 64 sixty-fourth notes at 480 ticks per beat, over eight notes.
Tonvia::Test::PhraseFixture sixtyFourEventGesture()
{
    Tonvia::Test::PhraseFixture phrase;
    phrase.name = "Flurry";
    phrase.folder = "Performances";
    phrase.subfolder = "Common";
    phrase.notes = { 48, 55, 60, 64, 67, 72, 76, 79 };

    for (int i = 0; i < 64; ++i)
        phrase.events.push_back ({ (i * 3) % 8, i * 30, 30, 40 + i });

    return phrase;
}

struct GestureOnAChord
{
    GestureOnAChord()
    {
        Tonvia::Test::buildLibrary (fixture.expressionSets, { sixtyFourEventGesture() });
        performance = Transform::make_shared<Expression::Performances::Transform> (1, fixture.project, fixture.undoManager, true,
                                                                                   fixture.expressionSets.getAllExpressionSets().front()->uuid);
        held.add ({ 48, 52, 55, 59, 62, 65 }, 0, 3840);
    }

    ProjectFixture fixture;
    std::shared_ptr<Expression::Performances::Transform> performance;
    Tonvia::Test::ChordSlices held;
};

// A one-bar six-note chord clip through the performance, as a note-sequence update applies it.
void PerformanceOnASixNoteChord (benchmark::State& state)
{
    GestureOnAChord setup;
    std::vector<TransformedNote> notes;

    for (auto _ : state)
    {
        notes = setup.held.notes;
        setup.performance->apply (notes, false);
        benchmark::DoNotOptimize (notes.data());
    }

    state.counters["notes"] = static_cast<double> (notes.size());
}

// The default global motion on the audio thread: the same from a snapshot.
void PerformanceSnapshotOnASixNoteChord (benchmark::State& state)
{
    GestureOnAChord setup;
    setup.performance->properties.set ("global", true, InvisibleAction);
    const auto snapshot = setup.performance->getSnapshot();
    MotionTransform::Workspace workspace;
    std::vector<TransformedNote> notes = setup.held.notes;
    snapshot.apply (notes, workspace);

    const auto before = Tonvia::Test::getThreadAllocationCounts();

    for (auto _ : state)
    {
        notes.assign (setup.held.notes.begin(), setup.held.notes.end());
        snapshot.apply (notes, workspace);
        benchmark::DoNotOptimize (notes.data());
    }

    Tonvia::Test::reportRealtimeAllocations (state, Tonvia::Test::getThreadAllocationCounts().total() - before.total());
    state.counters["notes"] = static_cast<double> (notes.size());
}
} // namespace

BENCHMARK (PerformanceOnASixNoteChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (PerformanceSnapshotOnASixNoteChord)->Unit (benchmark::kMicrosecond);
