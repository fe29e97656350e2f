/*
 * Checks how a note sequence stores notes, names its chord, derives its played notes through a
 * chain of transforms and tells its observers. The model notes are the stored input, and the
 * transforms turn them into the notes that getNotes and the chord views return. Tests that need
 * the transforms of a placed clip attach it to a master track first, while the others use a bare
 * or detached clip and add transforms by hand. Scales reach the chords from the project until a
 * sequence is given its own. Observers are registered after the set-up, so that they record just
 * the changes under test.
 */
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
using namespace Transforms::Modifiers;

// Counts chord changes and reapplied transforms of one sequence. The scope is declared last, so it
// is built after the counters and destroyed before them, and no counter is touched outside its
// lifetime.
class ChordLog : public NoteSequence::Observer
{
public:
    explicit ChordLog (NoteSequence& sequence) : scope (*this, sequence) {}
    void onChordChanged (NoteSequence&) override { ++chordChanges; }
    void onTransformModified (NoteSequence&) override { ++reapplied; }
    int chordChanges = 0, reapplied = 0;

private:
    ScopedObserver<ChordLog, NoteSequence> scope;
};

// The caller picks the uid, which lets a test create clashes and gaps on purpose. The velocity is
// fixed at 100.
std::shared_ptr<Note> note (unsigned int uid, unsigned char key, double start = 0.0, double length = 480.0)
{
    return std::make_shared<Note> (uid, Note::Args { key, 100, start, length });
}

std::vector<unsigned char> keysOf (const std::vector<std::shared_ptr<Note>>& notes)
{
    return Chord::getMidiNotes (notes);
}

class NoteSequenceTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    // Mind the order: the clip flags are { detached, isChord }, the reverse of this method's
    // parameters. The clip is not placed on a track here, so a test that needs the transforms of a
    // placed clip attaches one itself.
    NoteSequence& makeSequence (bool isChord, bool detached = false)
    {
        const auto uid = arrangement->createClip ({ 1, "clip" }, { detached, isChord }, userEdit);
        return *arrangement->getClip (uid)->getNoteSequence();
    }

    std::shared_ptr<Arrangement> arrangement = makeArrangement();
};

TEST_F (NoteSequenceTest, SetChordReplacesEveryNoteInOneStep)
{
    auto& sequence = makeSequence (true);
    sequence.setChord (std::vector<unsigned char> { 50 }, userEdit);
    // The first chord is only the state to go back to. With its step cleared, a single undo must
    // both restore key 50 and leave the history empty, which proves that replacing the notes took
    // one step.
    undoManager.clearUndoHistory();

    sequence.setChord (std::vector<unsigned char> { 60, 64, 67 }, userEdit);
    const auto notes = sequence.getModelNotes();

    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (keysOf (notes), (std::vector<unsigned char> { 60, 64, 67 }));

    for (const auto& each : notes)
    {
        EXPECT_GE (each->getUid(), 2u);
        EXPECT_EQ (each->timeStart, 0.0);
        EXPECT_EQ (each->timeLength, -1.0);
        EXPECT_EQ (each->noteVelocity, 127);
    }

    EXPECT_EQ (undoManager.getUndoDescription(), "NoteSequence::setChord");
    undoManager.undo();
    EXPECT_EQ (keysOf (sequence.getModelNotes()), std::vector<unsigned char> { 50 });
    EXPECT_FALSE (undoManager.canUndo());
}

TEST_F (NoteSequenceTest, ModelNoteLookups)
{
    auto& sequence = makeSequence (false, true);
    const auto kept = note (5, 64);
    sequence.addNoteSelection (InvisibleAction, { kept, note (6, 60), note (7, 64) });
    // Uid 5 is already in use, so this note is dropped instead of replacing the first one, and key
    // 40 does not appear below.
    sequence.addNoteSelection (InvisibleAction, { note (5, 40) });

    EXPECT_EQ (keysOf (sequence.getModelNotes()), (std::vector<unsigned char> { 60, 64, 64 }));
    const auto notes = sequence.getModelNotes();
    EXPECT_NE (std::find (notes.begin(), notes.end(), kept), notes.end()) << "a taken uid keeps its note";

    // Two of these share uid 5 and no model note has uid 9, so the lookup must merge the
    // duplicates, skip the unknown uid and return one note.
    std::vector<TransformedNote> transformed (3);
    transformed[0].uid = 5;
    transformed[1].uid = 5;
    transformed[2].uid = 9;
    const auto behind = sequence.getModelNotes (transformed);
    ASSERT_EQ (behind.size(), 1u);
    EXPECT_EQ (behind[0], kept);
}

TEST_F (NoteSequenceTest, DocumentsOfChordAndNoteSequences)
{
    auto& chord = makeSequence (true);
    chord.setChord (std::vector<unsigned char> { 60, 64, 67 }, userEdit);
    // The copy starts as a plain sequence, so isChord can only become true below by being read
    // from the document.
    auto& chordCopy = makeSequence (false);
    chordCopy.deserialize (chord.serialize());

    const auto rebuilt = chordCopy.getModelNotes();
    EXPECT_EQ (keysOf (rebuilt), (std::vector<unsigned char> { 60, 64, 67 }));
    EXPECT_EQ (rebuilt[0]->timeLength, -1.0);
    EXPECT_TRUE (chordCopy.properties.getOrDefault ("isChord", false));

    std::vector<unsigned int> uids, copiedUids;
    for (const auto& [notes, into] : { std::pair { chord.getModelNotes(), &uids }, { rebuilt, &copiedUids } })
        for (const auto& n : notes)
            into->push_back (n->getUid());
    EXPECT_EQ (copiedUids, uids) << "note uids seed humanize, so a reopened chord keeps them";

    auto& plain = makeSequence (false, true);
    plain.addNoteSelection (InvisibleAction, { note (4, 62, 960, 240), note (9, 65) });
    const auto uid = project.createTransform<Octaves> (true, userEdit);
    plain.attachTransform (uid, userEdit);

    auto document = plain.serialize();
    // The list names the same transform twice and then uid 77, which the project does not have.
    // Reading it must leave the real transform in the chain once.
    document.set ("attachedTransforms", std::vector<unsigned int> { uid, uid, 77 });
    auto& plainCopy = makeSequence (false, true);
    plainCopy.deserialize (document);

    // The lookup goes by uid alone: the probe has uid 4 but key 0, and still finds the stored note
    // that starts at 960.
    EXPECT_EQ (plainCopy.getModelNotes (std::vector<TransformedNote> (1, TransformedNote (*note (4, 0), false))).front()->timeStart, 960);
    EXPECT_EQ (plainCopy.getTransforms(), std::list<unsigned int> { uid });
    // After reading notes 4 and 9, new uids go on from the largest, so the copied note gets 10 and
    // not its old uid 1.
    EXPECT_EQ (plainCopy.copySelection ({ note (1, 70) }, InvisibleAction).front()->getUid(), 10u);
}

TEST_F (NoteSequenceTest, ABuiltChordItsNotesWouldMisnameKeepsItsNameWhileTheySoundIt)
{
    const auto dMajor = MusicTheory::ScalesData::get().getScaleFromName ("D Major scale");
    project.setScaleId (dMajor->getScaleId());
    const auto master = makeTrack (*arrangement, true);
    const auto clipUid = arrangement->createNoteSequenceClip ("chord", true, userEdit);
    master->attachClip (clipUid, 0, 3840, userEdit);
    auto& sequence = *arrangement->getClip (clipUid)->getNoteSequence();

    // E min7 over its fifth: B D E G, which the notes alone call G 6 / B.
    const auto eMinor7 = MusicTheory::ChordsData::get().getChordFromName ("E", "min7");
    eMinor7->setInversionIdx (2);
    // The count is taken just before the chord is set, because creating and attaching the clip may
    // have added steps of their own.
    const auto steps = undoManager.getUndoDescriptions().size();
    sequence.setChord (eMinor7, userEdit);
    EXPECT_EQ (undoManager.getUndoDescriptions().size(), steps + 1) << "the notes and the name are one step";
    EXPECT_EQ (sequence.getChordName (true), "E min7 / B");
    EXPECT_EQ (sequence.getTransformedChord()->getDegree().getText(), "ii 7");

    // Moved by a transform it is the same chord moved; another note makes another chord.
    const auto semitones = sequence.getTransformOfType (typeid (Semitones), false).lock();
    // Two semitones up take the root from E to F# and the bass from B to C#. The value goes back
    // to 0 afterwards so that the checks that follow see the untransposed chord.
    semitones->properties.set ("semitones", 2, userEdit);
    EXPECT_EQ (sequence.getChordName (true), "F# min7 / C#");
    semitones->properties.set ("semitones", 0, userEdit);

    const std::vector<unsigned char> withA { 59, 62, 64, 67, 69 };
    sequence.setChord (withA, userEdit);
    // The expected name comes from the same keys recognised afresh in the same scale, so the check
    // holds whatever name the five notes get. What matters is that the remembered E min7 no longer
    // applies.
    Chord recognised (withA);
    recognised.setScale (dMajor);
    EXPECT_EQ (sequence.getChord()->getName(), recognised.getName());
    // The undo has to bring back the remembered name along with the four notes; from the notes
    // alone the chord would be called G 6 / B.
    undoManager.undo();
    EXPECT_EQ (sequence.getChordName (true), "E min7 / B");

    // A copy keeps it; a reopened session reads it back and writes it out unchanged.
    const auto copyUid = arrangement->copyClip (arrangement->getClip (clipUid), userEdit, false);
    // getChord()->getName() leaves out the bass note, so the name has no "/ B" here, unlike
    // getChordName (true) above.
    EXPECT_EQ (arrangement->getClip (copyUid)->getNoteSequence()->getChord()->getName(), "E min7");

    const auto document = sequence.serialize().toJSONString();
    auto& reopened = makeSequence (false);
    // The document passes through JSON text, as a saved session would, and update() runs before
    // the chord is read. Comparing the text written again catches an entry lost, added or changed
    // on the way.
    reopened.deserialize (SerializedData::fromJSONString (document));
    reopened.update();
    EXPECT_EQ (reopened.getChord()->getName(), "E min7");
    EXPECT_EQ (reopened.serialize().toJSONString(), document);

    // A chord its notes name rightly, as every clip saved before, is written and read as before.
    auto& plain = makeSequence (true);
    plain.setChord (std::vector<unsigned char> { 59, 62, 64, 67 }, userEdit);
    const auto plainDocument = plain.serialize().toJSONString();
    // The name is written only when the notes would not give it. These keys are the ones used
    // above, but set as bare notes they are recognised as G 6, so there is nothing extra to store.
    EXPECT_EQ (plainDocument.find ("chordName"), std::string::npos);
    auto& plainReopened = makeSequence (false);
    plainReopened.deserialize (SerializedData::fromJSONString (plainDocument));
    plainReopened.update();
    EXPECT_EQ (plainReopened.getChord()->getName(), "G 6");
    EXPECT_EQ (plainReopened.serialize().toJSONString(), plainDocument);
}

// Handed on as recognised, a chord leaves the clip as giving the same chord to be read again would.
TEST_F (NoteSequenceTest, ARecognisedChordLeavesTheClipAsReadingItAgainWould)
{
    project.setScaleId (MusicTheory::ScalesData::get().getScaleFromName ("D Major scale")->getScaleId());
    const auto master = makeTrack (*arrangement, true);
    const auto& catalogue = MusicTheory::ChordsData::get();

    // Gives each sequence a clip of its own on the master track. Clips last 3840, and the loop
    // moves on by 7680 for a pair, so the first pair sits at 0 and 3840 and the next one starts at
    // 7680 without overlap.
    const auto placedSequence = [&] (double start) -> NoteSequence&
    {
        const auto uid = arrangement->createNoteSequenceClip ("chord", true, userEdit);
        master->attachClip (uid, start, 3840, userEdit);
        return *arrangement->getClip (uid)->getNoteSequence();
    };

    // A triad, a seventh whose notes read as a sixth, a dyad, one key, an octave, a cluster.
    const std::vector<std::vector<int>> played { { 62, 66, 69 }, { 59, 62, 64, 67 }, { 60, 67 }, { 64 }, { 57, 69 }, { 60, 61, 62, 63 } };
    double start = 0.0;

    for (const auto& notes : played)
    {
        for (const auto remembersAnother : { false, true })
        {
            auto& readAgain = placedSequence (start);
            auto& handedOn = placedSequence (start + 3840.0);
            start += 7680.0;

            // A clip that held a built chord its notes misname gives up that name in both ways.
            if (remembersAnother)
            {
                const auto eMinor7 = catalogue.getChordFromName ("E", "min7");
                eMinor7->setInversionIdx (2);
                readAgain.setChord (eMinor7, userEdit);
                handedOn.setChord (eMinor7, userEdit);
            }

            const auto recognised = catalogue.getActiveChordFromMidiNotes (notes);
            const auto steps = undoManager.getUndoDescriptions().size();
            // One sequence gets a new chord made from the recognised one and the other gets the
            // recognised chord itself. All checks below compare the two with each other, so no
            // expected names need to be written down for the six inputs.
            readAgain.setChord (std::make_shared<MusicTheory::Chord> (recognised), userEdit);
            handedOn.setRecognisedChord (recognised, userEdit);
            const auto where = juce::String (recognised->getName (false)) + (remembersAnother ? " after E min7 / B" : "");

            // One step for each of the two calls; a setter that recorded the notes and the name
            // separately would give more.
            EXPECT_EQ (undoManager.getUndoDescriptions().size(), steps + 2) << where;
            EXPECT_EQ (handedOn.getChordName (true), readAgain.getChordName (true)) << where;
            EXPECT_EQ (handedOn.getChord()->getName(), readAgain.getChord()->getName()) << where;
            EXPECT_EQ (handedOn.getChord()->getDegree().getText(), readAgain.getChord()->getDegree().getText()) << where;
            EXPECT_EQ (keysOf (handedOn.getModelNotes()), keysOf (readAgain.getModelNotes())) << where;
            EXPECT_EQ (Chord::getMidiNotes (handedOn.getNotesSorted()), Chord::getMidiNotes (readAgain.getNotesSorted())) << where;
            // Comparing the whole properties as text also finds an entry left behind in one clip
            // only, such as a remembered name, which the notes would not show.
            EXPECT_EQ (handedOn.properties.serialize().toJSONString(), readAgain.properties.serialize().toJSONString()) << where;
        }
    }
}

TEST_F (NoteSequenceTest, ChordViewsAreTakenAfterTheirModifiers)
{
    const auto master = makeTrack (*arrangement, true);
    const auto clipUid = makeChordClip (*arrangement, { 60, 64, 67 });
    master->attachClip (clipUid, 0, 3840, userEdit);
    auto& sequence = *arrangement->getClip (clipUid)->getNoteSequence();

    sequence.getTransformOfType (typeid (Semitones), false).lock()->properties.set ("semitones", 2, userEdit);
    sequence.getTransformOfType (typeid (Octaves), false).lock()->properties.set ("octave", 1, userEdit);

    // The slave chord is taken after the semitones but before the octave: 60 + 2 gives 62. The
    // transformed chord has both, so the same note ends at 62 + 12 = 74.
    EXPECT_EQ (Chord::getMidiNotes (sequence.getSlaveChordNotes()), (std::vector<unsigned char> { 62, 66, 69 }));
    EXPECT_EQ (Chord::getMidiNotes (sequence.getTransformedChordNotes()), (std::vector<unsigned char> { 74, 78, 81 }));
    EXPECT_EQ (Chord::getMidiNotes (sequence.getNotesSorted()), (std::vector<unsigned char> { 74, 78, 81 }));
}

TEST_F (NoteSequenceTest, DetachingAndUndoingKeepsTheGlobalTransforms)
{
    const auto master = makeTrack (*arrangement, true);
    const auto clipUid = makeChordClip (*arrangement, { 60, 64, 67 });
    master->attachClip (clipUid, 0, 3840, userEdit);
    const auto global = project.createGlobalTransform<Octaves> (userEdit);
    auto& sequence = *arrangement->getClip (clipUid)->getNoteSequence();
    ASSERT_TRUE (sequence.hasTransform (global));

    sequence.setDetached (true, userEdit);
    EXPECT_FALSE (sequence.hasTransform (global));
    EXPECT_EQ (sequence.getModelNotes().size(), 3u) << "the derived notes became the clip's own";

    undoManager.undo();
    // The fallback is true, the opposite of what is expected, so a missing property fails here:
    // undo must leave an explicit false.
    EXPECT_FALSE (sequence.properties.getOrDefault ("detached", true));
    EXPECT_TRUE (sequence.hasTransform (global)) << "the global transform is back after undo";
    EXPECT_FALSE (sequence.getTransformOfType (typeid (MasterTransform), false).expired());
}

TEST_F (NoteSequenceTest, ExportFollowsTheClipLength)
{
    auto& sequence = makeSequence (false, true);
    // The first note has length -1, meaning it has no end of its own; the second ends at 960 + 480
    // = 1440. Both exports below depend on that difference.
    sequence.addNoteSelection ({ false, false, true, false }, { note (1, 60, 0, -1.0), note (2, 62, 960, 480) });

    juce::MidiMessageSequence held;
    sequence.exportMidiMessages (held, -1.0, false, -1.0f);
    EXPECT_EQ (held.getNumEvents(), 2) << "a held chord exports note-ons only";

    juce::MidiMessageSequence bar;
    // With a clip length of 3840 the open note is closed at the clip's end, so the note-offs fall
    // at 1440 and 3840. Velocity 100 scaled by 1.5 would be 150 and is cut to 127.
    sequence.exportMidiMessages (bar, 3840.0, false, 1.5f);
    ASSERT_EQ (bar.getNumEvents(), 4);

    std::set<double> offTimes;

    for (int i = 0; i < bar.getNumEvents(); ++i)
    {
        const auto& message = bar.getEventPointer (i)->message;

        if (message.isNoteOff())
            offTimes.insert (message.getTimeStamp());
        else
            EXPECT_EQ (message.getVelocity(), 127);
    }

    EXPECT_EQ (offTimes, (std::set<double> { 1440.0, 3840.0 }));
    // The open note adds nothing to the content length, which is the end of the last note that has
    // one.
    EXPECT_EQ (sequence.getContentLength(), 1440.0);
}

TEST_F (NoteSequenceTest, AnActiveMotionStopsTheChordBeingHeld)
{
    auto& sequence = makeSequence (false, true);
    sequence.addNoteSelection ({ false, false, true, false }, { note (1, 60, 0, 480), note (2, 64, 0, 480) });
    EXPECT_TRUE (sequence.isHeldChord()) << "an empty chain holds";
    // -1 stands for no loop grid, which goes with a held chord: the value follows the arpeggio as
    // soon as one is active and returns to -1 when it is bypassed, although the arpeggio stays in
    // the chain.
    EXPECT_EQ (sequence.getLoopQuantization(), -1.0);

    const auto arpeggioUid = project.createTransform<Arpeggio::Transform> (true, userEdit);
    sequence.attachTransform (arpeggioUid, userEdit);
    const auto arpeggio = project.getTransform (arpeggioUid).lock();
    EXPECT_FALSE (sequence.isHeldChord());
    EXPECT_EQ (sequence.getLoopQuantization(), arpeggio->getQuantization());

    arpeggio->properties.set ("bypass", true, userEdit);
    EXPECT_TRUE (sequence.isHeldChord()) << "a bypassed motion plays nothing";
    EXPECT_EQ (sequence.getLoopQuantization(), -1.0);
}

TEST_F (NoteSequenceTest, OwnScaleEndsFollowingTheProject)
{
    auto& sequence = makeSequence (true);
    sequence.setChord (std::vector<unsigned char> { 60, 64, 67 }, userEdit);
    // The log starts after the chord is set, so the counts below begin at 0 and come from scale
    // changes alone.
    ChordLog log (sequence);

    const auto cMajor = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");
    const auto dMajor = MusicTheory::ScalesData::get().getScaleFromName ("D Major scale");
    ASSERT_NE (cMajor, nullptr);
    ASSERT_NE (dMajor, nullptr);

    project.setScaleId (cMajor->getScaleId());
    EXPECT_EQ (log.chordChanges, 1);
    EXPECT_EQ (sequence.getChord()->getScale(), cMajor);

    // From here the sequence has its own scale. Setting it counts as a chord change, and later
    // changes to the project's scale must not raise the count or replace D major.
    sequence.setScale (dMajor->getScaleId(), false);
    EXPECT_EQ (log.chordChanges, 2);

    project.setScaleId (MusicTheory::ScalesData::get().getScaleFromName ("G Major scale")->getScaleId());
    EXPECT_EQ (log.chordChanges, 2) << "the project's scale no longer reaches the chord";
    EXPECT_EQ (sequence.getChord()->getScale(), dMajor);
}

TEST_F (NoteSequenceTest, IgnoredReapplyLeavesTheNotes)
{
    auto& sequence = makeSequence (false, true);
    sequence.addNoteSelection ({ false, false, true, false }, { note (1, 60) });
    const auto uid = project.createTransform<Octaves> (true, userEdit);
    sequence.attachTransform (uid, userEdit);
    ChordLog log (sequence);

    // While reapplying is ignored, changing a transform neither derives the notes again nor tells
    // the observers, so the key stays 60 although the octave is already 1.
    sequence.ignoreTransformReapply (true);
    project.getTransform (uid).lock()->properties.set ("octave", 1, userEdit);
    EXPECT_EQ (sequence.getNotes().front().noteKey, 60);
    EXPECT_EQ (log.reapplied, 0);

    // Switching the flag back does not report the change that was ignored. The next property
    // change derives from the current values, 60 + 24 = 84, and accounts for the single count.
    sequence.ignoreTransformReapply (false);
    project.getTransform (uid).lock()->properties.set ("octave", 2, userEdit);
    EXPECT_EQ (sequence.getNotes().front().noteKey, 84);
    EXPECT_EQ (log.reapplied, 1);
}
// Batches nest, and only the end of the outermost one derives the notes and tells the observers.
// The log stores the note key as each event arrives, so it proves both the order of the events and
// that the notes were final when they were told.
TEST_F (NoteSequenceTest, ABatchDerivesOnceAndTellsEachChangeOnceWhenItEnds)
{
    auto& sequence = makeSequence (false, true);
    sequence.addNoteSelection ({ false, false, true, false }, { note (1, 60) });

    class ContentLog : public NoteSequence::Observer
    {
    public:
        explicit ContentLog (NoteSequence& observed) : scope (*this, observed) {}
        void onTransformChanged (NoteSequence&) override { events.push_back ("chain"); }
        void onNoteSequenceChanged (NoteSequence& changed) override { events.push_back ("content " + std::to_string (changed.getNotes().front().noteKey)); }
        void onTransformModified (NoteSequence&) override { events.push_back ("modified"); }
        std::vector<std::string> events;

    private:
        ScopedObserver<ContentLog, NoteSequence> scope;
    } log (sequence);

    const auto octaves = project.createTransform<Octaves> (true, userEdit);
    const auto semitones = project.createTransform<Semitones> (true, userEdit);
    {
        const NoteSequence::ScopedUpdateBatch outer (sequence);
        {
            // The inner batch ends before the outer one. The checks at the end of the outer block
            // show that its end neither derived nor told anything.
            const NoteSequence::ScopedUpdateBatch inner (sequence);
            sequence.attachTransform (octaves, userEdit);
        }
        sequence.attachTransform (semitones, userEdit);
        project.getTransform (octaves).lock()->properties.set ("octave", 1, userEdit);

        EXPECT_TRUE (log.events.empty()) << "nothing is told before the outermost batch ends";
        EXPECT_EQ (sequence.getNotes().front().noteKey, 60) << "nor derived";
    }

    // Two attachments and one property change become one event of each kind, and the content is
    // already 60 + 12 = 72 when it is told.
    EXPECT_EQ (log.events, (std::vector<std::string> { "chain", "content 72", "modified" })) << "the observers read the final notes";

    // Without a batch each change derives and tells at once, as before.
    log.events.clear();
    // The chain itself does not change here, so no "chain" event is expected; two octaves give 60
    // + 24 = 84.
    project.getTransform (octaves).lock()->properties.set ("octave", 2, userEdit);
    EXPECT_EQ (log.events, (std::vector<std::string> { "content 84", "modified" }));
}

TEST_F (NoteSequenceTest, AnAssemblyOrdersTheChainAsAttachingOneByOneWould)
{
    using Attach = std::function<void (NoteSequence&, Project&)>;
    // Wraps a factory and an end of the chain into one action. The transform is made when the
    // action runs, so running the same action on two sequences gives each its own transform
    // instead of sharing one.
    const auto attach = [] (auto made, bool toBegin) -> Attach
    {
        return [made, toBegin] (NoteSequence& sequence, Project& owner)
        {
            // As equipping a placed clip attaches: unrecorded.
            static constexpr ActionContext unrecorded { false, true, true, false };
            const auto uid = made (owner);
            toBegin ? sequence.attachTransformToBegin (uid, unrecorded) : sequence.attachTransform (uid, unrecorded);
        };
    };
    const auto octaves = [] (Project& owner) { return owner.createTransform<Octaves> (true, userEdit); };
    const auto semitones = [] (Project& owner) { return owner.createTransform<Semitones> (true, userEdit); };
    const auto master = [] (Project& owner) { return owner.createTransform<MasterTransform> (true, userEdit); };
    const auto arpeggio = [] (Project& owner) { return owner.createTransform<Arpeggio::Transform> (true, userEdit); };
    // The list mixes both ends and repeats octaves and semitones, so the order has to come out
    // right for duplicates and for a master transform that is followed by another one put at the
    // beginning.
    const std::vector<Attach> attaches { attach (octaves, false), attach (semitones, false), attach (master, true), attach (arpeggio, false),
                                         attach (octaves, true), attach (semitones, false), attach (octaves, false) };

    for (const auto isChord : { false, true })
    {
        auto& oneByOne = makeSequence (isChord);
        auto& assembled = makeSequence (isChord);

        for (const auto& each : attaches)
            each (oneByOne, project);

        {
            // The assembly lives in its own block so that it has ended before the chain is read
            // below.
            const NoteSequence::ScopedChainAssembly assembly (assembled);

            for (const auto& each : attaches)
                each (assembled, project);
        }

        // The two sequences hold different transforms, so their uids cannot match. Comparing the
        // types in chain order checks the ordering alone.
        const auto typesOf = [this] (const NoteSequence& sequence)
        {
            std::vector<std::string> types;

            for (const auto uid : sequence.getTransforms())
                types.emplace_back (project.getTransform (uid).lock()->getTypeString());

            return types;
        };
        EXPECT_EQ (typesOf (assembled), typesOf (oneByOne)) << isChord;
    }
}

// The probe reads the chord's scale inside the project's own notification. Were the project's
// observers told before the chords had followed, it would store the old scale instead of D major.
TEST_F (NoteSequenceTest, TheProjectsObserversHearOfANewScaleAfterTheChordsFollowedIt)
{
    auto& sequence = makeSequence (true);
    sequence.setChord (std::vector<unsigned char> { 60, 64, 67 }, userEdit);
    const auto dMajor = MusicTheory::ScalesData::get().getScaleFromName ("D Major scale");
    ASSERT_NE (dMajor, nullptr);

    class ScaleProbe : public Project::Observer
    {
    public:
        // Members are initialised in the order they are declared: the sequence reference is bound
        // before the scope registers the observer, so a callback can rely on it.
        ScaleProbe (Project& observed, NoteSequence& followed) : sequence (followed), scope (*this, observed) {}
        void onScaleChanged (Project&, MusicTheory::ScaleId) override { scaleSeen = sequence.getChord()->getScale(); }
        std::shared_ptr<MusicTheory::Scale> scaleSeen;

    private:
        NoteSequence& sequence;
        ScopedObserver<ScaleProbe, Project> scope;
    } probe (project, sequence);

    project.setScaleId (dMajor->getScaleId());
    EXPECT_EQ (probe.scaleSeen, dMajor);

    // A sequence that only the undo history holds still follows, and is right when it returns.
    const auto uid = arrangement->createNoteSequenceClip ("deleted", true, userEdit);
    arrangement->getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { 62, 66, 69 }, userEdit);
    arrangement->deleteClip (uid, userEdit);
    const auto gMajor = MusicTheory::ScalesData::get().getScaleFromName ("G Major scale");
    // The scale is set with the same unrecorded context as above, so the undo that follows takes
    // back the deletion of the clip and leaves G major in place.
    project.properties.set ("scaleId", gMajor->getScaleId().toString().toStdString(), { false, true, true, false });
    undoManager.undo();
    ASSERT_NE (arrangement->getClip (uid), nullptr);
    EXPECT_EQ (arrangement->getClip (uid)->getNoteSequence()->getChord()->getScale(), gMajor);
}

TEST_F (NoteSequenceTest, DerivedChordsTakeTheScaleOfTheirOwnDerivation)
{
    // A derivation copies the recognition of notes it has seen before, never their old scale.
    const auto master = makeTrack (*arrangement, true);
    const auto uid = makeChordClip (*arrangement, { 60, 64, 67 });
    master->attachClip (uid, 0, 3840, userEdit);
    const auto& placed = *arrangement->getClip (uid)->getNoteSequence();
    // Locks the chord anew on each call, since a scale change derives the notes again and may
    // replace the chord an earlier call returned.
    const auto derivedChord = [&placed] { return placed.getNotes().front().chord.lock(); };
    ASSERT_NE (derivedChord(), nullptr);
    EXPECT_EQ (derivedChord()->getScale(), nullptr);
    EXPECT_EQ (derivedChord()->getName(), Chord ({ 60, 64, 67 }).getName());

    const auto cMajor = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");
    project.setScaleId (cMajor->getScaleId());
    EXPECT_EQ (derivedChord()->getScale(), cMajor);

    project.setScaleId (MusicTheory::ScaleId (juce::String()));
    // Going back to no scale must clear C major from the chord as well, while the name stays what
    // the same three keys give on their own.
    EXPECT_EQ (derivedChord()->getScale(), nullptr);
    EXPECT_EQ (derivedChord()->getName(), Chord ({ 60, 64, 67 }).getName());
}
} // namespace
} // namespace Tonvia::Sequencer
