#include "Sequencer/Transforms/Performances.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/MotionBenchmarks.h"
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
    Tonvia::Test::timeMotionApply (state, *setup.performance, setup.held.notes);
}

// The default global motion on the audio thread: the same from a snapshot.
void PerformanceSnapshotOnASixNoteChord (benchmark::State& state)
{
    GestureOnAChord setup;
    setup.performance->properties.set ("global", true, InvisibleAction);
    Tonvia::Test::timeMotionSnapshot (state, setup.performance->getSnapshot(), setup.held.notes);
}

// What project loading pays per expression motion: a library of 1,000 sets with three tags each
// (two moods and a genre), walked for the set choice's entries.
void ConstructOverAThousandSetLibrary (benchmark::State& state)
{
    ProjectFixture fixture;
    std::vector<Tonvia::Test::PhraseFixture> phrases;
    std::vector<Tonvia::Test::TagRow> tags;
    const juce::StringArray moods { "Calm", "Bright", "Dark", "Warm" }, genres { "Pop", "Jazz", "Folk" };

    for (int i = 0; i < 1000; ++i)
    {
        const auto name = "Gesture " + juce::String (i);
        const auto subfolder = "Group " + juce::String (i % 20);
        phrases.push_back ({ name, "Performances", subfolder });
        tags.push_back ({ "Performances", name, moods[i % 4] + ", " + moods[(i + 1) % 4], genres[i % 3] });
    }

    Tonvia::Test::buildLibrary (fixture.expressionSets, phrases, tags);
    const auto pattern = fixture.expressionSets.getAllExpressionSets()[500]->uuid;

    for (auto _ : state)
        benchmark::DoNotOptimize (Transform::make_shared<Expression::Performances::Transform> (1, fixture.project, fixture.undoManager, true, pattern));

    state.counters["sets"] = static_cast<double> (fixture.expressionSets.getAllExpressionSets().size());
}
} // namespace

BENCHMARK (PerformanceOnASixNoteChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (PerformanceSnapshotOnASixNoteChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (ConstructOverAThousandSetLibrary)->Unit (benchmark::kMillisecond);
