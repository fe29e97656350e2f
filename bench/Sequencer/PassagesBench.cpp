#include "Sequencer/Transforms/Passages.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/MotionBenchmarks.h"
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
    Tonvia::Test::timeMotionApply (state, *setup.passage, setup.held.notes);
}

// The same on the audio thread, from a snapshot.
void PassageSnapshotOnAFourNoteChord (benchmark::State& state)
{
    PassageOnAChord setup;
    setup.passage->properties.set ("global", true, InvisibleAction);
    Tonvia::Test::timeMotionSnapshot (state, setup.passage->getSnapshot(), setup.held.notes);
}
} // namespace

BENCHMARK (PassageOnAFourNoteChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (PassageSnapshotOnAFourNoteChord)->Unit (benchmark::kMicrosecond);
