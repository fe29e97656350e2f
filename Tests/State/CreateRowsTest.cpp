/*
 * Drives a CreateArrangementManager through a fake host and checks the chord rows it fills. A test
 * changes a selection in the Browse or Create state, or calls the manager directly, then reads
 * names, notes or clip positions back through row handles. Expected values are partly worked out
 * by the music theory catalogue and Utils, and partly written out by hand where spelling or
 * voicing matters. The closing test works without the shared fixture: it saves one host, loads the
 * data into a second and compares the two managers' rows.
 */
#include "State/CreateArrangementManager.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "RowTestSupport.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "State/Utils.h"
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
// Keeps the uids in the order they arrive, so one comparison shows both which row announced its
// clips and how often.
class AttachedLog : public Manager::Observer
{
public:
    void allClipsAttached (unsigned int uid) override { uids.push_back (uid); }
    std::vector<unsigned int> uids;
};

// Gives 0 when the Octaves transform exists without an "octave" property, and 99 when the sequence
// has no such transform, so a missing transform can't be mistaken for an octave of 0.
int octaveTransformOf (const std::shared_ptr<Sequencer::NoteSequence>& sequence)
{
    const auto transform = sequence->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Octaves), false).lock();
    return transform != nullptr ? transform->properties.getOrDefault ("octave", 0) : 99;
}

// The Create page showing, the manager built and the Browse scale chosen.
class CreateRowsTest : public ::testing::Test
{
protected:
    // The page parameter is set before the manager is built, so the manager starts with the Create
    // page showing. With "main_tabs" at 0 a Browse scale would leave the rows empty until update()
    // runs.
    CreateRowsTest()
    {
        host.setParameter ("main_tabs", 1.0f);
        host.makeManager();
    }

    Manager& manager() { return *host.manager; }

    // The scale goes in through the Browse state and not through the manager, so tests that use
    // this also cover the path from a selection to the refilled rows.
    void browseScale (const char* name) { host.browse.setSelectedScale (MusicTheory::Testing::scale (name)->getScaleId()); }

    // Puts the chords into the main arrangement at consecutive positions from 0: { E min, C maj, D
    // maj } lands at 0, 1 and 2. The position fixes the place in time, whatever the order of the
    // calls.
    void writeMainProgression (std::initializer_list<std::pair<const char*, const char*>> chords)
    {
        auto index = 0;

        for (const auto& [root, type] : chords)
            manager().createAndAttachClip (host.main, chord (root, type), nullptr, index++, Manager::batchEnd);
    }

    // Counts the recorded steps. The number means something only when compared with one taken
    // earlier in the same test.
    int undoSteps() const { return host.project.undoManager.getUndoDescriptions().size(); }

    // GoogleTest builds a new fixture for each test, so selections, clips and parameters set here
    // don't reach the next test.
    Tonvia::Test::FakeStateHost host;
};

TEST_F (CreateRowsTest, TheCircleOfFifthsRowHoldsTheRootsChordsOfTheScalesKind)
{
    AttachedLog log;
    // Declared after the log, so it is destroyed first and the manager is not left observing a
    // dead object.
    const Sequencer::ScopedObserver<AttachedLog, Manager> observation (log, manager());
    browseScale ("C Major scale");
    // The handle is fetched once and reused for both scales, which requires the manager to refill
    // the same arrangement and not replace it.
    const auto row = manager().getCircleOfFifthsArrangement (Manager::CircleOfFifths);

    // One minor and one major key, so that both outcomes of the filter below are used: A keeps the
    // chords flagged minor, Eb those that are not.
    for (const auto& [scaleName, root, minor] : { std::tuple { "A Minor scale", "A", true }, std::tuple { "Eb Major scale", "Eb", false } })
    {
        // Drops what earlier selections announced, so the check at the end of the pass sees this
        // scale change alone.
        log.uids.clear();
        host.create.setSelectedScale (MusicTheory::Testing::scale (scaleName)->getScaleId());

        std::vector<std::vector<int>> expected;

        for (const auto& each : MusicTheory::ChordsData::get().getChords (MusicTheory::Testing::note (root)))
        {
            // The catalogue lists chords of both kinds for a root; the row is expected to hold
            // those matching the scale's kind, in catalogue order.
            if (each->getChordType()->isMinor != minor)
                continue;

            // Octave 2: the root's pitch class from MIDI note 48.
            MusicTheory::Chord atOctave2 (*each);
            // The octave is changed on a copy, because the catalogue hands out shared chords and a
            // change to them would show up wherever they are used.
            atOctave2.setOctave (2);
            auto notes = atOctave2.getMidiNotes();
            std::sort (notes.begin(), notes.end());
            expected.push_back (notes);
        }

        // Guards the comparison below: with a filter that let nothing through, two empty lists
        // would compare equal.
        EXPECT_GT (expected.size(), 5u);
        EXPECT_EQ (keysOf (row), expected) << scaleName;
        // A list of exactly one uid means the row was announced once for the scale change and no
        // other row was announced.
        EXPECT_EQ (log.uids, (std::vector<unsigned int> { row.lock()->getUid() }));
    }

    // The catalogue's own chords stay at their octave.
    EXPECT_EQ (MusicTheory::ChordsData::get().getChords (MusicTheory::Testing::note ("A")).front()->getOctave(), 3);
}

TEST_F (CreateRowsTest, WithoutABrowseScaleTheCircleOfFifthsRowStaysUnlessTheCircleNamesItsOwnKey)
{
    const auto row = manager().getCircleOfFifthsArrangement (Manager::CircleOfFifths);
    // Choosing a scale in the Create state is not enough here: the row stays empty as long as no
    // Browse scale is set. The circle's own setter, used next, does fill it.
    host.create.setSelectedScale (minorKey ("A")->getScaleId());
    EXPECT_TRUE (sequencesOf (row).empty());

    // The circle's own choice stands in C major for a missing Browse scale.
    host.create.setSelectedCO5Scale (MusicTheory::Testing::note ("D"), false, false);
    EXPECT_FALSE (sequencesOf (row).empty());
}

TEST_F (CreateRowsTest, ModalRowsStartWithTheScalesOwnModeAndEmptyThoseBeyondTheFamily)
{
    // D Dorian is the telling case. It shares its notes with C major, yet row 0 must open on D
    // min, so the rows start from the chosen mode and not from its parent major scale.
    for (const auto& [scaleName, tonic] : { std::pair { "C Major scale", "C maj" }, std::pair { "D Dorian mode", "D min" }, std::pair { "A Minor scale", "A min" } })
    {
        manager().updateModalInterchange (MusicTheory::Testing::scale (scaleName));
        const auto scale = MusicTheory::Testing::scale (scaleName);
        const auto groups = Utils::fetchChordsGroupFromMusicData (scale, 3);

        EXPECT_EQ (rowNames (manager().getModalInterchangeArrangement (0)).joinIntoString (" "), namesOf (groups.front()).joinIntoString (" "));
        EXPECT_EQ (rowNames (manager().getModalInterchangeArrangement (0))[0], chordNames ({ tonic })[0]) << scaleName;
        // Row 6 is the last of a seven-mode family, so seven chords here show that the family was
        // written to its end.
        EXPECT_EQ (sequencesOf (manager().getModalInterchangeArrangement (6)).size(), 7u) << scaleName;
    }

    // A family of fewer modes empties the rows past it.
    std::shared_ptr<MusicTheory::Scale> small;

    // Looks the scale up by its properties and not by name, so the test doesn't depend on one
    // particular catalogue entry.
    for (const auto& scale : MusicTheory::ScalesData::get().getScales())
    {
        const auto groups = Utils::fetchChordsGroupFromMusicData (scale, 3);

        // The first group must hold chords and the family must have fewer than seven modes;
        // otherwise row 6 would either be filled or prove nothing.
        if (! groups.empty() && groups.size() < 7 && ! groups.front().empty())
        {
            small = scale;
            break;
        }
    }

    // Stops the test here, as the scale is dereferenced further down.
    ASSERT_NE (small, nullptr);
    manager().updateModalInterchange (small);
    // The loop at the top left seven chords in this row, so finding it empty proves that it was
    // cleared and not merely never written.
    EXPECT_TRUE (sequencesOf (manager().getModalInterchangeArrangement (6)).empty()) << small->getName();
}

TEST_F (CreateRowsTest, ADestinationFillsThePathwaysOnceAndTheProgressionInTimeOrder)
{
    // Counts the notifications, not the page numbers they carry, because the question is how many
    // times the pathways were computed.
    struct PagesLog : public Create::Observer
    {
        void numModPathwayPagesChanged (int) override { ++counts; }
        int counts = 0;
    };

    struct Case
    {
        const char* from;
        const char* to;
        juce::StringArray firstPathway;
    };

    // In these three cases the pathway closes on the destination's fifth degree: E min for A
    // minor, A 7 for D major, G min for C minor.
    for (const auto& [from, to, firstPathway] : { Case { "C Major scale", "A Minor scale", chordNames ({ "A min", "D min", "B dim", "E min" }) },
                                                  Case { "F Major scale", "D Major scale", chordNames ({ "A min", "D maj", "G maj", "A 7" }) },
                                                  Case { "A Minor scale", "C Minor scale", chordNames ({ "D min", "Eb maj", "F min", "G min" }) } })
    {
        // A host of its own for each case keeps clips, selections and the page count from carrying
        // over to the next one.
        Tonvia::Test::FakeStateHost fresh;
        fresh.setParameter ("main_tabs", 1.0f);
        auto& rows = fresh.makeManager();
        fresh.browse.setSelectedScale (MusicTheory::Testing::scale (from)->getScaleId());
        PagesLog pages;
        // Attached after the Browse scale is chosen, so a notification caused by that choice would
        // not be counted.
        const Sequencer::ScopedObserver<PagesLog, Create> observation (pages, fresh.create);

        // Written out of time order: the clip of uid order comes last in time.
        rows.createAndAttachClip (fresh.main, chord ("G", "maj"), nullptr, 1, Manager::batchEnd);
        rows.createAndAttachClip (fresh.main, chord ("C", "maj"), nullptr, 0, Manager::batchEnd);
        // Set after the clips are written, because a destination chosen over an empty progression
        // leaves the pathway row as it was and the scale chords row empty.
        fresh.create.setSelectedDestinationScale (MusicTheory::Testing::scale (to)->getScaleId());

        const auto pathway = rows.getProgressionArrangement (Manager::ProgressionModulationPathway);
        EXPECT_EQ (rowNames (pathway).joinIntoString (" "), firstPathway.joinIntoString (" ")) << from << " to " << to;
        // The same pathway appears in the progression rows and in the secondary scale rows, and
        // the two must not drift apart.
        EXPECT_EQ (rowNames (rows.getSecondaryScaleArrangement (Manager::SecondaryModulationPathway)), rowNames (pathway));
        EXPECT_EQ (octaveTransformOf (sequencesOf (pathway).front()), -1);
        EXPECT_EQ (pages.counts, 1) << "pathways computed once";
        EXPECT_EQ (fresh.create.getModPathwayPage(), 0);

        // The chords are passed as C, G, their order in time, although G was written first. A
        // manager that walked the clips in order of creation would give the reverse.
        const auto expected = Utils::getTransposedChords ({ chord ("C", "maj"), chord ("G", "maj") }, MusicTheory::Testing::scale (from),
                                                          MusicTheory::Testing::scale (to));
        EXPECT_EQ (rowNames (rows.getProgressionArrangement (Manager::ProgressionScaleChords)), namesOf (expected));
        EXPECT_FALSE (sequencesOf (rows.getSecondaryScaleArrangement (Manager::SecondaryDestinationChords)).empty());
    }
}

TEST_F (CreateRowsTest, EveryPairOfKeysShowsItsFirstPathway)
{
    // One chord is enough: it makes the progression non-empty, which a chosen destination needs
    // before it fills the pathway row.
    writeMainProgression ({ { "C", "maj" } });

    // The pairs run on one manager, so each pass also checks that the previous pair's pathway and
    // page count are replaced.
    for (const auto& [from, to] : { std::pair { "C Major scale", "C Minor scale" }, std::pair { "C Major scale", "A Major scale" },
                                    std::pair { "C Major scale", "D Major scale" }, std::pair { "D Major scale", "C Major scale" } })
    {
        browseScale (from);
        host.create.setSelectedDestinationScale (MusicTheory::Testing::scale (to)->getScaleId());
        const auto pathways = Utils::getAllSuggestedChords (MusicTheory::Testing::scale (from), MusicTheory::Testing::scale (to), 3);

        // Must stop the test on failure, since front() on an empty vector is undefined.
        ASSERT_FALSE (pathways.empty()) << from << " to " << to;
        EXPECT_EQ (host.create.getNumModPathwayPages(), static_cast<int> (pathways.size()));
        EXPECT_EQ (rowNames (manager().getProgressionArrangement (Manager::ProgressionModulationPathway)), namesOf (pathways.front()))
            << from << " to " << to;
    }
}

TEST_F (CreateRowsTest, ThePathwayPageIsKeptWithinThePages)
{
    browseScale ("C Major scale");
    writeMainProgression ({ { "C", "maj" } });
    host.create.setSelectedDestinationScale (majorKey ("G")->getScaleId());
    const auto pages = Utils::getAllSuggestedChords (majorKey ("C"), majorKey ("G"), 3);
    // Page numbers start at 0, so page 2 exists only if there are at least three pathways.
    ASSERT_GT (pages.size(), 2u);

    host.create.setSelectedModPathwayPage (2);
    EXPECT_EQ (rowNames (manager().getProgressionArrangement (Manager::ProgressionModulationPathway)), namesOf (pages[2]));

    // Asks for a page well past the end. With 5 pathways this would request page 8 and read back
    // page 4, the last, whose pathway the row must then show.
    host.create.setSelectedModPathwayPage (static_cast<int> (pages.size()) + 3);
    EXPECT_EQ (host.create.getModPathwayPage(), static_cast<int> (pages.size()) - 1);
    EXPECT_EQ (rowNames (manager().getProgressionArrangement (Manager::ProgressionModulationPathway)), namesOf (pages.back()));
}

TEST_F (CreateRowsTest, ADestinationWithAnEmptyProgressionOnlyClearsTheScaleRows)
{
    browseScale ("C Major scale");
    // Fills the pathway row by a direct call while the main progression is empty, so there is
    // something that the destination chosen below could wrongly wipe.
    manager().updateModPathways (majorKey ("G"), majorKey ("C"), true);
    const auto pathway = rowNames (manager().getProgressionArrangement (Manager::ProgressionModulationPathway));
    ASSERT_FALSE (pathway.isEmpty());

    host.create.setSelectedDestinationScale (minorKey ("E")->getScaleId());
    // The pathway row keeps its content while the scale chords row is empty: the two rows react
    // differently to a progression without chords.
    EXPECT_EQ (rowNames (manager().getProgressionArrangement (Manager::ProgressionModulationPathway)), pathway);
    EXPECT_TRUE (sequencesOf (manager().getProgressionArrangement (Manager::ProgressionScaleChords)).empty());
}

TEST_F (CreateRowsTest, SecondaryDominantsTakeTheDegreeAndTheVoicing)
{
    // Set before the call, because the rows take their voicing at the moment they are filled.
    host.setParameter ("sec_scale_voicing", 1.0f);
    // The degree counts from 0, so 4 picks the fifth entry of getAllFiveChords for the first scale
    // passed, C major, as the check on the dominant row spells out.
    manager().selectedSecScaleIndexChanged (majorKey ("C"), majorKey ("G"), 4);

    const auto preDominant = sequencesOf (manager().getSecondaryScaleArrangement (Manager::SecondaryPreDominantChords));
    const auto dominant = sequencesOf (manager().getSecondaryScaleArrangement (Manager::SecondaryDominantChords));
    ASSERT_EQ (preDominant.size(), 1u);
    ASSERT_EQ (dominant.size(), 1u);
    EXPECT_EQ (octaveTransformOf (preDominant.front()), -2);
    EXPECT_EQ (rowNames (manager().getSecondaryScaleArrangement (Manager::SecondaryDominantChords)),
               namesOf ({ Utils::getAllFiveChords (majorKey ("C"), 3)[4] }));
    EXPECT_EQ (keysOf (manager().getSecondaryScaleArrangement (Manager::SecondaryPreDominantChords)).front().size(), 4u);
}

TEST_F (CreateRowsTest, MediantRowsHoldTheEightMediantsAndResetTheRowsAfter)
{
    // Rows 1 and 3 are filled before row 2, to show that refilling the middle row clears the one
    // after it and leaves the one before it alone.
    manager().updateMediantsArrangement (Manager::Mediant1, chord ("F#", "maj"));
    manager().updateMediantsArrangement (Manager::Mediant3, chord ("C", "maj"));
    host.create.setMediantsSelectedRow (1, 3);
    host.create.setMediantsSelectedRow (2, 5);

    manager().updateMediantsArrangement (Manager::Mediant2, chord ("F#", "maj"));
    // The roots lie 4 and 3 semitones below the given chord and 3 and 4 above it, each as minor
    // then major. From F# that gives D, Eb, A and Bb, eight chords in all.
    EXPECT_EQ (rowNames (manager().getMediantArrangement (Manager::Mediant2)),
               chordNames ({ "D min", "D maj", "Eb min", "Eb maj", "A min", "A maj", "Bb min", "Bb maj" }));
    EXPECT_TRUE (sequencesOf (manager().getMediantArrangement (Manager::Mediant3)).empty());
    // A value of -1 means no selection. The refilled row loses its own selection as well as the
    // row after it, since the chords the choices pointed to are gone.
    EXPECT_EQ (host.create.getMediantsSelectedRow (1), -1);
    EXPECT_EQ (host.create.getMediantsSelectedRow (2), -1);

    // Clearing spares the first mediant row, which still holds its eight chords, and empties the
    // second.
    manager().clearMediantsArrangements();
    EXPECT_EQ (sequencesOf (manager().getMediantArrangement (Manager::Mediant1)).size(), 8u);
    EXPECT_TRUE (sequencesOf (manager().getMediantArrangement (Manager::Mediant2)).empty());
}

TEST_F (CreateRowsTest, LastPlayedChordsAddsOnePerPlayedChordObject)
{
    const auto played = chord ("E", "min");
    manager().updateMediantsLastPlayedChords (played);
    // The same object a second time adds nothing, so repeated reports of one played chord don't
    // pile up.
    manager().updateMediantsLastPlayedChords (played);
    EXPECT_EQ (sequencesOf (manager().getMediantArrangement (Manager::LastPlayedChords)).size(), 1u);

    // A new chord object with the same name does count as played again: the check for repeats goes
    // by the object and not by root and type.
    manager().updateMediantsLastPlayedChords (chord ("E", "min"));
    EXPECT_EQ (rowNames (manager().getMediantArrangement (Manager::LastPlayedChords)), chordNames ({ "E min", "E min" }));
    // The second clip starts one slot of 3840 after the first, so the row grows without overlaps.
    EXPECT_EQ (placementsOf (manager().getMediantArrangement (Manager::LastPlayedChords))[1].first, 3840.0);
}

TEST_F (CreateRowsTest, NeoRiemannianRowsShowTheChordAGapAndItsTransforms)
{
    manager().updateNeoRiemannianArrangement (0, chord ("E", "maj"));
    const auto row = manager().getNeoRiemannianArrangement (0);
    // After E maj come its parallel, leading-tone exchange, relative, Nebenverwandt and slide
    // partners, in that order. The row's order is part of what is checked.
    EXPECT_EQ (rowNames (row), chordNames ({ "E maj", "E min", "G# min", "C# min", "A min", "F min" }));

    std::vector<double> starts;

    for (const auto& [start, length] : placementsOf (row))
        starts.push_back (start / 3840.0);

    // In slots of 3840 the source stands at 0, slot 1 stays empty and the transforms follow from
    // slot 2, so the second clip starts at 7680 and not at 3840.
    EXPECT_EQ (starts, (std::vector<double> { 0, 2, 3, 4, 5, 6 }));

    // Selections reported for row 3 and for row -1 must leave row 1 empty. A selection in row 0
    // fills row 1, which opens with the chosen chord.
    manager().neoRiemannianSelected (chord ("A", "min"), 3);
    manager().neoRiemannianSelected (chord ("A", "min"), -1);
    EXPECT_TRUE (sequencesOf (manager().getNeoRiemannianArrangement (1)).empty());
    manager().neoRiemannianSelected (chord ("A", "min"), 0);
    EXPECT_EQ (rowNames (manager().getNeoRiemannianArrangement (1))[0], "A min");

    // Minimised movement keeps the transforms close to the source chord's notes.
    host.setParameter ("neo_riemannian_minimize_movement", 1.0f);
    // Setting the parameter is followed by this call, which rewrites the rows already filled; the
    // handle to row 0 taken earlier stays usable.
    manager().neoRiemannianMinimizeMovement();
    const auto source = chordsOf (row).front()->getMidiNotes();

    // The source chord goes through the check as well. The bound is one octave either way from its
    // first note, for every note of every chord in the row.
    for (const auto& transform : chordsOf (row))
        for (const auto note : transform->getMidiNotes())
            EXPECT_LE (std::abs (note - source.front()), 12) << nameOf (transform);

    // Rewriting for minimised movement must not fill a row that had no source chord.
    EXPECT_TRUE (sequencesOf (manager().getNeoRiemannianArrangement (2)).empty());
}

TEST_F (CreateRowsTest, TheExploreRowRepeatsItsSetAndFollowsTheLock)
{
    const auto set = host.data.chordSets.getExploreChordSet (Constants::DEFAULT_EXPLORE_CHORD_SET_UUID);
    ASSERT_NE (set, nullptr);
    const auto setChords = namesOf (set->getChords (3));
    const auto row = manager().getExploreArrangement();
    ASSERT_EQ (sequencesOf (row).size(), 16u);

    // The set repeats until 16 clips are written. With a set of four chords, clip 5 would show
    // chord 5 % 4 = 1.
    for (auto index = 0; index < 16; ++index)
        EXPECT_EQ (rowNames (row)[index], setChords[index % setChords.size()]);

    browseScale ("G Major scale");
    manager().exploreLockToggle (true);
    EXPECT_TRUE (host.create.getExploreScaleLock());
    // Notes are compared here and not names, because a transposition by octaves or a changed
    // voicing would not show in a chord's name.
    const auto locked = lowestNotesOf (row);
    EXPECT_TRUE (MusicTheory::Testing::scale ("G Major scale")->containsChord (chordsOf (row).front()));

    manager().exploreChordSetChange (juce::Uuid());
    EXPECT_EQ (lowestNotesOf (row), locked) << "an unknown set keeps the row; the lock finds it in key already";

    // Done while the lock is on: the fourth chord's lowest note must move up by exactly 2
    // semitones from its locked position.
    manager().transposeExploreArrangement (2);
    EXPECT_EQ (lowestNotesOf (row)[3], locked[3] + 2);

    manager().exploreLockToggle (false);
    EXPECT_EQ (rowNames (row)[0], setChords[0]);
    // Unlocking returns to the set's own notes, so the transposition by 2 is dropped together with
    // the lock.
    EXPECT_EQ (lowestNotesOf (row).front(), set->getChords (3).front()->getMidiNotes().front());
}

TEST_F (CreateRowsTest, ModalRowsNameTheirChordsAsTheirModesSpellThemOnTheKeysRoot)
{
    // The names are fixed by hand because enharmonic spelling is the subject. Phrygian on Eb
    // lowers the second degree from F to Fb, so the row says Fb maj and not E maj; Ionian on F#
    // raises the seventh from E to E#, which gives E# dim and not F dim.
    struct Case
    {
        const char* browse;
        int row;
        juce::StringArray names;
    };
    // The rows run from the key's own mode: D minor's Aeolian, Locrian, Ionian, ...; a major key's
    // Ionian, Dorian, Phrygian, Lydian, Mixolydian, Aeolian, Locrian. A parallel mode keeps the key's
    // root name and spells from it.
    const Case cases[] {
        { "D Minor scale", 1, { "D dim", "Eb maj", "F min", "G min", "Ab maj", "Bb maj", "C min" } },
        { "F Major scale", 2, { "F min", "Gb maj", "Ab maj", "Bb min", "C dim", "Db maj", "Eb min" } },
        { "D#/Eb Major scale", 2, { "Eb min", "Fb maj", "Gb maj", "Ab min", "Bb dim", "Cb maj", "Db min" } },
        { "D#/Eb Major scale", 6, { "Eb dim", "Fb maj", "Gb min", "Ab min", "Bbb maj", "Cb maj", "Db min" } },
        { "F#/Gb Minor scale", 2, { "F# maj", "G# min", "A# min", "B maj", "C# maj", "D# min", "E# dim" } },
        { "F#/Gb Minor scale", 5, { "F# maj", "G# maj", "A# min", "B# dim", "C# maj", "D# min", "E# min" } },
    };

    for (const auto& c : cases)
    {
        browseScale (c.browse);
        manager().updateModalInterchange (MusicTheory::Testing::scale (c.browse));

        juce::StringArray shown;
        for (const auto& sequence : sequencesOf (manager().getModalInterchangeArrangement (c.row)))
            shown.add (sequence->getChordName (false));
        EXPECT_EQ (shown, c.names) << c.browse << ", row " << c.row;
    }
}

TEST_F (CreateRowsTest, ChordsOutsideTheKeyAreNamedByItsSide)
{
    // Reads the name a sequence itself reports, since the point is the spelling shown on the page
    // and not just the pitch.
    const auto shownNames = [] (const RowRef& row)
    {
        juce::StringArray names;
        for (const auto& sequence : sequencesOf (row))
            names.add (sequence->getChordName (false));
        return names;
    };

    // The Db major case marks a limit of the flat spelling: its lowered sixth would be Bbb and is
    // written A, while the lowered third stays Fb.
    struct Case
    {
        const char* key;
        juce::StringArray mediantsOfTonic, colours;
    };

    // The mediants lower the sixth and the third (flat names), or raise them in a minor key; a
    // Colours row, written without a scale of its own, is named in the project's key: its negative
    // harmony mirrors the key's triads into the parallel minor.
    const Case cases[] {
        { "D#/Eb Major scale", { "Cb min", "Cb maj", "C min", "C maj", "Gb min", "Gb maj", "G min", "G maj" },
          { "Eb min", "Db maj", "Cb maj", "Bb min", "Ab min", "Gb maj", "F dim" } },
        { "C#/Db Major scale", { "A min", "A maj", "Bb min", "Bb maj", "Fb min", "Fb maj", "F min", "F maj" },
          { "Db min", "Cb maj", "A maj", "Ab min", "Gb min", "Fb maj", "Eb dim" } },
        { "F Major scale", { "Db min", "Db maj", "D min", "D maj", "Ab min", "Ab maj", "A min", "A maj" },
          { "F min", "Eb maj", "Db maj", "C min", "Bb min", "Ab maj", "G dim" } },
        { "C Major scale", { "Ab min", "Ab maj", "A min", "A maj", "Eb min", "Eb maj", "E min", "E maj" },
          { "C min", "Bb maj", "Ab maj", "G min", "F min", "Eb maj", "D dim" } },
        { "A Minor scale", { "F min", "F maj", "F# min", "F# maj", "C min", "C maj", "C# min", "C# maj" },
          { "A maj", "G# dim", "F# min", "E maj", "D maj", "C# min", "B min" } },
    };

    for (const auto& c : cases)
    {
        // The processor gives the project the Browse scale; rows without a scale of their own follow it.
        host.getProject().setScaleId (MusicTheory::Testing::scale (c.key)->getScaleId());
        browseScale (c.key);
        // The tonic triad comes from the key's own scale, so the chord handed to the mediants row
        // carries the key's spelling of its root.
        const auto tonic = MusicTheory::Testing::scale (c.key)->getDiatonicChords (3).front();
        manager().updateMediantsArrangement (Manager::Mediant2, tonic);
        // In C major the mirror sends pitch class x to 7 - x. C E G (0, 4, 7) becomes G Eb C,
        // which is C min, and D F A (2, 5, 9) becomes F D Bb, which is Bb maj: the first two names
        // expected for that key.
        manager().applyColourSettings (manager().getColorsArrangement (0).lock()->getUid(),
                                       { ColourCategory::Substitution, SubstitutionSubcategory::NegativeHarmony });

        EXPECT_EQ (shownNames (manager().getMediantArrangement (Manager::Mediant2)), c.mediantsOfTonic) << c.key;
        EXPECT_EQ (shownNames (manager().getColorsArrangement (0)), c.colours) << c.key;
    }
}

TEST_F (CreateRowsTest, ABrowseScaleWaitsForTheCreatePage)
{
    // Hides the page that the fixture showed. The Browse choice is kept, but no row is written for
    // it yet.
    host.setParameter ("main_tabs", 0.0f);
    browseScale ("D Major scale");
    EXPECT_TRUE (sequencesOf (manager().getModalInterchangeArrangement (0)).empty());
    EXPECT_TRUE (sequencesOf (manager().getColorsArrangement (0)).empty());

    host.setParameter ("main_tabs", 1.0f);
    // Nothing is selected again here: update() alone must notice that the page now shows and fill
    // the rows for the scale chosen earlier.
    manager().update();
    EXPECT_EQ (rowNames (manager().getModalInterchangeArrangement (0))[0], "D maj");
    EXPECT_EQ (rowNames (manager().getMediantArrangement (Manager::Mediant1))[0], "D maj");
    EXPECT_EQ (host.create.getMediantsSelectedRow (0), -1);

    // Row 0 keeps its default "EXT: 7ths"; a row without colour holds the plain triads.
    EXPECT_EQ (rowNames (manager().getColorsArrangement (0))[0], "D maj7");
    // Both settings are stored before the next scale is chosen, and take effect when that choice
    // refills the rows. Row 2 pairs the Inversion category with a subcategory of Voicing, which
    // don't belong together.
    host.create.setColourSettings (1, {});
    host.create.setColourSettings (2, { ColourCategory::Inversion, VoicingSubcategory::Voicing3 });
    browseScale ("E Major scale");
    EXPECT_EQ (rowNames (manager().getColorsArrangement (1)), namesOf (majorKey ("E")->getDiatonicChords (2)));
    EXPECT_EQ (rowNames (manager().getColorsArrangement (2)), namesOf (majorKey ("E")->getDiatonicChords (2)))
        << "a setting that colours nothing leaves the plain chords";
    EXPECT_EQ (rowNames (manager().getColorsArrangement (0))[0], "E maj7");
}

TEST_F (CreateRowsTest, ColourSettingsColourTheirRowAtItsOctave)
{
    browseScale ("G Major scale");
    // The manager finds a Colours row by its arrangement's uid, while the Create state counts rows
    // from 0, so this uid and index 2 mean the same row.
    const auto colors3 = manager().getColorsArrangement (2).lock()->getUid();
    struct ColorsLog : public Create::Observer
    {
        void colorsVoicingStringChanged (int row, juce::String text) override { events.add (juce::String (row) + " " + text); }
        juce::StringArray events;
    } log;
    const Sequencer::ScopedObserver<ColorsLog, Create> observation (log, host.create);
    // Set before the colour is applied, so the chords must come out at octave 3 straight away. The
    // exact log below also shows that changing the octave announces no new colour text.
    host.create.setColorsOctave (2, 3);

    manager().applyColourSettings (colors3, { ColourCategory::Extension, ExtensionSubcategory::Sevenths });
    EXPECT_EQ (log.events, juce::StringArray ({ "2 EXT: 7ths" }));
    EXPECT_EQ (rowNames (manager().getColorsArrangement (2)),
               chordNames ({ "G maj7", "A min7", "B min7", "C maj7", "D 7", "E min7", "F# min7(b5)" }));
    // The root of G at octave 3 is 24 + 36 + 7 = 67; at octave 4, checked further down, it is 79.
    EXPECT_EQ (lowestNotesOf (manager().getColorsArrangement (2)).front(), 24 + 12 * 3 + 7);

    manager().setColorsOctaveForUid (colors3, 4);
    EXPECT_EQ (host.create.getColorsOctave (2), 4);
    EXPECT_EQ (lowestNotesOf (manager().getColorsArrangement (2)).front(), 24 + 12 * 4 + 7);

    const auto before = rowNames (manager().getColorsArrangement (2));
    // Two settings that must do nothing: the first names an arrangement that is not a Colours row,
    // the second joins the Voicing category to an Extension subcategory.
    manager().applyColourSettings (host.main->getUid(), { ColourCategory::Voicing, VoicingSubcategory::Voicing2 });
    manager().applyColourSettings (colors3, { ColourCategory::Voicing, ExtensionSubcategory::Ninths });
    EXPECT_EQ (rowNames (manager().getColorsArrangement (2)), before) << "a mismatched setting colours nothing";
    EXPECT_EQ (manager().getColorsIndexFromArrangementUid (manager().getColorsArrangement (4).lock()->getUid()), 4);
    // Returns -1 for an arrangement outside the Colours rows, so callers have to check the result
    // before using it as an index.
    EXPECT_EQ (manager().getColorsIndexFromArrangementUid (host.scaleChords->getUid()), -1);
}

TEST_F (CreateRowsTest, TheFixedColoursStayInTheKey)
{
    browseScale ("C Major scale");
    const auto uid = manager().getColorsArrangement (0).lock()->getUid();

    manager().setColorsExtension (uid, ExtensionSubcategory::Suspended);
    // Sus2 is used where the note a whole tone above the root is in the key. E would need F#, so
    // it takes sus4 with A instead. B lacks both C# and F#, so neither form fits and it stays
    // diminished.
    EXPECT_EQ (rowNames (manager().getColorsArrangement (0)), chordNames ({ "C sus2", "D sus2", "E sus4", "F sus2", "G sus2", "A sus2", "B dim" }));

    // The Lydian substitute is built on the key's own tonic, in minor as in major: A minor borrows
    // from A Lydian, not from the Lydian mode that shares its notes, F Lydian.
    for (const auto& [key, mode] : { std::pair { "C Major scale", "C Lydian mode" }, std::pair { "A Minor scale", "A Lydian mode" } })
    {
        browseScale (key);
        manager().setColorsSubstitution (uid, SubstitutionSubcategory::Lydian);
        EXPECT_EQ (rowNames (manager().getColorsArrangement (0)), namesOf (MusicTheory::Testing::scale (mode)->getDiatonicChords (2))) << key;
    }

    browseScale ("A Minor scale");
    manager().setColorsSubstitution (uid, SubstitutionSubcategory::Dorian);
    // Index 5 is the sixth chord. A Dorian has F# where A minor has F, so the triad there is F# A
    // C, diminished.
    EXPECT_EQ (rowNames (manager().getColorsArrangement (0))[5], chordNames ({ "F# dim" })[0]) << "A Dorian, not the minor scale's sixth mode";
}

TEST_F (CreateRowsTest, InvertedSeventhsAreNamedAsTheScalesSeventhsTheyInvert)
{
    // The inversion for the degree at index i is i % 3 + 1. In D major, D maj7 has its third F# in
    // the bass, E min7 its fifth B, F# min7 its seventh E, and G maj7 starts again with its third
    // B.
    struct Case
    {
        const char* key;
        std::vector<const char*> names;
        std::vector<const char*> numerals;
    };
    // One seventh per degree, inverted once, twice, three times, once, ...: the bass is never the root.
    const Case cases[] {
        { "D Major scale",
          { "D maj7 / F#", "E min7 / B", "F# min7 / E", "G maj7 / B", "A 7 / E", "B min7 / A", "C# min7(b5) / E" },
          { "I 7", "ii 7", "iii 7", "IV 7", "V 7", "vi 7", "vii 7(b5)" } },
        { "B Minor scale",
          { "B min7 / D", "C# min7(b5) / G", "D maj7 / C#", "E min7 / G", "F# min7 / C#", "G maj7 / F#", "A 7 / C#" },
          { "i 7", "ii 7(b5)", "III 7", "iv 7", "v 7", "VI 7", "VII 7" } },
        { "E Dorian mode",
          { "E min7 / G", "F# min7 / C#", "G maj7 / F#", "A 7 / C#", "B min7 / F#", "C# min7(b5) / B", "D maj7 / F#" },
          { "i 7", "ii 7", "III 7", "IV 7", "v 7", "vi 7(b5)", "VII 7" } },
    };

    for (const auto& [key, names, numerals] : cases)
    {
        const auto scale = MusicTheory::Testing::scale (key);
        host.project.project.setScaleId (scale->getScaleId());
        browseScale (key);
        const auto row = manager().getColorsArrangement (0);
        manager().setColorsInversion (row.lock()->getUid(), InversionSubcategory::SeventhsInverted);

        std::vector<juce::String> shownNames, shownNumerals;

        for (const auto& sequence : sequencesOf (row))
        {
            const auto chord = sequence->getTransformedChord();
            // The numeral is read through this pointer two lines on, so the test has to stop if it
            // is null.
            ASSERT_NE (chord, nullptr) << key;
            // Asked for with true, unlike the name checks above, and the expected names here
            // include the bass after the slash.
            shownNames.push_back (sequence->getChordName (true));
            shownNumerals.push_back (chord->getDegree().getText());
        }

        EXPECT_EQ (shownNames, std::vector<juce::String> (names.begin(), names.end())) << key;
        EXPECT_EQ (shownNumerals, std::vector<juce::String> (numerals.begin(), numerals.end())) << key;
    }
}

TEST_F (CreateRowsTest, WithoutABrowseScaleTheColoursLeaveTheRow)
{
    const auto row = manager().getColorsArrangement (3);
    // Writes a chord by hand first: an empty row could not tell a call that leaves the row alone
    // from one that clears it.
    manager().createAndAttachClip (row, chord ("C", "maj"), nullptr, 0, Manager::batchEnd);
    const auto uid = row.lock()->getUid();

    // One call for each of four colour categories, since each has its own setter and all four must
    // leave the row unchanged when no Browse scale is set.
    manager().setColorsExtension (uid, ExtensionSubcategory::Triads);
    manager().setColorsInversion (uid, InversionSubcategory::FirstInversion);
    manager().setColorsVariation (uid, VariationSubcategory::Tonic);
    manager().setColorsSubstitution (uid, SubstitutionSubcategory::Parallel);
    EXPECT_EQ (rowNames (row), chordNames ({ "C maj" }));
}

TEST_F (CreateRowsTest, GeneratedRowsAreNeverUndoSteps)
{
    // Taken before anything is selected or written, so every later change in the test counts
    // against it.
    const auto steps = undoSteps();
    browseScale ("E Minor scale");
    writeMainProgression ({ { "E", "min" }, { "C", "maj" }, { "D", "maj" } });
    const auto afterUserEdit = undoSteps();
    // From here on, the calls make the manager rewrite rows by itself: pathways, circle of fifths,
    // Explore, Neo-Riemannian and the change of chord duration. None may add a step the user would
    // then have to undo.
    host.create.setSelectedDestinationScale (majorKey ("G")->getScaleId());
    host.create.setSelectedScale (majorKey ("A")->getScaleId());
    manager().exploreLockToggle (true);
    manager().transposeExploreArrangement (-3);
    manager().updateNeoRiemannianArrangement (0, chord ("C", "maj"));
    manager().chordDurationChanged();

    EXPECT_EQ (steps, afterUserEdit) << "the fixture writes without recording";
    EXPECT_EQ (undoSteps(), steps);
}
} // namespace
} // namespace Tonvia::State

namespace Tonvia::State
{
namespace
{
// Searches by identifier because a caller holding a freshly loaded project has no pointer into it
// yet. The comparison is exact, trailing spaces included, and the result is null when nothing
// matches.
std::shared_ptr<Sequencer::Arrangement> arrangementIdentified (const Sequencer::Project& project, const std::string& identifier)
{
    for (const auto& [uid, arrangement] : project.getArrangements())
        if (arrangement->getIdentifier() == identifier)
            return arrangement;

    return nullptr;
}

TEST (CreatePageEndToEnd, ASavedSessionComesBackWithItsSelectionsAndRowsAndNoUndoStep)
{
    Tonvia::Test::FakeStateHost saved;
    saved.setParameter ("chord_set_lock", 1.0f);
    auto& rows = saved.makeManager();
    const auto chordSet = saved.data.chordSets.getCatalogue().factoryChordSetsByUuid.begin()->first;

    saved.browse.setChordSet (chordSet);
    // Choosing the chord set must have produced an analysis, because the scale to select is read
    // from its first entry.
    ASSERT_NE (saved.browse.getAnalysis(), nullptr);
    saved.browse.setSelectedScale (saved.browse.getAnalysis()->front().getScale()->getScaleId());
    saved.setParameter ("main_tabs", 1.0f);
    // The scale was chosen before the page was shown, so this call is what brings the rows up to
    // date with it.
    rows.update();
    rows.createAndAttachClip (saved.main, MusicTheory::Testing::chord ("A", "min"), nullptr, 0, Manager::all);
    rows.createAndAttachClip (rows.getSketchArrangement (2), MusicTheory::Testing::chord ("D", "min"), nullptr, 0, Manager::batchEnd);
    saved.create.setSelectedDestinationScale (majorKey ("E")->getScaleId());
    // Without this, the row by row comparison at the end could pass with both sides empty.
    ASSERT_FALSE (sequencesOf (rows.getColorsArrangement (0)).empty());

    juce::ValueTree state ("state");
    // The session is saved in two parts: the selections go into this tree, the arrangements with
    // their clips into the project's own document. Both are needed to bring the rows back.
    saved.browse.serialize (state);
    saved.create.serialize (state);
    const auto document = saved.project.project.serialize();

    Tonvia::Test::FakeStateHost restored;
    // Taken before loading, so that neither reading the project nor building the manager on it can
    // add a step unnoticed.
    const auto steps = restored.project.undoManager.getUndoDescriptions();
    restored.project.project.deserialize (document);
    // Loading brings in the saved arrangements, so the host's main arrangement has to be pointed
    // at the loaded one before the manager is made.
    restored.main = arrangementIdentified (restored.project.project, "arrange");
    ASSERT_NE (restored.main, nullptr);
    restored.browse.deserialize (state);
    restored.create.deserialize (state);
    restored.setParameter ("main_tabs", 1.0f);
    // Built last, when project, selections and page are in place, so it can take up the loaded
    // arrangements instead of starting with rows of its own.
    auto& restoredRows = restored.makeManager();

    EXPECT_EQ (restored.browse.getChordSet(), saved.browse.getChordSet());
    EXPECT_EQ (restored.browse.getScaleId(), saved.browse.getScaleId());
    EXPECT_EQ (restored.create.getDestinationScale(), saved.create.getDestinationScale());

    for (auto row = 0; row < Create::numColorsRows; ++row)
    {
        // Compares pointers, not content: the manager must hold the loaded arrangement itself.
        // Rows count from 0 and identifiers from 1, so row 0 is "Colors 1".
        EXPECT_EQ (restoredRows.getColorsArrangement (row).lock(), arrangementIdentified (restored.project.project, "Colors " + std::to_string (row + 1)));
        EXPECT_EQ (rowNames (restoredRows.getColorsArrangement (row)), rowNames (rows.getColorsArrangement (row))) << row;
    }

    // This chord was written by hand and can't be generated again from the selections, so it shows
    // that the clips themselves were saved and loaded.
    EXPECT_EQ (rowNames (restoredRows.getSketchArrangement (2)), chordNames ({ "D min" }));
    EXPECT_EQ (restoredRows.getExploreArrangement().lock(), arrangementIdentified (restored.project.project, "Explore "));
    EXPECT_EQ (rowNames (restoredRows.getExploreArrangement()), rowNames (rows.getExploreArrangement()));
    EXPECT_EQ (restored.project.undoManager.getUndoDescriptions(), steps);
}
} // namespace
} // namespace Tonvia::State

