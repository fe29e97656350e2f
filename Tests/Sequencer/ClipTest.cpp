/*
 * Tests a clip's change notifications, its MIDI export, its saved form, copying along a track and
 * its link to the arrangement that holds it. Trimming, export and copying all depend on where a
 * clip ends, so their cases use notes or clips that meet or cross such an end. The fixture
 * supplies an arrangement with a master track, and the export case adds a plain one.
 */
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
class ClipLog : public Clip::Observer
{
public:
    explicit ClipLog (Clip& clip) : scope (*this, clip) {}

    void onPropertyChanged (Clip&, const std::string& key, const std::any&, const std::optional<std::any>&) override { events.push_back ("property " + key); }
    void onClipContentChanged (Clip&) override { events.push_back ("content"); }

    std::vector<std::string> events;

private:
    ScopedObserver<ClipLog, Clip> scope;
};

// Gives each span its own key, 60, 62, 64 and so on, so overlapping spans cannot pair with each
// other's note-off. The pairs must be matched at the end, because looking up a key-up time depends
// on those links.
juce::MidiMessageSequence notesAt (std::initializer_list<std::pair<double, double>> spans)
{
    juce::MidiMessageSequence sequence;
    auto key = 60;

    for (const auto& [start, end] : spans)
    {
        sequence.addEvent (juce::MidiMessage::noteOn (1, key, 0.5f), start);
        sequence.addEvent (juce::MidiMessage::noteOff (1, key), end);
        key += 2;
    }

    sequence.updateMatchedPairs();
    return sequence;
}

class ClipTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    std::shared_ptr<Arrangement> arrangement = makeArrangement();
    // Built from the arrangement, so it has to stay declared after it.
    std::shared_ptr<Track> master = makeTrack (*arrangement, true);
};

TEST_F (ClipTest, MuteIsAContentChangeAndNameIsNot)
{
    const auto clip = arrangement->getClip (makeChordClip (*arrangement, { 60, 64, 67 }));
    ClipLog log (*clip);

    clip->properties.set ("clipMute", true, userEdit);
    clip->properties.set ("name", std::string ("Bridge"), userEdit);

    EXPECT_EQ (log.events, (std::vector<std::string> { "property clipMute", "content", "property name" }));
}

TEST_F (ClipTest, TrimmingCutsAtTheLength)
{
    auto sequence = notesAt ({ { 0, 960 }, { 960, 2880 }, { 1920, 2400 } });
    trimMidiSequence (sequence, 1920);

    // The first note ends at 960 and is untouched, the second is shortened from 2880 to 1920, and
    // the third starts exactly at 1920 and is removed. Two on/off pairs remain, hence four events.
    ASSERT_EQ (sequence.getNumEvents(), 4);
    EXPECT_EQ (sequence.getTimeOfMatchingKeyUp (0), 960);
    EXPECT_EQ (sequence.getEventTime (2), 960);
    EXPECT_EQ (sequence.getTimeOfMatchingKeyUp (2), 1920);
}

TEST_F (ClipTest, ExportStopsAtTheClipsLengthOnItsTrack)
{
    const auto uid = arrangement->createNoteSequenceClip ("notes", false, userEdit);
    const auto clip = arrangement->getClip (uid);
    auto& sequence = *clip->getNoteSequence();
    sequence.setDetached (true, userEdit);
    sequence.copySelection ({ std::make_shared<Note> (1, Note::Args { 60, 100, 0, 1920 }), std::make_shared<Note> (2, Note::Args { 62, 100, 960, 480 }) }, userEdit);

    juce::MidiMessageSequence unplaced;
    clip->exportMidiMessages (unplaced, -1.0f);
    EXPECT_EQ (unplaced.getNumEvents(), 0) << "a clip on no track exports nothing";

    const auto track = makeTrack (*arrangement, false);
    // The placement sets the length to 960: key 60 is cut from 1920 to 960, and key 62 starts
    // right at 960 and is left out, so one on/off pair remains.
    track->attachClip (uid, 0, 960, userEdit);
    juce::MidiMessageSequence midi;
    clip->exportMidiMessages (midi, -1.0f);

    ASSERT_EQ (midi.getNumEvents(), 2);
    EXPECT_EQ (midi.getEventPointer (0)->message.getNoteNumber(), 60);
    EXPECT_EQ (midi.getTimeOfMatchingKeyUp (0), 960);
}

TEST_F (ClipTest, EmptyClipsWriteANoteSequenceType)
{
    Clip empty (4, *arrangement, undoManager, { 0, "empty" });
    const auto tree = empty.serialize();

    EXPECT_EQ (tree.getOrDefault ("clipContentType", std::string {}), "noteSequence");
    EXPECT_FALSE (tree.has ("clipContent"));

    Clip loaded (0, *arrangement, undoManager, {});
    // A tree without clipContent still has to produce a sequence, which comes back empty rather
    // than null.
    loaded.deserialize (tree);
    EXPECT_EQ (loaded.getType(), 1);
    ASSERT_NE (loaded.getNoteSequence(), nullptr);
    EXPECT_TRUE (loaded.getNoteSequence()->getModelNotes().empty());
}

TEST_F (ClipTest, CopiesGoBehindTheLastClip)
{
    std::vector<std::shared_ptr<Clip>> sources;

    for (const auto start : { 0.0, 3840.0 })
    {
        const auto uid = makeChordClip (*arrangement, { 60, 64, 67 });
        master->attachClip (uid, start, 3840, userEdit);
        sources.push_back (arrangement->getClip (uid));
    }

    master->setClipLength (sources[1]->getUid(), 1920, userEdit);
    // Listing the first clip twice asks for two copies of it, so two originals and three copies
    // make five clips. The copies start at 3840 + 1920 = 5760, then 5760 + 3840 = 9600, then 9600
    // + 1920 = 11520.
    sources.push_back (sources[0]);

    copyClipsAtEndOfTrack (sources, *master);
    const auto clips = master->getClips();

    ASSERT_EQ (clips.size(), 5u);
    EXPECT_EQ (master->getClipStart (clips[2]), 5760);
    EXPECT_EQ (master->getClipStart (clips[3]), 9600);
    EXPECT_EQ (master->getClipLength (clips[3]), 1920);
    EXPECT_EQ (master->getClipStart (clips[4]), 11520);
}

// A selection holds its clips by shared pointer; a restore destroys every arrangement under them.
TEST_F (ClipTest, AHeldClipKnowsWhenItsArrangementIsGone)
{
    const auto clip = arrangement->getClip (makeChordClip (*arrangement, { 60, 64, 67 }));
    EXPECT_EQ (clip->getLiveArrangement(), arrangement.get());

    const auto text = project.serialize().toJSONString();
    // The test's own shared pointers go first, since holding the arrangement would keep it alive
    // through the restore.
    arrangement.reset();
    master.reset();
    project.deserialize (SerializedData::fromJSONString (text));

    EXPECT_EQ (clip->getLiveArrangement(), nullptr);
}
} // namespace
} // namespace Tonvia::Sequencer
