/*
 * Times note transforms as the chain a clip's update runs, alone on a vector of notes, and through
 * a snapshot; the last benchmark builds one from its saved tree. The runs that call apply directly
 * share a pattern: properties and chord slices are prepared before the loop, and each pass copies
 * the slices into notes first, because apply changes the vector in place. Without that copy a pass
 * would work on the previous one's output. The copy is part of the measured time.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Pitch.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Timing.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Support/ChordSlices.h"
#include "Support/MotionBenchmarks.h"
#include "Support/ProjectFixture.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::Sequencer;
using Tonvia::Test::ProjectFixture;

// Length of one slice and the step between slices, so bar 63 starts at 241920.
constexpr double bar = 3840.0;

// Bars of eight-note chords, each bar its own chord, low enough for four octaves.
Tonvia::Test::ChordSlices barsOfChords (int bars, bool isChord)
{
    Tonvia::Test::ChordSlices slices;

    for (int i = 0; i < bars; ++i)
    {
        // Roots run from 36 to 40 and repeat every five bars. The top note is root + 24, at most
        // 64, so three octaves more reach 100, still within MIDI's limit of 127.
        const auto root = static_cast<unsigned char> (36 + i % 5);
        slices.add ({ root,
                      static_cast<unsigned char> (root + 4),
                      static_cast<unsigned char> (root + 7),
                      static_cast<unsigned char> (root + 11),
                      static_cast<unsigned char> (root + 14),
                      static_cast<unsigned char> (root + 17),
                      static_cast<unsigned char> (root + 21),
                      static_cast<unsigned char> (root + 24) },
                    i * bar,
                    bar,
                    isChord);
    }

    return slices;
}

// The whole chain of a one-bar eight-note chord clip on the master track, as every edit and
// every master-chord change re-applies it; argument 0 leaves out the arpeggio and the humanize
// transform, to show their share.
void ChainOnOneBarChordClip (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);
    const auto uid = fixture.makeChordClip (*arrangement, { 48, 52, 55, 59, 62, 65, 69, 72 });
    master->attachClip (uid, 0, bar, ProjectFixture::userEdit);
    auto& sequence = *arrangement->getClip (uid)->getNoteSequence();

    // Both transforms are created for argument 0 as well, so the two runs differ only in whether
    // they are attached to the sequence.
    const auto arpeggio = fixture.project.createTransform<Arpeggio::Transform> (true, ProjectFixture::userEdit, Arpeggio::Up, Arpeggio::Note1_16);
    fixture.project.getTransform (arpeggio).lock()->properties.set ("octaveRange", 2, InvisibleAction);
    const auto humanize = fixture.project.createTransform<Humanize::Transform> (true, ProjectFixture::userEdit);
    fixture.project.getTransform (humanize).lock()->properties.set ("mode", static_cast<int> (Humanize::Both), InvisibleAction);
    if (state.range (0) != 0)
    {
        sequence.attachTransform (arpeggio, ProjectFixture::userEdit);
        sequence.attachTransform (humanize, ProjectFixture::userEdit);
    }

    // The value is stored with the type it is passed in, int for the first two calls and float for
    // the velocity scale. The sequence must already have a modifier of the given type, since the
    // locked pointer is used at once.
    const auto setOn = [&sequence] (std::type_index type, std::string_view key, auto value)
    { sequence.getTransformOfType (type, false).lock()->properties.set (key, value, InvisibleAction); };
    setOn (typeid (Transforms::Modifiers::Semitones), "semitones", 2);
    setOn (typeid (Transforms::Modifiers::Octaves), "octave", -1);
    setOn (typeid (Transforms::Modifiers::Velocity), "velocity-scale", 0.8f);

    for (auto _ : state)
    {
        sequence.update();
        benchmark::DoNotOptimize (sequence.getNotes().data());
    }

    // Shows how many notes the chain leaves, so the times for the two arguments can be read
    // against the size of their output.
    state.counters["notes"] = static_cast<double> (sequence.getNotes().size());
}

// 64 bars of eight-note chords arpeggiated in thirty-seconds over four octaves: 2,048 notes.
void ArpeggioOverSixtyFourBars (benchmark::State& state)
{
    ProjectFixture fixture;
    // A bar has 32 thirty-second steps, which gives the 64 * 32 = 2,048 notes.
    const auto arpeggio = Transform::make_shared<Arpeggio::Transform> (1, fixture.project, fixture.undoManager, true, Arpeggio::Up, Arpeggio::Note1_32);
    arpeggio->properties.set ("octaveRange", 4, InvisibleAction);
    const auto slices = barsOfChords (64, false);
    // Lives outside the loop so that the last pass's result can still be counted afterwards.
    std::vector<TransformedNote> notes;

    for (auto _ : state)
    {
        notes = slices.notes;
        arpeggio->apply (notes, false);
        benchmark::DoNotOptimize (notes.data());
    }

    state.counters["notes"] = static_cast<double> (notes.size());
}

// Density +16 over 64 bars of eight notes.
void DensityOverSixtyFourBars (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto timing = Transform::make_shared<Transforms::Modifiers::Timing> (1, fixture.project, fixture.undoManager, true);
    timing->properties.set ("timingDensity", 16, InvisibleAction);
    const auto slices = barsOfChords (64, false);
    std::vector<TransformedNote> notes;

    for (auto _ : state)
    {
        notes = slices.notes;
        timing->apply (notes, false);
        benchmark::DoNotOptimize (notes.data());
    }

    // Each pass starts from 64 * 8 = 512 notes, so the excess over 512 is what the density added.
    state.counters["notes"] = static_cast<double> (notes.size());
}

// One eight-note chord through the pitch modifier in C major (transpose +1, range +1).
void PitchOnAnEightNoteChord (benchmark::State& state)
{
    ProjectFixture fixture;
    // The modifier is given no scale of its own here; C major is set on the project it is built
    // with.
    fixture.project.setScaleId (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId());
    const auto pitch = Transform::make_shared<Transforms::Modifiers::Pitch> (1, fixture.project, fixture.undoManager, true);
    pitch->properties.set ("transpose", 1, InvisibleAction);
    pitch->properties.set ("range", 1, InvisibleAction);
    // A single bar has root 36, giving 36, 40, 43, 47, 50, 53, 57 and 60, all of them in C major.
    const auto slices = barsOfChords (1, true);
    std::vector<TransformedNote> notes;

    for (auto _ : state)
    {
        notes = slices.notes;
        pitch->apply (notes, false);
        benchmark::DoNotOptimize (notes.data());
    }
}

// One eight-note chord thickened by six bass notes and doubled an octave up.
void ChordDensityOnAnEightNoteChord (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto density = Transform::make_shared<Transforms::Modifiers::ChordDensity> (1, fixture.project, fixture.undoManager, true);
    density->properties.set ("density", 6, InvisibleAction);
    density->properties.set ("octaveRange", 1, InvisibleAction);
    const auto slices = barsOfChords (1, true);
    std::vector<TransformedNote> notes;

    for (auto _ : state)
    {
        notes = slices.notes;
        density->apply (notes, false);
        benchmark::DoNotOptimize (notes.data());
    }

    // To be read against the eight notes that go in.
    state.counters["notes"] = static_cast<double> (notes.size());
}

// What the live engine does with a held chord on the audio thread.
void ArpeggioSnapshotOnAHeldChord (benchmark::State& state)
{
    ProjectFixture fixture;
    const auto arpeggio = Transform::make_shared<Arpeggio::Transform> (1, fixture.project, fixture.undoManager, true, Arpeggio::UpDown, Arpeggio::Note1_16);
    arpeggio->properties.set ("octaveRange", 2, InvisibleAction);
    // Set, like the octave range, before getSnapshot() is called, so that the snapshot is taken
    // with both in place.
    arpeggio->properties.set ("global", true, InvisibleAction);

    Tonvia::Test::ChordSlices held;
    held.add ({ 60, 64, 67, 71 }, 0, bar);
    Tonvia::Test::timeMotionSnapshot (state, arpeggio->getSnapshot(), held.notes);
}

// Loading a project builds every transform by name and reads its saved tree.
void CreateByNameAndRead (benchmark::State& state)
{
    ProjectFixture fixture;
    // Serves only as the source of the saved tree; the loop builds its own transforms under the
    // same id, 7.
    const auto arpeggio = Transform::make_shared<Arpeggio::Transform> (7, fixture.project, fixture.undoManager, true);
    arpeggio->properties.set ("octaveRange", 3, InvisibleAction);
    arpeggio->properties.set ("timingDensity", 2, InvisibleAction);
    const auto saved = arpeggio->serialize();

    for (auto _ : state)
    {
        // The name has to select the class that wrote the saved tree. The result goes out of scope
        // within the pass, so letting go of it is timed along with creating and reading.
        auto made = Project::createTransformUnmanaged (fixture.project, fixture.undoManager, "arpeggioTransform", 7, juce::Uuid::null(), true);
        made->deserialize (saved);
        benchmark::DoNotOptimize (made.get());
    }
}
} // namespace

BENCHMARK (ChainOnOneBarChordClip)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (ArpeggioOverSixtyFourBars)->Unit (benchmark::kMicrosecond);
BENCHMARK (DensityOverSixtyFourBars)->Unit (benchmark::kMicrosecond);
BENCHMARK (PitchOnAnEightNoteChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (ChordDensityOnAnEightNoteChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (ArpeggioSnapshotOnAHeldChord)->Unit (benchmark::kMicrosecond);
BENCHMARK (CreateByNameAndRead)->Unit (benchmark::kMicrosecond);
