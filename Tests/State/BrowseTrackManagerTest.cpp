/*
 * Checks how the browsing selections are turned into chords on preview rows. A BrowseTrackManager
 * listens to the browse state and fills its track: one kind of row shows the selected chord set,
 * the other the chords of the selected scale. Selections fill the row at once, whereas a new chord
 * duration is handed over and takes effect only when messages are dispatched, so those cases pump
 * until the spacing changes. The managers are locals of each case and are destroyed before the
 * host and the track they use.
 */
#include "State/BrowseTrackManager.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "RowTestSupport.h"
#include "Data/ChordSet.h"
#include "MusicTheory/Scale.h"
#include "Sequencer/Project.h"

#include "Support/AllocationCounter.h"
#include "Support/FakeStateHost.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
using namespace Testing;

namespace
{
class BrowseTrackManagerTest : public ::testing::Test
{
protected:
    // A factory set of at least four chords.
    juce::Uuid chordSetOfFour() const
    {
        for (const auto& [uuid, set] : host.data.chordSets.getCatalogue().factoryChordSetsByUuid)
            if (set->getChords (3).size() >= 4)
                return uuid;

        return juce::Uuid::null();
    }

    std::vector<double> startsOf (const RowRef& row) const
    {
        std::vector<double> starts;

        for (const auto& [start, length] : placementsOf (row))
            starts.push_back (start);

        return starts;
    }

    int undoSteps() const { return host.project.undoManager.getUndoDescriptions().size(); }

    Tonvia::Test::FakeStateHost host;
    std::shared_ptr<Sequencer::Arrangement> chordSetRow = host.project.makeArrangement ({ "", "chord_set", false, true });
    std::shared_ptr<Sequencer::Track> chordSetTrack = host.project.makeTrack (*chordSetRow, true);
};

TEST_F (BrowseTrackManagerTest, ChordsSitOneChordDurationApartAndFollowTheDuration)
{
    BrowseTrackManager manager (host, chordSetTrack, host.browse, true);
    // Read after the manager is built, so the comparison covers only filling the row and changing
    // its duration.
    const auto steps = undoSteps();
    host.browse.setChordSet (chordSetOfFour());
    EXPECT_EQ (undoSteps(), steps) << "a preview row is no undo step";

    const auto count = placementsOf (chordSetRow).size();
    ASSERT_GE (count, 4u);
    // A quarter note is 960 units, as 0.5 giving 480 below shows, so the initial duration is four
    // quarter notes.
    EXPECT_EQ (startsOf (chordSetRow)[1], 3840.0);

    for (const auto& [quarterNotes, spacing] : { std::pair { 0.5f, 480.0 }, std::pair { 16.0f, 15360.0 } })
    {
        manager.setChordDurationInPpq (quarterNotes);
        // The spacing is copied by name because a structured binding can't be captured by a plain
        // default capture in C++17.
        ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&, spacing = spacing] { return startsOf (chordSetRow)[1] == spacing; }));

        for (size_t index = 0; index < count; ++index)
            EXPECT_EQ (placementsOf (chordSetRow)[index], (std::pair<double, double> { static_cast<double> (index) * spacing, spacing }));
    }

    EXPECT_EQ (undoSteps(), steps);
}

TEST_F (BrowseTrackManagerTest, TheAudioThreadHandsTheDurationOverWithoutAllocating)
{
    BrowseTrackManager manager (host, chordSetTrack, host.browse, true);
    host.browse.setChordSet (chordSetOfFour());

    const Tonvia::Test::ScopedAllocationCounter counter;
    manager.setChordDurationInPpq (2.0f);
    // The counts are read before any message is pumped, since rebuilding the row afterwards is
    // free to allocate.
    EXPECT_EQ (counter.getCounts().total(), 0u);

    // Two quarter notes of 960 make 1920, which proves that the value did arrive.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return startsOf (chordSetRow)[1] == 1920.0; }));
}

TEST_F (BrowseTrackManagerTest, TheLockShowsTheSetInTheSelectedScale)
{
    BrowseTrackManager manager (host, chordSetTrack, host.browse, true);
    const auto set = host.data.chordSets.getChordSet (chordSetOfFour());
    host.browse.setSelectedScale (minorKey ("F#")->getScaleId());

    // With the lock off, the row shows the set's own chords even though a scale is selected.
    host.browse.setChordSet (set->uuid);
    EXPECT_EQ (rowNames (chordSetRow), namesOf (set->getChords (3)));

    host.setParameter ("chord_set_lock", 1.0f);
    // The same set is selected again so that the row is filled with the lock on.
    host.browse.setChordSet (set->uuid);

    for (const auto& chord : chordsOf (chordSetRow))
        EXPECT_EQ (minorKey ("F#")->getNbNoteInScale (chord->getMidiNotesAtOctave (3)), static_cast<int> (chord->getMidiNotesAtOctave (3).size()))
            << nameOf (chord);
}

TEST_F (BrowseTrackManagerTest, TheScaleRowShowsTheScaleChordsPlainOrColoured)
{
    host.setParameter ("main_tabs", 1.0f);
    host.makeManager();
    // The last argument is false for the scale row and true for the chord set row. The row's track
    // is taken only after makeManager has run.
    BrowseTrackManager manager (host, host.scaleChords->getMasterTrack(), host.browse, false);

    host.browse.setMainScaleColourSettings ({});
    host.browse.setSelectedScale (majorKey ("A")->getScaleId());
    // The chords are taken at octave 2, which is the main scale octave a new browse state starts
    // with.
    EXPECT_EQ (rowNames (host.scaleChords), namesOf (majorKey ("A")->getDiatonicChords (2)));

    host.browse.setMainScaleColourSettings ({ ColourCategory::Extension, ExtensionSubcategory::Sevenths });
    // The scale is selected again after the colour change, and the seven triads become seventh
    // chords on the same roots.
    host.browse.setSelectedScale (majorKey ("A")->getScaleId());
    EXPECT_EQ (rowNames (host.scaleChords), chordNames ({ "A maj7", "B min7", "C# min7", "D maj7", "E 7", "F# min7", "G# min7(b5)" }));

    // Lifted by their octave transforms so that no chord starts below the one before it.
    std::vector<int> lowest;

    for (const auto& sequence : sequencesOf (host.scaleChords))
        lowest.push_back (sequence->getTransformedChordNotesSorted().front().noteKey);

    EXPECT_TRUE (std::is_sorted (lowest.begin(), lowest.end()));
}
} // namespace
} // namespace Tonvia::State
