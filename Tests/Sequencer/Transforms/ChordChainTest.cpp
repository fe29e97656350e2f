#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Pitch.h"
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

// The same chords, each clip also thickened by two bass notes, arpeggiated in eighths, moved one
// step up through C major and humanized in time and velocity.
class FullChordChainTest : public ChordChainTest
{
protected:
    FullChordChainTest()
    {
        for (const auto clip : chordClips)
        {
            auto& sequence = *arrangement->getClip (clip)->getNoteSequence();
            sequence.getTransformOfType (typeid (Transforms::Modifiers::ChordDensity), false).lock()->properties.set ("density", 2, userEdit);

            const auto pitch = project.createTransform<Transforms::Modifiers::Pitch> (true, userEdit);
            project.getTransform (pitch).lock()->properties.set ("transpose", 1, userEdit);
            const auto humanize = project.createTransform<Humanize::Transform> (true, userEdit);
            project.getTransform (humanize).lock()->properties.set ("mode", static_cast<int> (Humanize::Both), userEdit);

            for (const auto uid : { project.createTransform<Arpeggio::Transform> (true, userEdit), pitch, humanize })
                sequence.attachTransform (uid, userEdit);
        }
    }

    static std::vector<std::tuple<double, int, int>> playedNotes (const Project& owner, unsigned int clip)
    {
        std::vector<std::tuple<double, int, int>> notes;

        for (const auto& note : owner.getArrangement (1)->getClip (clip)->getNoteSequence()->getNotes())
            notes.emplace_back (note.timeStart, note.noteKey, note.noteVelocity);

        return notes;
    }
};

TEST_F (FullChordChainTest, EveryStageOfAChordClipPlaysInItsOrder)
{
    // The inverted chords (55 60 64 72 and 57 60 65 77) get two bass notes each, alternating root
    // and fifth below them; the eighths run up the six notes, and the pass that starts inside the
    // chord plays in full (a chord clip's figure is not cut); every pitch then moves one step
    // along the chord's tones and the scale.
    const std::vector<Keys> expected { { 45, 50, 57, 62, 65, 74, 45, 50, 57, 62, 65, 74 },
                                       { 50, 55, 59, 62, 67, 79, 50, 55, 59, 62, 67, 79 } };

    for (size_t bar = 0; bar < chordClips.size(); ++bar)
    {
        const auto played = playedNotes (project, chordClips[bar]);
        ASSERT_EQ (played.size(), expected[bar].size()) << bar;

        for (size_t step = 0; step < played.size(); ++step)
        {
            const auto [start, key, velocity] = played[step];
            EXPECT_EQ (key, expected[bar][step]) << bar << " " << step;
            // Humanized: at most 10 ticks early, under 10 late.
            EXPECT_GE (start, 480.0 * static_cast<double> (step) - 10.0) << bar << " " << step;
            EXPECT_LT (start, 480.0 * static_cast<double> (step) + 10.0) << bar << " " << step;
        }

        EXPECT_NE (std::get<0> (played[1]), 480.0) << "the timing is humanized";
    }
}

TEST_F (FullChordChainTest, PlaysAlikeAfterAProjectRoundTrip)
{
    Tonvia::Test::ProjectFixture other;
    other.project.deserialize (SerializedData::fromJSONString (project.serialize().toJSONString()));

    for (const auto clip : chordClips)
        EXPECT_EQ (playedNotes (other.project, clip), playedNotes (project, clip)) << clip;

    EXPECT_EQ (other.project.getExtractedVoicing().pitchToOctaves, project.getExtractedVoicing().pitchToOctaves);
}
} // namespace
} // namespace Tonvia::Sequencer
