/*
 * Drives the scale detector by hand on a master track of chord clips and reads the outcome from
 * Browse. The tests edit clips first and then call timerCallback themselves, so detection happens
 * at a known point without waiting. One call has to cover the edits made since the last one, and
 * it may change Browse only while auto-detection is switched on.
 */
#include "Suggest/AutoDetectMode.h"

#include "MusicTheory/Scale.h"
#include "State/Browse.h"
#include "Support/FakeStateHost.h"
#include "Support/AnalyseArrangement.h"

#include <gtest/gtest.h>

using Tonvia::Suggest::AutoDetectMode;
using namespace Tonvia::Test;

namespace
{
class AutoDetectModeTest : public ::testing::Test
{
protected:
    // A chord clip of the notes, attached after the clips already there.
    unsigned int attach (const std::vector<unsigned char>& keys)
    {
        const auto master = target.arrangement->getMasterTrack();
        // Clips are laid end to end, each 3840 long: with two clips already there, the third
        // starts at 7680.
        const auto start = 3840.0 * static_cast<double> (master->getClips().size());
        const auto uid = target.arrangement->createNoteSequenceClip ("chord", true, ProjectFixture::userEdit);
        master->attachClip (uid, start, 3840.0, ProjectFixture::userEdit);
        // The chord is set once the clip is on the master track, so the detector has to pick up
        // chords that arrive after the attachment.
        target.arrangement->getClip (uid)->getNoteSequence()->setChord (keys, ProjectFixture::userEdit);
        return uid;
    }

    // Having no scale reads as an empty string, so the tests can compare names without a null
    // check.
    juce::String scaleName() const { return browse.getScale() != nullptr ? browse.getScale()->getName() : juce::String(); }

    // The order of these members matters: host is built from target's fixture, and detector from
    // target, browse and the undo manager, so each must exist before the next.
    AnalyseArrangement target;
    FakeStateHost host { target.fixture };
    Tonvia::State::Browse& browse = host.browse;
    AutoDetectMode detector { target.arrangement, browse, target.fixture.undoManager };
};

TEST_F (AutoDetectModeTest, TheChordsOfTheMasterTrackSelectTheirScale)
{
    detector.setAutoDetect (true);
    detector.timerCallback();
    EXPECT_EQ (browse.getAnalysis(), nullptr) << "no chord clips, no analysis";

    // Attached before their chords are set: the detection after the edits sees them all.
    for (const auto& keys : std::vector<std::vector<unsigned char>> { { 60, 64, 67 }, { 57, 60, 64 }, { 53, 57, 60 }, { 55, 59, 62 } })
        attach (keys);

    detector.timerCallback();
    EXPECT_EQ (scaleName(), "C Major scale");
}

TEST_F (AutoDetectModeTest, DisabledItLeavesBrowseAlone)
{
    attach ({ 62, 66, 69 });
    detector.timerCallback();
    EXPECT_EQ (browse.getAnalysis(), nullptr);

    // No tick comes between on and off: whatever switching on has set going must not reach Browse.
    detector.setAutoDetect (true);
    detector.setAutoDetect (false);
    detector.timerCallback();
    EXPECT_EQ (browse.getAnalysis(), nullptr);
}

TEST_F (AutoDetectModeTest, EveryEditOfTheChordsDetectsAgain)
{
    detector.setAutoDetect (true);
    const auto first = attach ({ 62, 66, 69 });
    const auto second = attach ({ 64, 68, 71 });
    detector.timerCallback();
    const auto both = scaleName();
    ASSERT_TRUE (both.isNotEmpty());

    target.arrangement->deleteClip (second, ProjectFixture::userEdit);
    detector.timerCallback();
    EXPECT_NE (scaleName(), both);

    // A move, a resize and a new chord each detect once more.
    const auto master = target.arrangement->getMasterTrack();
    const std::vector<std::pair<const char*, std::function<void()>>> edits {
        { "move", [&] { master->moveClip (ProjectFixture::userEdit, first, 38400.0); } },
        { "resize", [&] { master->resizeClip (ProjectFixture::userEdit, first, 7680.0); } },
        { "chord", [&] { target.arrangement->getClip (first)->getNoteSequence()->setChord ({ 64, 68, 71 }, ProjectFixture::userEdit); } },
    };

    for (const auto& [name, edit] : edits)
    {
        SCOPED_TRACE (name);
        // The analysis is compared, not the scale name, because moving or resizing the only chord
        // need not change the name.
        const auto analysis = browse.getAnalysis();
        edit();
        detector.timerCallback();
        EXPECT_NE (browse.getAnalysis(), analysis);
    }
}
} // namespace
