/*
 * Times the update of one chord clip, a chord change on a master track that other tracks follow,
 * and a MIDI export of 64 clips. Each benchmark builds its project before the timed loop, and
 * declares the fixture first so that it outlives the arrangement and tracks made from it.
 */
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Support/ProjectFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace Tonvia::Sequencer;
using Tonvia::Test::ProjectFixture;

// Both the length of a clip and the step between clips, so they lie end to end: clip 8 starts at
// 30720.
constexpr double bar = 3840.0;
constexpr ActionContext quietEdit { true, true, true, true };

// A one-bar chord clip on the master track, with the per-clip modifiers a track gives it.
void NoteSequenceUpdateChordClip (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);
    const auto uid = fixture.makeChordClip (*arrangement, { 60, 64, 67, 71 });
    master->attachClip (uid, 0, bar, quietEdit);
    auto& sequence = *arrangement->getClip (uid)->getNoteSequence();
    // Relies on the sequence already having an Octaves modifier, since the locked pointer is used
    // at once.
    sequence.getTransformOfType (typeid (Transforms::Modifiers::Octaves), false).lock()->properties.set ("octave", 1, InvisibleAction);

    for (auto _ : state)
    {
        sequence.update();
        benchmark::DoNotOptimize (sequence.getNotes().data());
    }
}

// One master chord changes under 8 follower tracks of 16 one-bar clips each.
void MasterChordChangeWithFollowers (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);

    for (int i = 0; i < 16; ++i)
        master->attachClip (fixture.makeChordClip (*arrangement, { 60, 64, 67 }), i * bar, bar, InvisibleUpdate);

    // The followers take the same positions as the master's clips, so each master clip has eight
    // under it, 128 in all.
    for (int t = 0; t < 8; ++t)
    {
        const auto track = fixture.makeTrack (*arrangement, false);

        for (int i = 0; i < 16; ++i)
            track->attachClip (arrangement->createNoteSequenceClip ("follow", false, InvisibleAction), i * bar, bar, InvisibleUpdate);
    }

    auto& changed = *arrangement->getClip (master->getClips()[8])->getNoteSequence();
    unsigned char root = 60;

    for (auto _ : state)
    {
        // Switching the root makes every pass a real change: the first sets 62, 65, 69 and the
        // second 60, 63, 67.
        root = root == 60 ? 62 : 60;
        changed.setChord (std::vector<unsigned char> { root, static_cast<unsigned char> (root + 3), static_cast<unsigned char> (root + 7) }, { false, true, true, false });
    }
}

void TrackExportMidi (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);

    for (int i = 0; i < 64; ++i)
        master->attachClip (fixture.makeChordClip (*arrangement, { 60, 64, 67, 71 }), i * bar, bar, InvisibleUpdate);

    for (auto _ : state)
    {
        // A new sequence for each pass keeps events from piling up across exports; its
        // construction and destruction are timed too.
        juce::MidiMessageSequence midi;
        master->exportMidiMessages (midi);
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
}

BENCHMARK (NoteSequenceUpdateChordClip)->Unit (benchmark::kMicrosecond);
BENCHMARK (MasterChordChangeWithFollowers)->Unit (benchmark::kMillisecond);
BENCHMARK (TrackExportMidi)->Unit (benchmark::kMillisecond);
} // namespace
