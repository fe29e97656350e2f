#include "Support/ProjectFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace Tonvia::Sequencer;
using Tonvia::Test::ProjectFixture;

constexpr double bar = 3840.0;

std::vector<unsigned char> chordAt (int index)
{
    const auto root = static_cast<unsigned char> (48 + index % 12);
    return { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7), static_cast<unsigned char> (root + 11) };
}

// What detection does for every recognised chord: a one-bar chord clip on the master track,
// each an undo step of its own.
void ProjectCreateAndPlaceChordClips (benchmark::State& state)
{
    const auto count = static_cast<int> (state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto fixture = std::make_unique<ProjectFixture>();
        auto arrangement = fixture->makeArrangement();
        auto master = fixture->makeTrack (*arrangement, true);
        state.ResumeTiming();

        for (int i = 0; i < count; ++i)
            master->attachClip (fixture->makeChordClip (*arrangement, chordAt (i)), i * bar, bar, ProjectFixture::userEdit);

        benchmark::DoNotOptimize (master->getClips().size());

        // The local owners too: the arrangement they hold would otherwise be freed in the timed part.
        state.PauseTiming();
        master.reset();
        arrangement.reset();
        fixture.reset();
        state.ResumeTiming();
    }
}

void TrackClipsInInterval (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);

    for (int i = 0; i < state.range (0); ++i)
        master->attachClip (fixture.makeChordClip (*arrangement, chordAt (i)), i * bar, bar, InvisibleAction);

    const auto middle = static_cast<double> (state.range (0)) * bar / 2.0;

    for (auto _ : state)
        benchmark::DoNotOptimize (master->getClipsInInterval (middle, middle + 4.0 * bar, 960.0));
}

// A full arrangement: a master track of chords and fifteen tracks of four-note clips.
std::unique_ptr<ProjectFixture> makeFullProject (int tracks, int clipsPerTrack)
{
    auto fixture = std::make_unique<ProjectFixture>();
    const auto arrangement = fixture->makeArrangement ({ "arrange", "arrange", true, true });
    const auto master = fixture->makeTrack (*arrangement, true);

    for (int i = 0; i < clipsPerTrack; ++i)
        master->attachClip (fixture->makeChordClip (*arrangement, chordAt (i)), i * bar, bar, InvisibleUpdate);

    for (int t = 1; t < tracks; ++t)
    {
        const auto track = fixture->makeTrack (*arrangement, false);

        for (int i = 0; i < clipsPerTrack; ++i)
        {
            const auto uid = arrangement->createClip ({ 1, "notes" }, { true, false }, InvisibleAction);
            auto& sequence = *arrangement->getClip (uid)->getNoteSequence();
            std::vector<std::shared_ptr<Note>> notes;

            for (int n = 0; n < 4; ++n)
                notes.push_back (std::make_shared<Note> (static_cast<unsigned int> (n + 1), Note::Args { static_cast<unsigned char> (60 + t + n), 100, n * 960.0, 960.0 }));

            sequence.copySelection (notes, InvisibleAction);
            track->attachClip (uid, i * bar, bar, InvisibleUpdate);
        }
    }

    return fixture;
}

void ProjectJsonRoundTrip (benchmark::State& state)
{
    const auto source = makeFullProject (16, static_cast<int> (state.range (0)));
    ProjectFixture target;
    std::size_t textBytes = 0;

    for (auto _ : state)
    {
        const auto text = source->project.serialize().toJSONString();
        target.project.deserialize (SerializedData::fromJSONString (text));
        textBytes = text.size();
    }

    state.counters["textBytes"] = static_cast<double> (textBytes);
}

// The round trip's graph half alone: the model to its tree. Freeing the tree is timed apart
// below: it is the tree's own cost, paid by the round trip once for each of its two trees.
void ProjectSerialize (benchmark::State& state)
{
    const auto source = makeFullProject (16, static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        auto tree = source->project.serialize();
        benchmark::DoNotOptimize (tree);

        state.PauseTiming();
        tree = {};
        state.ResumeTiming();
    }
}

void ProjectSerializedTreeRelease (benchmark::State& state)
{
    const auto source = makeFullProject (16, static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto tree = source->project.serialize();
        state.ResumeTiming();

        tree = {};
        benchmark::DoNotOptimize (tree);
    }
}

// The round trip's other graph half: a read tree into a project that holds the same content,
// so that every pass also tears the previous content down.
void ProjectDeserialize (benchmark::State& state)
{
    const auto source = makeFullProject (16, static_cast<int> (state.range (0)));
    const auto tree = SerializedData::fromJSONString (source->project.serialize().toJSONString());
    ProjectFixture target;
    target.project.deserialize (tree);

    for (auto _ : state)
        target.project.deserialize (tree);
}

BENCHMARK (ProjectCreateAndPlaceChordClips)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (TrackClipsInInterval)->Arg (1000)->Unit (benchmark::kMicrosecond);
BENCHMARK (ProjectJsonRoundTrip)->Arg (64)->Unit (benchmark::kMillisecond);
BENCHMARK (ProjectSerialize)->Arg (64)->Unit (benchmark::kMillisecond);
BENCHMARK (ProjectSerializedTreeRelease)->Arg (64)->Unit (benchmark::kMillisecond);
BENCHMARK (ProjectDeserialize)->Arg (64)->Unit (benchmark::kMillisecond);
} // namespace
