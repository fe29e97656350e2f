#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer
{
namespace
{
using Keys = std::vector<unsigned char>;
using Transforms::Modifiers::Inversion;

// Two bars of chords on the master track under the global "Dynamic" voicing, each clip
// inverted once, and a clip on another track following them an inversion down.
class ChordChainTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    ChordChainTest()
    {
        project.setScaleId (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId());
        project.setExtractedVoicing (Voicing::extractVoicing (MusicTheory::ChordsData::get().getActiveChordFromMidiNotes ({ 64, 67, 72 })));

        const auto global = project.createGlobalTransform<Voicing::Transform> (userEdit);
        project.getTransform (global).lock()->properties.set ("mode", static_cast<int> (Voicing::Mode::Dynamic), userEdit);

        const auto master = makeTrack (*arrangement, true);
        const auto notes = makeTrack (*arrangement, false);
        chordClips = { makeChordClip (*arrangement, { 60, 64, 67 }), makeChordClip (*arrangement, { 65, 69, 72 }) };

        for (size_t bar = 0; bar < chordClips.size(); ++bar)
        {
            master->attachClip (chordClips[bar], 3840.0 * static_cast<double> (bar), 3840.0, userEdit);
            invert (project, chordClips[bar], 1);
        }

        follower = arrangement->createNoteSequenceClip ("follow", false, userEdit);
        notes->attachClip (follower, 0.0, 7680.0, userEdit);
        invert (project, follower, -1);
    }

    static void invert (Project& owner, unsigned int clip, int count)
    {
        const auto& sequence = *owner.getArrangement (1)->getClip (clip)->getNoteSequence();
        sequence.getTransformOfType (typeid (Inversion), false).lock()->properties.set ("inversion", count, userEdit);
    }

    static Keys played (const Project& owner, unsigned int clip)
    {
        return Chord::getMidiNotes (owner.getArrangement (1)->getClip (clip)->getNoteSequence()->getNotes());
    }

    std::shared_ptr<Arrangement> arrangement = makeArrangement();
    std::vector<unsigned int> chordClips;
    unsigned int follower = InvalidUid;
};

TEST_F (ChordChainTest, ClipsPlayTheirVoicedAndInvertedChords)
{
    // Voiced C 36 55 60 64 and F 41 57 60 65; each bass then goes up past its new bass and the
    // notes already there.
    EXPECT_EQ (played (project, chordClips[0]), (Keys { 55, 60, 64, 72 }));
    EXPECT_EQ (played (project, chordClips[1]), (Keys { 57, 60, 65, 77 }));
    EXPECT_EQ (played (project, follower), (Keys { 55, 60, 64, 60, 65, 69 })) << "the master chords before voicing, one down";
}

TEST_F (ChordChainTest, AProjectDocumentPlaysAlikeAfterARoundTrip)
{
    const auto text = project.serialize().toJSONString();

    Tonvia::Test::ProjectFixture other;
    other.project.deserialize (SerializedData::fromJSONString (text));

    for (const auto clip : { chordClips[0], chordClips[1], follower })
        EXPECT_EQ (played (other.project, clip), played (project, clip)) << clip;

    EXPECT_EQ (other.project.getExtractedVoicing().pitchToOctaves, project.getExtractedVoicing().pitchToOctaves);
    EXPECT_EQ (other.project.getExtractedVoicing().highestNote, 76);
}
} // namespace
} // namespace Tonvia::Sequencer
