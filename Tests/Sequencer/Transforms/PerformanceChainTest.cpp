/*
 * Checks the whole path from chords on a master track to the notes heard in a clip that follows
 * them. The fixture lays four bars of chords, follow adds an empty clip across them, and a test
 * attaches an arpeggio or a gesture, after which getNotes yields the generated notes. Three tests
 * then write the project to JSON, load it into a second fixture and find the same clip again by
 * its uids to compare what it plays. Another takes a transform factory through a track's saved
 * data and compares the arpeggios made before and after.
 */
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "Support/ExpressionFixtures.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer
{
namespace
{
// A master track of four one-bar chords and a note track that follows it.
class PerformanceChainTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // Puts chord n at n times 3840, one bar each, so the master track is filled from 0 to 15360.
    // This runs in the constructor body, after the members it uses have been initialised.
    PerformanceChainTest()
    {
        for (size_t bar = 0; bar < chords.size(); ++bar)
            master->attachClip (makeChordClip (*arrangement, chords[bar]), 3840.0 * static_cast<double> (bar), 3840, userEdit);
    }

    // Adds a new clip over all four bars at position 0 of the note track and returns its sequence.
    // A test may call it more than once; each call creates another clip on the same track.
    NoteSequence& follow()
    {
        const auto uid = arrangement->createNoteSequenceClip ("follower", false, userEdit);
        notes->attachClip (uid, 0, 4 * 3840, userEdit);
        return *arrangement->getClip (uid)->getNoteSequence();
    }

    // Reduces a sequence to start and key, so comparisons made with it say nothing about length or
    // velocity.
    static std::vector<std::pair<double, int>> playedOf (const NoteSequence& sequence)
    {
        std::vector<std::pair<double, int>> played;

        for (const auto& note : sequence.getNotes())
            played.emplace_back (note.timeStart, note.noteKey);

        return played;
    }

    const std::vector<std::vector<unsigned char>> chords { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 }, { 69, 72, 76 } };
    // Must stay declared before the two tracks, whose initialisers dereference it; members are
    // initialised in order of declaration.
    std::shared_ptr<Arrangement> arrangement = makeArrangement();
    std::shared_ptr<Track> master = makeTrack (*arrangement, true);
    std::shared_ptr<Track> notes = makeTrack (*arrangement, false);
};

TEST_F (PerformanceChainTest, AFollowerArpeggiatesTheMasterChordsAndSurvivesARoundTrip)
{
    auto& follower = follow();
    follower.attachTransform (project.createTransform<Arpeggio::Transform> (true, userEdit), userEdit);
    // The humanize transform is looked up by type rather than created, since the clip already has
    // one; the test only changes its settings.
    const auto humanize = follower.getTransformOfType (typeid (Humanize::Transform), false).lock();
    ASSERT_NE (humanize, nullptr) << "every clip of a note track gets a humanize transform";
    humanize->properties.set ("mode", static_cast<int> (Humanize::Swing), userEdit);
    humanize->properties.set ("resolution", static_cast<int> (Arpeggio::Note1_8), userEdit);

    // The figure runs on over the chord changes: step k plays note k mod 3 of its bar's chord,
    // and every second eighth is swung a third early.
    const auto& played = follower.getNotes();
    // Four bars of 3840 ticks hold 32 eighths of 480.
    ASSERT_EQ (played.size(), 32u);

    for (size_t step = 0; step < played.size(); ++step)
    {
        EXPECT_NEAR (played[step].timeStart, 480.0 * static_cast<double> (step) - (step % 2 == 1 ? 160.0 : 0.0), 1e-6) << step;
        // Step 8 opens the second bar with 8 mod 3 = 2, so it plays 72, the top note of that
        // chord, instead of starting again at 65. Step 1 is expected at 480 - 160 = 320.
        EXPECT_EQ (played[step].noteKey, chords[step / 8][step % 3]) << step;
        EXPECT_EQ (played[step].timeLength, 480) << step;
    }

    const auto text = project.serialize().toJSONString();
    Tonvia::Test::ProjectFixture other;
    other.project.deserialize (SerializedData::fromJSONString (text));

    // The clip is reached through the saved uids of the arrangement and the track, so the lookup
    // itself fails if loading assigns new ones.
    const auto restored = other.project.getArrangement (arrangement->getUid());
    ASSERT_NE (restored, nullptr);
    const auto clips = restored->getTrack (notes->getUid())->getClips();
    ASSERT_EQ (clips.size(), 1u);
    // Starts are compared exactly here, unlike the tolerance of 1e-6 above: both sides come from
    // the same calculation, and a loaded project must repeat it to the last bit.
    EXPECT_EQ (playedOf (*restored->getClip (clips.front())->getNoteSequence()), playedOf (follower)) << "bit-identical after the round trip";
}

TEST_F (PerformanceChainTest, RandomHumanizeIsTheSameAfterARoundTrip)
{
    auto& follower = follow();
    follower.attachTransform (project.createTransform<Arpeggio::Transform> (true, userEdit), userEdit);
    const auto humanize = follower.getTransformOfType (typeid (Humanize::Transform), false).lock();
    ASSERT_NE (humanize, nullptr);
    // Random offsets have no positions to list in advance, so the loaded project is compared with
    // the live one instead.
    humanize->properties.set ("mode", static_cast<int> (Humanize::Both), userEdit);

    Tonvia::Test::ProjectFixture other;
    other.project.deserialize (SerializedData::fromJSONString (project.serialize().toJSONString()));

    const auto restored = other.project.getArrangement (arrangement->getUid());
    ASSERT_NE (restored, nullptr);
    const auto clips = restored->getTrack (notes->getUid())->getClips();
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (playedOf (*restored->getClip (clips.front())->getNoteSequence()), playedOf (follower))
        << "humanize is seeded by note uids, which a reopened project keeps";
}

TEST_F (PerformanceChainTest, ATracksRestoredDefaultFactoryMakesTheSameArpeggio)
{
    auto& first = follow();
    const auto factory = TransformFactory::create<Arpeggio::Transform> (project, true, {});
    // The pattern is set on the factory's prototype before any transform is made from it, so that
    // the transforms it creates carry Converge.
    factory->getPrototype()->properties.set ("pattern", static_cast<int> (Arpeggio::Converge), userEdit);
    first.attachTransform (project.createTransformUsingFactory (*factory, true, userEdit), userEdit);

    // The factory's data travels through a track: it is put into the saved track, loaded into a
    // second Track, serialized again from there and only then read into a new factory. A track
    // that lost the entry would hand over the empty default, and the comparison below would show
    // it.
    auto saved = notes->serialize();
    saved.set ("defaultTransformFactory", factory->serialize());
    Track loaded (0, *arrangement, undoManager, {}, InvisibleAction);
    loaded.deserialize (saved);

    TransformFactory restored (project);
    restored.deserialize (loaded.serialize().getOrDefault ("defaultTransformFactory", SerializedData {}));

    auto& second = follow();
    second.attachTransform (project.createTransformUsingFactory (restored, true, userEdit), userEdit);

    EXPECT_EQ (playedOf (second), playedOf (first));
    ASSERT_GE (second.getNotes().size(), 3u);
    // An ascending arpeggio would have 64 as its second note, so 67 shows that the Converge
    // setting itself came through, not just that both clips agree.
    EXPECT_EQ (second.getNotes()[1].noteKey, 67) << "converging: lowest, then highest";
}
TEST_F (PerformanceChainTest, AFollowerPerformsAGestureOnTheMasterChordsAndSurvivesARoundTrip)
{
    // A gesture over C E G, one voice a beat, an octave below where it plays: each bar plays its
    // chord's notes laid upwards from its first note.
    Tonvia::Test::PhraseFixture gesture;
    gesture.name = "Rising";
    gesture.folder = "Performances";
    gesture.subfolder = "Common";
    gesture.octaveDiff = -1;
    // The library has to be built first, because the transform is created with the uuid of a set
    // taken from it.
    Tonvia::Test::buildLibrary (expressionSets, { gesture });
    const auto pattern = expressionSets.getAllExpressionSets().front()->uuid;

    auto& follower = follow();
    follower.attachTransform (project.createTransform<Expression::Performances::Transform> (true, userEdit, pattern), userEdit);

    std::vector<std::pair<double, int>> expected;

    // Twelve notes are expected, three per bar with the fourth beat silent: bar 2, beat 1 gives
    // 7680 + 960 = 8640 with key 71.
    for (const auto& [bar, keys] : { std::pair { 0, std::vector { 60, 64, 67 } }, { 1, { 65, 69, 72 } }, { 2, { 67, 71, 74 } }, { 3, { 69, 72, 76 } } })
        for (size_t beat = 0; beat < keys.size(); ++beat)
            expected.emplace_back (3840.0 * bar + 960.0 * static_cast<double> (beat), keys[beat]);

    EXPECT_EQ (playedOf (follower), expected);

    Tonvia::Test::ProjectFixture other;
    // The second fixture has a library of its own, so the same gesture is built there before the
    // project that uses it is loaded.
    Tonvia::Test::buildLibrary (other.expressionSets, { gesture });
    other.project.deserialize (SerializedData::fromJSONString (project.serialize().toJSONString()));

    const auto restored = other.project.getArrangement (arrangement->getUid());
    ASSERT_NE (restored, nullptr);
    const auto clips = restored->getTrack (notes->getUid())->getClips();
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (playedOf (*restored->getClip (clips.front())->getNoteSequence()), expected);
}
} // namespace
} // namespace Tonvia::Sequencer
