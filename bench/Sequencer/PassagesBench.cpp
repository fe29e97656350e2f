#include "Sequencer/Transforms/Passages.h"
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

// A one-bar run of 32 events: the template chord as a block, then chord tones and passing
// tones a sixteenth apart.
Tonvia::Test::PhraseFixture thirtyTwoEventRun()
{
    Tonvia::Test::PhraseFixture phrase;
    phrase.name = "Run 1";
    phrase.folder = "Passages";
    phrase.notes = { 60, 64, 67, 72, 74, 76, 79, 84 };
    phrase.events = { { 0, 0, 480 }, { 1, 0, 480 }, { 2, 0, 480 } };

    for (int i = 3; i < 32; ++i)
        phrase.events.push_back ({ (i * 5) % 8, i * 120, 120 });

    return phrase;
}

struct PassageOnAChord
{
    PassageOnAChord()
    {
        Tonvia::Test::buildLibrary (fixture.expressionSets, { thirtyTwoEventRun() });
        passage = Transform::make_shared<Passages::Transform> (1, fixture.project, fixture.undoManager, true,
                                                               fixture.expressionSets.getPassageSets().front()->uuid);
        held.add ({ 57, 60, 64, 67 }, 0, 3840);
    }

    ProjectFixture fixture;
    std::shared_ptr<Passages::Transform> passage;
    Tonvia::Test::ChordSlices held;
};

// A four-note chord clip of one bar through the passage, as a note-sequence update applies it.
void PassageOnAFourNoteChord (benchmark::State& state)
{
    PassageOnAChord setup;
    std::vector<TransformedNote> notes;

    for (auto _ : state)
    {
        notes = setup.held.notes;
        setup.passage->apply (notes, false);
        benchmark::DoNotOptimize (notes.data());
    }

    state.counters["notes"] = static_cast<double> (notes.size());
}

// The same on the audio thread, from a snapshot.
void PassageSnapshotOnAFourNoteChord (benchmark::State& state)
{
    PassageOnAChord setup;
    setup.passage->properties.set ("global", true, InvisibleAction);
    const auto snapshot = setup.passage->getSnapshot();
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
}
} // namespace

BENCHMARK (PassageOnAFourNoteChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (PassageSnapshotOnAFourNoteChord)->Unit (benchmark::kMicrosecond);
