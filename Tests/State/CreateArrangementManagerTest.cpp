/*
 * Tests the manager that owns the rows of chords shown for creating music, each row being an
 * arrangement in the project. A fake host supplies the project, the selected scale and the chord
 * length, and it has to be prepared before it makes the manager, because existing rows are adopted
 * at that moment. Rows are handed out as weak references, so the tests lock them before use.
 * Chords become clips at numbered slots whose width follows the chord length. Alongside positions
 * and notes, the tests watch the undo history, since the context passed with a change decides
 * whether it is recorded.
 */
#include "State/CreateArrangementManager.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "RowTestSupport.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "Sequencer/Project.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Utilities/Constants.h"

#include "Support/FakeStateHost.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
using namespace Testing;
using MusicTheory::Testing::chord;
using Manager = CreateArrangementManager;

namespace
{
// GoogleTest builds a new fixture for each test, so rows and undo history do not carry over.
class CreateArrangementManagerTest : public ::testing::Test
{
protected:
    // Counts the entries on the undo stack. Tests compare it before and after a call instead of
    // expecting a fixed number.
    int undoSteps() const { return host.project.undoManager.getUndoDescriptions().size(); }

    Tonvia::Test::FakeStateHost host;
};

// Gives a readable word for a reference that points to nothing, so that rows outside the range can
// be compared like the others.
juce::String identifierOf (const Manager::ArrangementRef& row)
{
    const auto arrangement = row.lock();
    return arrangement != nullptr ? juce::String (arrangement->getIdentifier()) : "expired";
}

TEST_F (CreateArrangementManagerTest, EveryRowIsAnArrangementWithOneMasterTrackNamedByItsIdentifier)
{
    // Taken before the manager exists, because making the rows must not leave steps that a user
    // could undo.
    const auto steps = undoSteps();
    auto& manager = host.makeManager();
    EXPECT_EQ (undoSteps(), steps);

    EXPECT_EQ (identifierOf (manager.getCircleOfFifthsArrangement (Manager::CircleOfFifths)), "Circle of Fifths");
    EXPECT_EQ (identifierOf (manager.getProgressionArrangement (Manager::MainProgression)), "arrange");
    EXPECT_EQ (identifierOf (manager.getSecondaryScaleArrangement (Manager::SecondaryPreDominantChords)), "Secondary Scale Pre-Dominant Chords");
    // Row numbers start at zero and identifiers at one, so row 6 is "Modal Interchange 7".
    EXPECT_EQ (identifierOf (manager.getModalInterchangeArrangement (6)), "Modal Interchange 7");
    EXPECT_EQ (identifierOf (manager.getMediantArrangement (Manager::LastPlayedChords)), "Last Played Chords");
    EXPECT_EQ (identifierOf (manager.getNeoRiemannianArrangement (3)), "Neo Riemannian 4");
    // The trailing space is part of the identifier, and a saved row is matched with it as well.
    EXPECT_EQ (identifierOf (manager.getExploreArrangement()), "Explore ");
    EXPECT_EQ (identifierOf (manager.getColorsArrangement (4)), "Colors 5");
    EXPECT_EQ (identifierOf (manager.getSketchArrangement (0)), "Sketch 1");
    // Colors ends at row 4. A number past the end or below zero gives an expired reference.
    EXPECT_EQ (identifierOf (manager.getColorsArrangement (5)), "expired");
    EXPECT_EQ (identifierOf (manager.getSketchArrangement (-1)), "expired");

    const auto sketch = manager.getSketchArrangement (2).lock();
    // Sketch rows are saved with the project, whereas the mediant row is not.
    EXPECT_TRUE (sketch->shouldSerialize());
    EXPECT_FALSE (manager.getMediantArrangement (0).lock()->shouldSerialize());
    EXPECT_EQ (sketch->getMasterTrack()->properties.getOrDefault ("name", std::string()), "Sketch 3");

    // Without a saved Explore row, it is made and filled from the default set.
    EXPECT_EQ (host.create.getExploreChordSetUuid(), Constants::DEFAULT_EXPLORE_CHORD_SET_UUID);
    EXPECT_EQ (sequencesOf (manager.getExploreArrangement()).size(), 16u);
}

TEST_F (CreateArrangementManagerTest, SavedRowsAreAdoptedByTheirWholeNumber)
{
    // Stands in for rows loaded with a project, so these calls have to come before the manager is
    // made.
    const auto saved = [this] (const char* identifier) { return host.project.makeArrangement ({ "", identifier, true, true }); };
    const auto sketch3 = saved ("Sketch 3");
    const auto colors5 = saved ("Colors 5");
    const auto explore = saved ("Explore ");
    // None of these may be taken for a row: the number is outside the range or is followed by
    // other characters. A parser that stopped at the first non-digit would read "Sketch 3x" as row
    // 3.
    const auto strays = { saved ("Sketch 8"), saved ("Colors 0"), saved ("Sketch 3x"), saved ("Colors 02x") };
    // A default constructed Uuid is random, so it cannot be mistaken for the default set.
    const juce::Uuid chosen;
    host.create.setExploreChordSetUuid (chosen);

    auto& manager = host.makeManager();

    EXPECT_EQ (manager.getSketchArrangement (2).lock(), sketch3);
    EXPECT_EQ (manager.getColorsArrangement (4).lock(), colors5);
    EXPECT_EQ (manager.getExploreArrangement().lock(), explore);
    EXPECT_EQ (host.create.getExploreChordSetUuid(), chosen) << "an adopted Explore row keeps its chord set";

    for (const auto& stray : strays)
        for (auto row = 0; row < Create::numSketchRows; ++row)
            EXPECT_NE (manager.getSketchArrangement (row).lock(), stray);

    // Only the fifth Colors row was saved, so the first four have to be newly made under their
    // regular names.
    for (auto row = 0; row < 4; ++row)
        EXPECT_EQ (identifierOf (manager.getColorsArrangement (row)), "Colors " + juce::String (row + 1));
}

TEST_F (CreateArrangementManagerTest, ClipsGoToTheirSlotAndNoChordPlacesNothing)
{
    auto& manager = host.makeManager();
    const auto row = manager.getSketchArrangement (0);

    // A null chord returns id 0, which stands for no clip.
    EXPECT_EQ (manager.createAndAttachClip (row, nullptr, nullptr, 0, Manager::batchEnd), 0u);
    const auto first = manager.createAndAttachClip (row, chord ("C", "maj"), nullptr, 2, Manager::batchEnd);
    const auto second = manager.createAndAttachClip (row, chord ("G", "maj"), nullptr, 0, Manager::batchEnd);

    EXPECT_EQ (second, first + 1) << "the null chord created no unplaced clip";
    // The start is the slot times the chord length: slot 2 begins at 2 * 3840 = 7680. The list is
    // ordered by position, so the chord placed second comes first.
    EXPECT_EQ (placementsOf (row), (std::vector<std::pair<double, double>> { { 0.0, 3840.0 }, { 7680.0, 3840.0 } }));

    manager.clearClips (row);
    EXPECT_TRUE (sequencesOf (row).empty());
    // Clearing also removes the clip from the arrangement, not merely its place on the track.
    EXPECT_EQ (row.lock()->getClip (first), nullptr);
}

TEST_F (CreateArrangementManagerTest, AChordDurationChangeLaysEveryRowOutAgainClosingGaps)
{
    auto& manager = host.makeManager();
    manager.updateNeoRiemannianArrangement (0, chord ("C", "maj"));
    const auto row = manager.getNeoRiemannianArrangement (0);
    ASSERT_EQ (placementsOf (row).size(), 6u);
    EXPECT_EQ (placementsOf (row)[1].first, 2 * 3840.0) << "slot 1 stays empty";

    // Counts change notifications from one sequence, since moving a clip does not alter its notes
    // and a view would otherwise have no sign of it.
    struct Redraws : public Sequencer::NoteSequence::Observer
    {
        void onChordChanged (Sequencer::NoteSequence&) override { ++count; }
        int count = 0;
    } redraws;
    // Declared after the observer, so the registration ends before the observer is destroyed.
    const Sequencer::ScopedObserver<Redraws, Sequencer::NoteSequence> observation (redraws, *sequencesOf (row).back());

    const auto steps = undoSteps();
    // The new length takes effect when the manager is told of it. Two beats of 960 ticks make
    // 1920.
    host.chordDurationInPpq = 2.0f;
    manager.chordDurationChanged();
    EXPECT_EQ (redraws.count, 1) << "the views hear of the moved chords";

    std::vector<std::pair<double, double>> packed;

    // Chords are numbered in sequence and not by their old slot, so the second one moves from slot
    // 2 to slot 1 and the gap disappears.
    for (auto index = 0; index < 6; ++index)
        packed.emplace_back (index * 1920.0, 1920.0);

    EXPECT_EQ (placementsOf (row), packed);
    EXPECT_EQ (placementsOf (manager.getExploreArrangement())[15], (std::pair<double, double> { 15 * 1920.0, 1920.0 }));
    // The new layout follows from a setting, so it must not appear in the undo history.
    EXPECT_EQ (undoSteps(), steps);
}

TEST_F (CreateArrangementManagerTest, TranspositionMovesTheFirstChordOntoTheScaleByTheNearerWay)
{
    struct Case
    {
        const char* scale;
        const char* root;
        const char* type;
        const char* expected;
    };

    auto& manager = host.makeManager();
    const auto row = manager.getSketchArrangement (1);

    // The first chord keeps its quality and moves to the tonic of that quality, either the key's
    // own or its relative: a minor chord in G major goes to E min, and a major one in D minor goes
    // to F maj. E to A is taken as +5 instead of -7, and A to E as -5 instead of +7.
    for (const auto& [scaleName, root, type, expected] : { Case { "C Major scale", "A", "min", "A min" }, Case { "C Major scale", "E", "min", "A min" },
                                                           Case { "G Major scale", "A", "min", "E min" }, Case { "D Minor scale", "C", "maj", "F maj" },
                                                           Case { "A Minor scale", "C", "maj", "C maj" }, Case { "Eb Major scale", "G", "min", "C min" } })
    {
        host.browse.setSelectedScale (MusicTheory::Testing::scale (scaleName)->getScaleId());
        // The row is reused by all the cases, and a chord left from the previous one would be
        // taken as the first.
        manager.clearClips (row);
        const auto first = chord (root, type);
        manager.createAndAttachClip (row, first, nullptr, 0, Manager::batchEnd);
        manager.createAndAttachClip (row, chord ("C", "maj"), nullptr, 1, Manager::batchEnd);
        manager.transposeArrangement (row);

        const auto shifted = lowestNotesOf (row).front() - first->getMidiNotes().front();
        EXPECT_EQ (rowNames (row)[0], chordNames ({ expected })[0]) << scaleName << ", " << root << " " << type;
        EXPECT_LE (std::abs (shifted), 6);
        // The second chord moves by the same distance, even if that takes it out of the scale, so
        // the intervals between the chords are kept.
        EXPECT_EQ (lowestNotesOf (row)[1], chord ("C", "maj")->getMidiNotes().front() + shifted) << "the whole row moves";
    }
}

TEST_F (CreateArrangementManagerTest, AShiftPastTheMidiRangeLeavesTheRowAsItWas)
{
    auto& manager = host.makeManager();
    const auto row = manager.getSketchArrangement (0);
    auto high = chord ("G", "maj");
    // G in octave 7 is 115 and the chord reaches 122, so an octave up would need 134, above the
    // MIDI limit of 127.
    high->setOctave (7);
    manager.createAndAttachClip (row, chord ("C", "maj"), nullptr, 0, Manager::batchEnd);
    manager.createAndAttachClip (row, high, nullptr, 1, Manager::batchEnd);
    const auto before = lowestNotesOf (row);

    Manager::transposeArrangement (row.lock(), 12);
    // One chord out of range stops the whole shift. The C chord would have fitted, but moving it
    // alone would change the progression.
    EXPECT_EQ (lowestNotesOf (row), before);

    Manager::transposeArrangement (row.lock(), -12);
    EXPECT_EQ (lowestNotesOf (row), (std::vector<int> { before[0] - 12, before[1] - 12 }));
}

TEST_F (CreateArrangementManagerTest, ARestChordIsOneBarOfOneNoteAndUndoesWhole)
{
    auto& manager = host.makeManager();
    const auto row = manager.getSketchArrangement (4);
    // This context records the change for undo, which the end of the test relies on.
    manager.makeRestChordForArrangement (row.lock(), 60, Manager::all);

    ASSERT_EQ (placementsOf (row), (std::vector<std::pair<double, double>> { { 0.0, 3840.0 } }));
    const auto notes = sequencesOf (row).front()->getModelNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes.front()->noteKey, 60);
    EXPECT_EQ (notes.front()->noteVelocity, 127);

    // A single undo has to take back the note, the clip and its placement together.
    host.project.undoManager.undo();
    EXPECT_TRUE (sequencesOf (row).empty()) << "undo leaves no empty clip";
}

TEST_F (CreateArrangementManagerTest, AnOctaveTransformIsSetWithTheCallersContext)
{
    auto& manager = host.makeManager();
    const auto row = manager.getSketchArrangement (0);
    const auto uid = manager.createAndAttachClip (row, chord ("C", "maj"), nullptr, 0, Manager::batchEnd);
    const auto steps = undoSteps();

    // With the batch context the transform is set but no undo step is added, so a caller can make
    // it part of a larger change.
    Manager::setOctaveTransform (row.lock(), uid, -1, Manager::batchEnd);
    // The transform is looked up by its exact type and comes back as a weak reference, hence the
    // lock.
    const auto transform = row.lock()->getClip (uid)->getNoteSequence()->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Octaves), false).lock();
    ASSERT_NE (transform, nullptr);
    EXPECT_EQ (transform->properties.getOrDefault ("octave", 0), -1);
    EXPECT_EQ (undoSteps(), steps);

    // Leaving the context out uses the default, which records exactly one step.
    Manager::setOctaveTransform (row.lock(), uid, 1);
    EXPECT_EQ (undoSteps(), steps + 1);
}
} // namespace
} // namespace Tonvia::State
