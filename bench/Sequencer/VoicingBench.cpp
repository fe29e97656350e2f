/*
 * Times chord voicing at rising scale: one transform call on four notes, the same call over 64
 * chords, the bare voicing and inversion functions, one clip's whole transform chain, and a chord
 * edit above 256 follower clips. Projects, clips and settings are built ahead of the timed loop,
 * which holds the call under test plus a copy of the notes where that call rewrites them. The
 * chain benchmarks set up in order: scale and global voicing, then tracks and clips, then
 * transform properties. Labels are computed after the loop, so a change in output size shows
 * beside the time.
 */
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Pitch.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Tonvia::Sequencer;
using Tonvia::Test::ProjectFixture;

// Serves both as clip length and as spacing: a clip placed at i * bar with i = 8 starts at 30720.
constexpr double bar = 3840.0;
// Keys 48 and 60 are both C, so the eight notes cover seven different pitch classes.
const std::vector<unsigned char> eightNotes { 48, 60, 64, 67, 70, 74, 77, 81 }; // C 13 over a low root

// Takes int keys while eightNotes holds unsigned char, so callers pass an iterator pair in braces.
// Iterators do not convert to int, which makes the braces pick the range constructor and widen
// each key.
std::shared_ptr<const Tonvia::MusicTheory::Chord> chordOf (const std::vector<int>& keys)
{
    return Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (keys);
}

void setCMajor (Project& project)
{
    // The lookup result is dereferenced at once, so the name has to match a scale in the data
    // exactly.
    project.setScaleId (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId());
}

// One chord group of four notes through the voicing transform, in each mode.
void VoicingTransformFourNoteChord (benchmark::State& state)
{
    ProjectFixture fixture;
    setCMajor (fixture.project);
    // The stored voicing comes from a three-note C major chord with E lowest (64, 67, 72), while
    // the chord to be voiced below has four notes, so the two differ in size.
    fixture.project.setExtractedVoicing (Voicing::extractVoicing (chordOf ({ 64, 67, 72 })));

    const auto chord = std::make_shared<Chord> (std::vector<unsigned char> { 60, 64, 67, 71 });
    const auto notes = Tonvia::Test::inChord (Tonvia::Test::notesWithKeys ({ 60, 64, 67, 71 }), chord);
    const auto transform = Transform::make_shared<Voicing::Transform> (1, fixture.project, fixture.undoManager, true);
    // The benchmark argument is the mode number. It is set once, before the loop, so the cost of
    // changing a property stays out of the timing.
    transform->properties.set ("mode", static_cast<int> (state.range (0)), InvisibleAction);

    for (auto _ : state)
    {
        // apply() rewrites the vector it is given, so each pass needs a fresh copy; otherwise the
        // second pass would voice notes that were already voiced. The copy is part of the measured
        // time.
        auto copy = notes;
        benchmark::DoNotOptimize (transform->apply (copy, true));
    }

    // One more run outside the timing, to learn how many notes this mode leaves.
    auto voiced = notes;
    transform->apply (voiced, true);
    state.SetLabel (Voicing::modeToDescription()[static_cast<int> (state.range (0))].toStdString() + ", " + std::to_string (voiced.size()) + " notes");
}

// What one master-chord change costs the master track: every chord clip re-voiced.
void VoicingTransformMasterTrack64Clips (benchmark::State& state)
{
    ProjectFixture fixture;
    setCMajor (fixture.project);

    // Holds the chords for the whole benchmark, alongside the clips whose notes were built from
    // them.
    std::vector<std::shared_ptr<Chord>> chords;
    std::vector<std::vector<TransformedNote>> clips;

    for (int i = 0; i < 64; ++i)
    {
        // Roots run from 48 to 59 and repeat after twelve clips. For i = 13 the root is 49 and the
        // keys are 49, 53, 56, 60. The highest key is 59 + 11 = 70. The casts are needed because
        // the additions yield int, which braces refuse to narrow.
        const auto root = static_cast<unsigned char> (48 + i % 12);
        const std::vector<unsigned char> keys { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7), static_cast<unsigned char> (root + 11) };
        chords.push_back (std::make_shared<Chord> (keys));
        clips.push_back (Tonvia::Test::inChord (Tonvia::Test::notesWithKeys (keys), chords.back()));
    }

    const auto transform = Transform::make_shared<Voicing::Transform> (1, fixture.project, fixture.undoManager, true);
    transform->properties.set ("mode", static_cast<int> (Voicing::Mode::Dynamic), InvisibleAction);

    // One iteration voices all 64 clips with the same transform object, so divide by 64 before
    // comparing with the four-note benchmark.
    for (auto _ : state)
    {
        for (const auto& clip : clips)
        {
            auto copy = clip;
            benchmark::DoNotOptimize (transform->apply (copy, true));
        }
    }
}

// A suggestion taking the voicing of the chord it starts from.
void ApplyVoicingDataEightOntoSix (benchmark::State& state)
{
    // The voicing is extracted once, ahead of the loop; the timing covers just its application to
    // a chord given by six keys.
    const auto voicing = Voicing::extractVoicing (chordOf ({ eightNotes.begin(), eightNotes.end() }));
    const auto target = chordOf ({ 62, 65, 69, 72, 76, 79 });

    for (auto _ : state)
        benchmark::DoNotOptimize (Voicing::applyVoicingData (target, voicing));

    state.SetLabel (std::to_string (Voicing::applyVoicingData (target, voicing).size()) + " notes");
}

// One clip of "Auto Voice Leading".
void FindClosestInversionEightNotes (benchmark::State& state)
{
    // Reference and target both have eight notes. The same two inputs serve every pass, so no copy
    // is made inside the loop.
    const auto reference = Tonvia::Test::notesWithKeys ({ 55, 62, 65, 69, 72, 76, 79, 84 });
    const auto target = Tonvia::Test::notesWithKeys (eightNotes);

    for (auto _ : state)
        benchmark::DoNotOptimize (findClosestInversion (reference, target));

    state.SetLabel (std::to_string (findClosestInversion (reference, target).first) + " steps");
}

// A one-bar eight-note chord clip on the master track under master, semitones, velocity,
// the global "Dynamic" voicing, octaves and one inversion: the whole chain of one update.
void ChordClipChainUpdate (benchmark::State& state)
{
    ProjectFixture fixture;
    setCMajor (fixture.project);
    // Creation returns an id, not the object. The transform is then looked up by that id and
    // locked just long enough to set its mode.
    const auto global = fixture.project.createGlobalTransform<Voicing::Transform> (InvisibleAction);
    fixture.project.getTransform (global).lock()->properties.set ("mode", static_cast<int> (Voicing::Mode::Dynamic), InvisibleAction);

    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);
    const auto clip = fixture.makeChordClip (*arrangement, eightNotes);
    master->attachClip (clip, 0.0, bar, InvisibleAction);

    const auto sequence = arrangement->getClip (clip)->getNoteSequence();
    // No Inversion is attached here, so the clip's sequence has to carry one from its creation;
    // the locked pointer is used without a null check.
    sequence->getTransformOfType (typeid (Transforms::Modifiers::Inversion), false).lock()->properties.set ("inversion", 1, InvisibleAction);

    for (auto _ : state)
    {
        sequence->update();
        // Reading the size after update() ties the benchmark to the finished note list.
        benchmark::DoNotOptimize (sequence->getNotes().size());
    }

    state.SetLabel (std::to_string (sequence->getNotes().size()) + " notes played");
}

// The clip's own chain: semitones, velocity, octaves, one inversion, chord density 2, an
// arpeggio in sixteenths over two octaves, pitch one step up and humanize "Both".
void configureFullChain (ProjectFixture& fixture, NoteSequence& sequence)
{
    // Sets one property on a transform the sequence already carries; a type that is absent would
    // leave nothing to lock. The value parameter is auto so that each property keeps its own type,
    // such as int for "octave" and float for "velocity-scale".
    const auto setOn = [&sequence] (std::type_index type, std::string_view key, auto value)
    { sequence.getTransformOfType (type, false).lock()->properties.set (key, value, InvisibleAction); };
    const auto attach = [&sequence] (unsigned int uid) { sequence.attachTransform (uid, InvisibleUpdate); };

    setOn (typeid (Transforms::Modifiers::Semitones), "semitones", 2);
    setOn (typeid (Transforms::Modifiers::Velocity), "velocity-scale", 0.8f);
    setOn (typeid (Transforms::Modifiers::Octaves), "octave", -1);
    setOn (typeid (Transforms::Modifiers::Inversion), "inversion", 1);
    setOn (typeid (Transforms::Modifiers::ChordDensity), "density", 2);

    // Unlike the five modifiers above, these three are created in the project first and reached
    // through it by id, because the sequence does not know them until they are attached.
    const auto arpeggio = fixture.project.createTransform<Arpeggio::Transform> (true, InvisibleAction, Arpeggio::Up, Arpeggio::Note1_16);
    fixture.project.getTransform (arpeggio).lock()->properties.set ("octaveRange", 2, InvisibleAction);
    const auto pitch = fixture.project.createTransform<Transforms::Modifiers::Pitch> (true, InvisibleAction);
    fixture.project.getTransform (pitch).lock()->properties.set ("transpose", 1, InvisibleAction);
    const auto humanize = fixture.project.createTransform<Humanize::Transform> (true, InvisibleAction);
    fixture.project.getTransform (humanize).lock()->properties.set ("mode", static_cast<int> (Humanize::Both), InvisibleAction);

    // Attached last, once their properties are set, and in this order: arpeggio, pitch, humanize.
    for (const auto uid : { arpeggio, pitch, humanize })
        attach (uid);
}

// A project in C major under the global "Dynamic" voicing.
void setUpDynamicVoicing (ProjectFixture& fixture)
{
    // Callers run this before they make tracks or clips, so scale and global voicing are in place
    // when the first chord clip is created.
    setCMajor (fixture.project);
    const auto global = fixture.project.createGlobalTransform<Voicing::Transform> (InvisibleAction);
    fixture.project.getTransform (global).lock()->properties.set ("mode", static_cast<int> (Voicing::Mode::Dynamic), InvisibleAction);
}

// One update of a one-bar eight-note master chord clip through every stage a chord clip can
// carry.
void FullChainOnOneBarChordClip (benchmark::State& state)
{
    ProjectFixture fixture;
    setUpDynamicVoicing (fixture);
    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);
    const auto clip = fixture.makeChordClip (*arrangement, eightNotes);
    master->attachClip (clip, 0.0, bar, InvisibleAction);

    const auto sequence = arrangement->getClip (clip)->getNoteSequence();
    configureFullChain (fixture, *sequence);

    for (auto _ : state)
    {
        sequence->update();
        benchmark::DoNotOptimize (sequence->getNotes().size());
    }

    state.SetLabel (std::to_string (sequence->getNotes().size()) + " notes played");
}

// One master-chord change under 16 follower tracks of 16 one-bar clips, each follower with an
// arpeggio, pitch and humanize: what a frame must absorb after the user changes a chord.
void MasterChordChangeSixteenTracksOfSixteenFollowers (benchmark::State& state)
{
    ProjectFixture fixture;
    setUpDynamicVoicing (fixture);
    const auto arrangement = fixture.makeArrangement();
    const auto master = fixture.makeTrack (*arrangement, true);

    // Sixteen master clips lie back to back, and the follower loops below use the same i * bar
    // positions, so each master clip has one follower per track in its bar.
    for (int i = 0; i < 16; ++i)
        master->attachClip (fixture.makeChordClip (*arrangement, { 48, 60, 64, 67 }), i * bar, bar, InvisibleUpdate);

    for (int t = 0; t < 16; ++t)
    {
        const auto track = fixture.makeTrack (*arrangement, false);

        for (int i = 0; i < 16; ++i)
        {
            // Sixteen tracks of sixteen clips make 256 followers, each with an arpeggio of its
            // own.
            const auto uid = arrangement->createNoteSequenceClip ("follow", false, InvisibleAction);
            track->attachClip (uid, i * bar, bar, InvisibleUpdate);
            auto& follower = *arrangement->getClip (uid)->getNoteSequence();
            const auto arpeggio = fixture.project.createTransform<Arpeggio::Transform> (true, InvisibleAction, Arpeggio::Up, Arpeggio::Note1_16);
            follower.attachTransform (arpeggio, InvisibleUpdate);
            // Pitch and humanize are fetched, not created, so these clips must already carry them;
            // just the arpeggio had to be attached.
            follower.getTransformOfType (typeid (Transforms::Modifiers::Pitch), false).lock()->properties.set ("transpose", 1, InvisibleAction);
            follower.getTransformOfType (typeid (Humanize::Transform), false).lock()->properties.set ("mode", static_cast<int> (Humanize::Both), InvisibleAction);
        }
    }

    auto& changed = *arrangement->getClip (master->getClips()[8])->getNoteSequence();
    unsigned char root = 57;

    for (auto _ : state)
    {
        // Starts at 57, so the first pass sets 53 and the second 57 again: the keys alternate
        // between 53, 57, 60 and 57, 61, 64. Every pass is therefore a real chord change, the
        // first one too, since the clip began with 48, 60, 64, 67.
        root = root == 57 ? 53 : 57;
        changed.setChord (std::vector<unsigned char> { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7) }, { false, true, true, false });
    }
}
} // namespace

// DenseRange includes both ends, which gives fifteen runs, one for each mode number from 0 to 14.
// A mode added beyond 14 is not measured until this range grows.
BENCHMARK (VoicingTransformFourNoteChord)->DenseRange (0, 14)->Unit (benchmark::kMicrosecond);
BENCHMARK (VoicingTransformMasterTrack64Clips)->Unit (benchmark::kMicrosecond);
BENCHMARK (ApplyVoicingDataEightOntoSix)->Unit (benchmark::kMicrosecond);
BENCHMARK (FindClosestInversionEightNotes)->Unit (benchmark::kMicrosecond);
BENCHMARK (ChordClipChainUpdate)->Unit (benchmark::kMicrosecond);
BENCHMARK (FullChainOnOneBarChordClip)->Unit (benchmark::kMicrosecond);
BENCHMARK (MasterChordChangeSixteenTracksOfSixteenFollowers)->Unit (benchmark::kMillisecond);
