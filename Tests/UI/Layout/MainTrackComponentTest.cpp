/*
 * Tests the strip that shows the master track: the suggestion box behind the last chord, the loop
 * handles, zooming with the wheel and the lasso that selects chords. The fixture places one-bar
 * chords from bar 0, builds the strip on them and shares one selection with it. Mouse events are
 * handed straight to the strip or its inner view, and the results are read from geometry, rendered
 * pixels, the selection or recorded pop-up openings. Points may be relative to the strip, the view
 * or the scrolling lane, so they are converted before use.
 */
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/RecordingPopUpOpener.h"
#include "UI/Layout/MainTrackComponent.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Components::MainTrackViewComponent;

// The view's place in the strip, and one bar at the view's 80 pixels per bar.
constexpr int viewX = 442, viewY = 8, bar = 80;
// Positions in ticks divide by this to give bars: 11520 is bar 3 and 19200 is bar 5.
constexpr double barTicks = 3840.0;

// A processor whose master track holds one-bar chords from bar 0, and the strip showing it.
struct Strip : Tonvia::Test::LaneFixture
{
    explicit Strip (int chords)
    {
        // The chords are kept in order, so clips[i] is the chord that starts at bar i.
        for (int index = 0; index < chords; ++index)
            clips.push_back (placeChord (*mainMaster(), index * barTicks, barTicks));
        strip = std::make_unique<MainTrackComponent> (processor(), mainMaster(), &selection);
        strip->setSize (1292, 76);
    }

    // The current modifiers are global to the process. Without this reset a command key set by one
    // test would still be held in the next.
    ~Strip() { juce::ModifierKeys::currentModifiers = {}; }

    MainTrackViewComponent& view() { return strip->getView(); }

    void loop (float start, float end)
    {
        // Loop points count four to a bar: 12 and 20 become ticks 11520 and 19200. The pending
        // notifications are dispatched here so that the view knows the loop before the caller
        // reads or renders it.
        auto& transport = processor().getTransport();
        transport.setLoopPoint (start, end);
        transport.setIsLooping (true);
        transport.dispatchPendingNotifications();
    }

    void wheel (float delta)
    {
        // The turn is purely vertical. The command key is no argument; a test puts it into the
        // global modifiers before calling this.
        juce::MouseWheelDetails details { 0.0f, delta, false, false, false };
        view().mouseWheelMove (Tonvia::Test::mouseEventAt (view(), { 300.0f, 30.0f }), details);
    }

    // A mouse event on the lane at a point given in strip coordinates, as the strip hears it.
    juce::MouseEvent onLane (juce::Point<float> stripPoint, juce::Point<float> stripPress)
    {
        // The conversion uses the lane's position at the time of the call. Strip x 482 is lane x
        // 40 before scrolling but 240 once the view has moved by 200, so the press point handed
        // over with a later drag is no longer the place that was pressed.
        auto& lane = view().getTrackComponent();
        const auto local = [&] (juce::Point<float> point) { return lane.getLocalPoint (strip.get(), point); };
        return Tonvia::Test::mouseEventAt (lane, local (stripPoint), {}, local (stripPress));
    }

    std::vector<ClipPtr> clips;
    std::unique_ptr<MainTrackComponent> strip;
};

TEST (MainTrackComponentTest, TheSuggestionBoxFollowsTheLastChordAndTheHintAndHandlesTakeTurns)
{
    struct Case
    {
        // The box begins where the chords end, at 80 pixels per chord. The hint and the handles
        // are opposites: the hint shows on an empty track, the handles once there is a chord.
        int chords;
        float boxX;
        bool hint, handles;
        const char* render;
    };

    for (const auto& [chords, boxX, hint, handles, render] : { Case { 0, 0.0f, true, false, "main_track_empty" },
                                                               Case { 1, 80.0f, false, true, "main_track_one_chord" } })
    {
        Strip fixture (chords);
        // The same loop is set in both cases, so the missing handles on the empty track are not
        // due to a missing loop.
        fixture.loop (12.0f, 20.0f);
        auto& view = fixture.view();

        EXPECT_EQ (view.getSuggestionArea(), juce::Rectangle<float> (boxX, 0.0f, static_cast<float> (bar), 52.0f)) << chords;
        EXPECT_EQ (view.getLoopTicks(), juce::Range<float> (11520.0f, 19200.0f));

        const auto image = Tonvia::Test::renderComponent (*fixture.strip, render);
        // The hint's grey text on the strip's dark well.
        const auto text = juce::Colour (0xff141414).overlaidWith (Colours::LabelDefault);
        EXPECT_EQ (Tonvia::Test::anyPixelNear (image, { viewX + 116, viewY + 15, 131, 21 }, text, 40), hint) << chords;
        // Each handle hangs from the top of the view at its loop point (bars 3 and 5).
        for (const auto handleBar : { 3, 5 })
            EXPECT_EQ (Tonvia::Test::anyPixelNear (image, { viewX + handleBar * bar - 5, viewY, 11, 7 }, Colours::SecHighlight, 30), handles)
                << chords << " chords, bar " << handleBar;
    }
}

TEST (MainTrackComponentTest, TheBoxNamesAndOpensTheSuggestions)
{
    Strip fixture (2);
    Tonvia::Test::RecordingPopUpOpener opener (fixture.processor());
    // Two chords fill x 0 to 160 and the box follows up to 240, so x 40 lies on the first chord
    // and x 200 in the box.
    auto& view = fixture.view();

    // The tooltip depends on where the pointer last moved, so a move comes before it is read.
    view.mouseMove (Tonvia::Test::mouseEventAt (view, { 40.0f, 20.0f }));
    EXPECT_EQ (view.getTooltip(), "");
    view.mouseDown (Tonvia::Test::mouseEventAt (view, { 40.0f, 20.0f }));
    EXPECT_TRUE (opener.openings.empty()) << "a press on a chord is the lane's";

    view.mouseMove (Tonvia::Test::mouseEventAt (view, { 200.0f, 20.0f }));
    EXPECT_EQ (view.getTooltip(), Tooltips::MainTrackSuggest);
    view.mouseDown (Tonvia::Test::mouseEventAt (view, { 200.0f, 20.0f }));
    ASSERT_EQ (opener.openings.size(), 1u);
    EXPECT_EQ (opener.openings[0].type, Components::PopUpOpener::suggest);
    EXPECT_FALSE (opener.openings[0].settings.has_value());
}

TEST (MainTrackComponentTest, CommandWheelZoomsInWholeStepsAndKeepsTheRest)
{
    struct Case
    {
        // In the first case 0.02 of the 0.025 is used up and changes the zoom by 0.004; the 0.005
        // left over is kept for the next turn, with the sign of the turn. Without the command key
        // neither value changes. At the ends of the range the step is dropped, not shortened to
        // the limit, while the remainder is still kept.
        float startZoom, delta, zoom, remainder;
        bool command;
    };
    // An infinite turn must not reach the remainder: added to later turns it would keep them
    // infinite as well.
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    for (const auto& [startZoom, delta, zoom, remainder, command] : {
             Case { 1.0f, 0.025f, 1.004f, 0.005f, true },
             Case { 1.0f, -0.025f, 0.996f, -0.005f, true },
             Case { 1.0f, 0.025f, 1.0f, 0.0f, false },
             Case { 2.499f, 0.025f, 2.499f, 0.005f, true },  // 2.503 is beyond the zoom's range
             Case { 0.401f, -0.025f, 0.401f, -0.005f, true }, // and 0.397 below it
             Case { 1.0f, infinity, 1.0f, 0.0f, true },
         })
    {
        Strip fixture (0);
        fixture.view().setZoomRatio (startZoom);
        juce::ModifierKeys::currentModifiers = command ? juce::ModifierKeys::commandModifier : 0;

        fixture.wheel (delta);

        EXPECT_NEAR (fixture.view().getZoomRatio(), zoom, 1.0e-6f) << delta << " from " << startZoom;
        EXPECT_NEAR (fixture.view().getWheelRemainder(), remainder, 1.0e-6f) << delta << " from " << startZoom;
        // The empty lane is as wide as the view: nowhere to scroll.
        EXPECT_EQ (fixture.view().getTrackViewPort().getViewPositionX(), 0);
    }
}

TEST (MainTrackComponentTest, ALassoDraggedWhileTheViewScrollsKeepsTheChordsFromThePressPoint)
{
    // Twelve chords and the empty bar: 1040 pixels in a 700-pixel view.
    Strip fixture (12);
    auto& strip = *fixture.strip;
    // Unscrolled, x 608 would be bar 7 and the lasso would hold eight chords. Scrolled by 200 it
    // is bar 10, giving eleven. Were the start taken anew from the scrolled view, it would be x
    // 240, bar 3, and again eight chords, so the count of eleven rules out both mistakes.
    const juce::Point<float> press { viewX + 40.0f, 20.0f }, release { viewX + 608.0f, 50.0f };

    // The press comes before the scroll: the lasso has to remember its start on the lane, not on
    // the screen.
    strip.mouseDown (fixture.onLane (press, press));
    fixture.view().getTrackViewPort().setViewPosition (200, 0);
    strip.mouseDrag (fixture.onLane (release, press));

    // From bar 0 (pressed before scrolling) to x 808 of the lane: bars 0 to 10.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return fixture.selection.getItems().size() == 11; }))
        << fixture.selection.getItems().size();
    for (int index = 0; index < 11; ++index)
        EXPECT_TRUE (fixture.selection.contains (fixture.clips[static_cast<size_t> (index)])) << index;

    strip.mouseUp (fixture.onLane (release, press));
}

TEST (MainTrackComponentTest, APressOnAChordOrAControlStartsNoLasso)
{
    Strip fixture (3);
    auto& strip = *fixture.strip;
    auto* chord = fixture.view().getTrackComponent().getClipComponents().front().get();

    // The events originate from a child and are passed to the strip, which has to tell by that
    // component that the press is not on empty lane.
    for (auto* pressed : std::initializer_list<juce::Component*> { chord, &strip.getInstrumentSelector(), &strip.getPlayToggle() })
    {
        const auto at = pressed->getLocalBounds().getCentre().toFloat();
        strip.mouseDown (Tonvia::Test::mouseEventAt (*pressed, at, {}, at));
        // The drag is 300 pixels long, enough for a lasso from the first chord to cross the other
        // two.
        strip.mouseDrag (Tonvia::Test::mouseEventAt (*pressed, at + juce::Point<float> (300.0f, 10.0f), {}, at));
        // Nothing is expected to arrive, so the wait is bounded and the condition must still be
        // false at its end.
        EXPECT_FALSE (Tonvia::Test::pumpMessagesUntil ([&] { return ! fixture.selection.getItems().empty(); }, 50));
        strip.mouseUp (Tonvia::Test::mouseEventAt (*pressed, at, {}, at));
    }
}
} // namespace
} // namespace Tonvia::UI::Layout
