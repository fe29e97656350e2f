/*
 * Builds a small project, edits it, saves it as JSON text and reads it into a second project that
 * must play the same events. The master track carries a chord progression that the bass and pad
 * clips follow through their transforms. Playback is compared as text for each track, so a
 * difference in time, key or velocity shows up. A last edit in the restored project checks that
 * the link from master to bass survived as well.
 */
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Support/ProjectFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
// Every event of a track as text, so two renderings compare whole.
std::vector<std::string> renderTrack (const Track& track)
{
    juce::MidiMessageSequence midi;
    track.exportMidiMessages (midi);
    std::vector<std::string> events;

    for (int i = 0; i < midi.getNumEvents(); ++i)
    {
        const auto& message = midi.getEventPointer (i)->message;
        // The description includes the velocity, which a check further down searches for as text.
        events.push_back (std::to_string (message.getTimeStamp()) + " " + message.getDescription().toStdString());
    }

    return events;
}

// The outer list keeps the arrangement's track order, so 0 is the master, 1 the bass and 2 the pad
// in the checks below.
std::vector<std::vector<std::string>> renderArrangement (const Arrangement& arrangement)
{
    std::vector<std::vector<std::string>> tracks;

    for (const auto& track : arrangement.getTracks())
        tracks.push_back (renderTrack (*track));

    return tracks;
}

TEST (ProjectEndToEndTest, AnEditedProjectPlaysTheSameAfterSavingAndReading)
{
    Tonvia::Test::ProjectFixture source;
    constexpr auto edit = Tonvia::Test::ProjectFixture::userEdit;
    const auto arrangement = source.makeArrangement ({ "arrange", "arrange", true, true });
    const auto master = source.makeTrack (*arrangement, true);
    const auto bass = source.makeTrack (*arrangement, false);
    const auto pad = source.makeTrack (*arrangement, false);

    const std::vector<std::vector<unsigned char>> progression { { 60, 64, 67 }, { 57, 60, 64 }, { 65, 69, 72 }, { 67, 71, 74 } };

    // The chords start at 0, 3840, 7680 and 11520, and together fill the 15360 that the bass clip
    // spans.
    for (size_t i = 0; i < progression.size(); ++i)
        master->attachClip (source.makeChordClip (*arrangement, progression[i]), static_cast<double> (i) * 3840.0, 3840.0, edit);

    const auto bassClip = arrangement->createNoteSequenceClip ("bass", false, edit);
    bass->attachClip (bassClip, 0, 15360, edit);
    const auto padClip = arrangement->createNoteSequenceClip ("pad", false, edit);
    pad->attachClip (padClip, 1920, 7680, edit);

    // Edits through the undoable operations, one of them undone.
    const auto& bassSequence = *arrangement->getClip (bassClip)->getNoteSequence();
    bassSequence.getTransformOfType (typeid (Transforms::Modifiers::Octaves), false).lock()->properties.set ("octave", -2, edit);
    arrangement->getClip (master->getClips()[1])->getNoteSequence()->setChord (std::vector<unsigned char> { 62, 65, 69 }, edit);
    master->setClipLength (master->getClips()[3], 1920, edit);
    pad->setClipStart (padClip, 3840, edit);
    const auto velocity = arrangement->getClip (padClip)->getNoteSequence()->getTransformOfType (typeid (Transforms::Modifiers::Velocity), false).lock();
    velocity->properties.set ("velocity-scale", 0.8f, edit);
    velocity->properties.set ("velocity-scale", 0.5f, edit);
    // Takes back only the last change, so the velocity scale returns to 0.8 and not to its
    // default.
    source.undoManager.undo();

    const auto expected = renderArrangement (*arrangement);
    ASSERT_EQ (expected.size(), 3u);
    // Four chords of three notes, with a note-on and a note-off for each, make 24 events.
    EXPECT_EQ (expected[0].size(), 24u) << "four chords of three notes";
    EXPECT_EQ (expected[1].size(), 24u) << "the bass follows all four";
    ASSERT_FALSE (expected[2].empty());
    // 127 times 0.8 is 101.6, which becomes 101; the undone 0.5 would give about 63.
    EXPECT_NE (expected[2].front().find ("Velocity 101"), std::string::npos) << "the undone edit no longer applies";

    Tonvia::Test::ProjectFixture target;
    target.project.deserialize (SerializedData::fromJSONString (source.project.serialize().toJSONString()));
    const auto restored = target.project.getArrangement (arrangement->getUid());
    ASSERT_NE (restored, nullptr);

    EXPECT_EQ (renderArrangement (*restored), expected);

    // The restored project still follows its master track.
    restored->getClip (restored->getMasterTrack()->getClips()[0])->getNoteSequence()->setChord (std::vector<unsigned char> { 59, 62, 67 }, edit);
    // Only the master's first chord was changed, so a different bass track means the restored bass
    // still derives from it.
    EXPECT_NE (renderArrangement (*restored)[1], expected[1]);
}
} // namespace
} // namespace Tonvia::Sequencer
