#include "Sequencer/Transforms/StrummedSequences.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/MotionBenchmarks.h"
#include "Support/ProjectFixture.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::Sequencer;
using Tonvia::Test::ProjectFixture;

constexpr int strums = 32;
constexpr double bar = 3840.0;

// Four bars of eighth-note strums over six notes, Random in direction and speed, avoiding lows.
struct StrummedClip
{
    StrummedClip()
    {
        Tonvia::Test::PhraseFixture phrase { "Eighths", "StrummedSequences", "Folk", { 52, 55, 60, 64, 67, 72 } };
        phrase.ticksPerBeat = 960;

        for (int strum = 0; strum < strums; ++strum)
            for (int note = 0; note < 6; ++note)
                phrase.events.push_back ({ note, strum * 480, 400, 90 + note });

        Tonvia::Test::buildLibrary (fixture.expressionSets, { phrase });
        motion = Transform::make_shared<Expression::StrummedSequences::Transform> (1, fixture.project, fixture.undoManager, true,
                                                                                  Tonvia::Test::fixtureUuid (phrase));
        motion->properties.set ("direction", static_cast<int> (Strumming::Direction::Random), InvisibleAction);
        motion->properties.set ("profile", static_cast<int> (Strumming::ProfileType::Random), InvisibleAction);
        motion->properties.set ("alternative", static_cast<int> (Strumming::Alternative::AvoidLows), InvisibleAction);
        motion->properties.set ("global", true, InvisibleAction);
        held.add ({ 40, 47, 52, 55, 59, 64 }, 0, 4 * bar);
    }

    ProjectFixture fixture;
    std::shared_ptr<Expression::StrummedSequences::Transform> motion;
    Tonvia::Test::ChordSlices held;
};

// A six-note chord through the whole motion, as a note-sequence update runs it.
void StrummedSequencesThroughApply (benchmark::State& state)
{
    StrummedClip clip;
    Tonvia::Test::timeMotionApply (state, *clip.motion, clip.held.notes);
}

// The same chord through a snapshot, as the live engine plays it on the audio thread.
void StrummedSequencesSnapshot (benchmark::State& state)
{
    StrummedClip clip;
    Tonvia::Test::timeMotionSnapshot (state, clip.motion->getSnapshot(), clip.held.notes);
}
} // namespace

BENCHMARK (StrummedSequencesThroughApply)->Unit (benchmark::kMicrosecond);
BENCHMARK (StrummedSequencesSnapshot)->Unit (benchmark::kMicrosecond);
