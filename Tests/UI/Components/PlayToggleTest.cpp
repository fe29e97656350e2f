/*
 * Drives one play toggle with clicks, engine reports and timer ticks, and reads from a log what it
 * asked the engine to do. The usual path is a click that queues the track, a playbackStarted()
 * report that confirms it, and an end that arrives either as a report with Source::None or as a
 * negative elapsed time seen by timerCallback(). A right-click arms repeating, which makes the end
 * queue the track again. The tests call the reports and the timer callback by hand, so their order
 * is fixed.
 */
#include "UI/Components/PlayToggle.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/RecordingLivePlayback.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using Playback::Source;
using Tonvia::Test::clickButton;

// A play toggle on the main arrangement's master track, which holds one chord clip, and the
// requests it sends to the live engine.
class PlayToggleTest : public ::testing::Test
{
protected:
    static constexpr Sequencer::ActionContext userEdit { true, true, true, true };

    PlayToggleTest()
    {
        // The size puts the point (19, 19) used by rightClick() in the centre. The clip goes in
        // before setIds(), so the toggle is bound to a track that already has something to play.
        toggle.setSize (38, 38);
        addClip();
        toggle.setIds (arrangementUid, trackUid);
    }

    void addClip()
    {
        const auto clip = arrangement->createNoteSequenceClip ("chord", true, userEdit);
        // The start is worked out from the clips already there, so clips lie end to end without
        // overlapping: the first at 0, the second at 3840, the third at 7680.
        track->addClip (userEdit, clip, 3840.0 * static_cast<double> (track->getClips().size()), 3840.0);
    }

    void rightClick() { toggle.mouseDown (Tonvia::Test::mouseEventAt (toggle, { 19, 19 }, juce::ModifierKeys::rightButtonModifier)); }
    // Clip uid 0 means the track as a whole; a report for the same track with a clip uid counts as
    // something else.
    void reportThisTrack() { toggle.playbackStarted (arrangementUid, trackUid, 0, Source::Queue); }
    // The end of playback names nothing: all uids are 0 and the source is None.
    void reportTheEnd() { toggle.playbackStarted (0, 0, 0, Source::None); }
    size_t queued() const { return log.queuedTracks.size(); }

    // The order of these members matters. The arrangement, track and uids are read from the host,
    // and the toggle owns a recorder that writes into log, so log has to be built before the
    // toggle and outlive it.
    Tonvia::Test::ProcessorFixture host;
    std::shared_ptr<Sequencer::Arrangement> arrangement = host.processor->getArrangement();
    std::shared_ptr<Sequencer::Track> track = arrangement->getMasterTrack();
    const unsigned int arrangementUid = arrangement->getUid(), trackUid = track->getUid();
    Tonvia::Test::RecordingLivePlayback::Log log;
    PlayToggle toggle { *host.processor, true, std::make_unique<Tonvia::Test::RecordingLivePlayback> (log) };
};

TEST_F (PlayToggleTest, AClickQueuesTheTrackWhichLightsUntilSomethingElsePlays)
{
    ASSERT_TRUE (clickButton (toggle));
    ASSERT_EQ (queued(), 1u);
    EXPECT_EQ (log.queuedTracks[0], std::make_pair (arrangementUid, trackUid));
    // Two states are kept apart: the toggle lights as soon as it is clicked, but isPlaying() waits
    // for the engine's report.
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_FALSE (toggle.isPlaying()) << "queued, not yet reported";

    reportThisTrack();
    EXPECT_TRUE (toggle.isPlaying());

    // Hovering and pressing change the button's state, not what it asked for.
    toggle.setState (juce::Button::buttonOver);
    toggle.setState (juce::Button::buttonNormal);
    EXPECT_EQ (queued(), 1u);

    struct Case
    {
        unsigned int arrangement, track, clip;
    };

    // Each case differs from the toggle's own report in exactly one value: a clip of the same
    // track, a neighbouring track, another arrangement. All three have to match for the toggle to
    // stay lit.
    for (const auto& [a, t, c] : { Case { arrangementUid, trackUid, 7 }, Case { arrangementUid, trackUid + 1, 0 }, Case { arrangementUid + 1, trackUid, 0 } })
    {
        reportThisTrack();
        toggle.playbackStarted (a, t, c, Source::Queue);
        EXPECT_FALSE (toggle.getToggleState()) << a << " " << t << " " << c;
        EXPECT_FALSE (toggle.isPlaying());
    }

    // Going dark must not send a stop, because by then the engine is playing something else.
    EXPECT_TRUE (log.stops.empty());
}

TEST_F (PlayToggleTest, ASecondClickStopsAndTheEnginesEndTurnsItOff)
{
    ASSERT_TRUE (clickButton (toggle));
    reportThisTrack();
    ASSERT_TRUE (clickButton (toggle));
    EXPECT_EQ (log.stops, std::vector<bool> { true });
    EXPECT_FALSE (toggle.getToggleState());

    ASSERT_TRUE (clickButton (toggle));
    reportThisTrack();
    // The elapsed time is the toggle's second way to notice the end: 0.5 keeps it on, and a
    // negative value turns it off without any report.
    log.elapsed = 0.5f;
    toggle.timerCallback();
    EXPECT_TRUE (toggle.getToggleState());
    log.elapsed = -1.0f;
    toggle.timerCallback();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FALSE (toggle.isPlaying());
}

TEST_F (PlayToggleTest, RightClickRepeatsWhileOnAndTheFirstClickOffEndsTheRepeats)
{
    ASSERT_TRUE (clickButton (toggle));
    reportThisTrack();
    // On a playing toggle a right-click does two things: it arms repeating and queues the track
    // again, which makes the second request after the click.
    rightClick();
    EXPECT_TRUE (toggle.isRepeating());
    EXPECT_TRUE (toggle.getToggleState()) << "a right-click does not flip the toggle";
    EXPECT_EQ (queued(), 2u) << "a playing track starts again";

    reportThisTrack();
    // The same negative time that ends a normal preview is ignored here. Only the engine's report
    // of the end brings the third request.
    log.elapsed = -1.0f;
    toggle.timerCallback();
    EXPECT_TRUE (toggle.getToggleState()) << "a repeating toggle waits for the engine's report";
    reportTheEnd();
    EXPECT_EQ (queued(), 3u);

    // A clip added while it repeats does not stop it.
    addClip();
    EXPECT_TRUE (toggle.getToggleState());

    reportThisTrack();
    // One click clears both the lit state and repeating, so the end reported afterwards leaves the
    // count at 3.
    ASSERT_TRUE (clickButton (toggle));
    EXPECT_FALSE (toggle.isRepeating());
    reportTheEnd();
    EXPECT_EQ (queued(), 3u);
}

TEST_F (PlayToggleTest, ARightClickOnAToggleThatIsOffStartsNothingUntilItIsTurnedOn)
{
    rightClick();
    EXPECT_TRUE (toggle.isRepeating());
    EXPECT_FALSE (toggle.getToggleState());

    // The end of someone else's playback, or something else starting, is not this toggle's.
    reportTheEnd();
    // Clip 9 sits on the toggle's own track, yet neither this report nor the end before it may use
    // up the armed repeat.
    toggle.playbackStarted (arrangementUid, trackUid, 9, Source::Queue);
    EXPECT_EQ (queued(), 0u);
    EXPECT_TRUE (toggle.isRepeating()) << "still armed for the next start";

    ASSERT_TRUE (clickButton (toggle));
    reportThisTrack();
    reportTheEnd();
    // One request comes from the click and one from the repeat after the reported end.
    EXPECT_EQ (queued(), 2u);
}

TEST_F (PlayToggleTest, AClipAddedWhilePreviewingStopsThePreview)
{
    ASSERT_TRUE (clickButton (toggle));
    reportThisTrack();
    // Without repeating, new content ends the preview and sends one stop, unlike the repeating
    // toggle above, which carries on.
    addClip();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (log.stops, std::vector<bool> { true });

    addClip();
    EXPECT_EQ (log.stops.size(), 1u) << "an idle toggle ignores new clips";
}

TEST_F (PlayToggleTest, AnEmptyTrackStaysOffAndAnUnboundToggleNeverReachesTheEngine)
{
    const auto empty = arrangement->createTrackAtEnd ({ false, "Notes", "", false }, userEdit);
    toggle.setIds (arrangementUid, empty);
    EXPECT_TRUE (toggle.isTrackEmpty());
    // The click cannot keep the toggle on, since there is nothing to play. It still sends a stop
    // but queues nothing.
    ASSERT_TRUE (clickButton (toggle));
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (log.stops, std::vector<bool> { true });
    EXPECT_EQ (queued(), 0u);

    // A uid of 0 in either place leaves the toggle unbound. It then flips like a plain button, and
    // the counts below stay where the empty track left them: no requests and one stop.
    for (const auto& [a, t] : { std::pair { 0u, trackUid }, std::pair { arrangementUid, 0u } })
    {
        toggle.setIds (a, t);
        ASSERT_TRUE (clickButton (toggle));
        EXPECT_TRUE (toggle.getToggleState()) << "on, bound to nothing";
        ASSERT_TRUE (clickButton (toggle));
        EXPECT_FALSE (toggle.getToggleState());
    }

    EXPECT_EQ (queued(), 0u);
    EXPECT_EQ (log.stops.size(), 1u);

    // A uid that matches no arrangement reads as an empty track instead of failing.
    toggle.setIds (arrangementUid + 1000, trackUid);
    EXPECT_TRUE (toggle.isTrackEmpty());
}

TEST_F (PlayToggleTest, RendersBothIcons)
{
    const auto off = Tonvia::Test::renderComponent (toggle, "play_toggle_off");
    // Changes the look without notifying click listeners, so the rendering does not depend on
    // playback.
    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = Tonvia::Test::renderComponent (toggle, "play_toggle_on");
    EXPECT_NE (off.getPixelAt (17, 19), on.getPixelAt (17, 19));
    // A 19-pixel icon centred in 38 starts at (38 - 19) / 2 = 9.5, so rows 0 to 8 must stay blank.
    EXPECT_FALSE (Tonvia::Test::anyPainted (on, { 0, 0, 38, 9 })) << "16 × 19, centred";
}
} // namespace
} // namespace Tonvia::UI::Components
