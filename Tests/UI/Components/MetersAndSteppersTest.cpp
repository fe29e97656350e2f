/*
 * Covers the level meters, the stepper with its arrows, the icon button and the three-way page
 * switch, each bound to test parameters where it needs one. Geometry is checked against worked-out
 * pixel positions, and painting by probing rendered images. Timer and mouse handlers are called
 * directly, so most results can be read at once. The message loop is pumped where a value reaches
 * its reader later, as with arrow clicks and writes from another thread.
 */
#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/LevelMeterScale.h"
#include "UI/Components/OutputMeterComponent.h"
#include "UI/Components/ThreeWayToggle.h"
#include "UI/Components/VerticalSliderWithMeter.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include "Support/WidgetParameters.h"
#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"

#include <gtest/gtest.h>

#include <thread>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::pumpMessagesUntil;
using Tonvia::Test::renderComponent;

TEST (LevelMeterScale, DecibelScaleFromMinus60To6)
{
    struct Case
    {
        float level, proportion;
    };

    // The bar maps -60 to +6 dB onto 0 to 1. A level of 0.001 is -60 dB, the bottom; 0.0316 is
    // about -30 dB, so 30 / 66 = 0.4545; 2.0 is just over +6 dB and is cut to 1. Zero and negative
    // levels have no logarithm and must still give 0.
    for (const auto& [level, proportion] : { Case { -1.0f, 0.0f }, Case { 0.0f, 0.0f }, Case { 0.001f, 0.0f },
                                             Case { 0.0316f, 0.4545f }, Case { 1.0f, 60.0f / 66.0f }, Case { 2.0f, 1.0f },
                                             Case { 10.0f, 1.0f } })
        EXPECT_NEAR (levelToBarProportion (level), proportion, 0.001f) << level;
}

TEST (OutputMeterComponent, BarsAndTheirFill)
{
    float left = 1.0f, right = 0.0f;
    // The callback reads the two locals by reference, and calling timerCallback by hand takes one
    // reading without waiting for the timer.
    OutputMeterComponent meter ([&] (float& l, float& r) { l = left; r = right; });
    meter.setSize (66, 12);
    meter.timerCallback();
    const auto image = renderComponent (meter, "output_meter");

    // The two 3-pixel bars touch at a height of 12; 1.0 fills 60 of 66 pixels.
    EXPECT_EQ (meter.getTopBar(), juce::Rectangle<float> (0, 3, 66, 3));
    EXPECT_EQ (meter.getBottomBar(), juce::Rectangle<float> (0, 6, 66, 3));
    // The right level is 0, so y = 7, inside the lower bar, shows the bare background to compare
    // with. In the upper bar x = 59 is still filled and x = 61 is past the end at 60.
    const auto background = image.getPixelAt (30, 7);
    EXPECT_EQ (background, Colours::OutputMeterBgFill);
    EXPECT_GT (image.getPixelAt (30, 4).getAlpha(), background.getAlpha());
    EXPECT_GT (image.getPixelAt (59, 4).getAlpha(), background.getAlpha());
    EXPECT_EQ (image.getPixelAt (61, 4), background);

    meter.setEnabled (false);
    EXPECT_EQ (renderComponent (meter).getPixelAt (30, 4), background);

    meter.setSize (66, 10);
    EXPECT_EQ (meter.getTopBar().getHeight(), 3.0f);
    EXPECT_EQ (meter.getBottomBar().getHeight(), 1.0f);
}

TEST (VerticalSliderWithMeter, WithoutASourceShowsFixedLevelsUnlessDisabled)
{
    Tonvia::Test::WidgetParameters parameters;
    VerticalSliderWithMeter fader (parameters.manager, {}, "Vol");
    fader.setRange (0.0, 10.0);
    fader.setSize (40, 120);
    EXPECT_DOUBLE_EQ (fader.getValue(), 7.5);
    fader.setValue (0.0); // the handle out of the way of the probes

    const auto meter = fader.getMeterBounds();
    // The meter is centred: (40 - 4) / 2 = 18 and (120 - 87) / 2 = 16.5.
    EXPECT_EQ (meter, juce::Rectangle<float> (18, 16.5f, 4, 87));

    // 0.5 (−6 dB) fills 54/66 of the left bar; 0.4 a little less of the right one.
    const auto image = renderComponent (fader, "fader_with_meter");
    // Tells whether the bar is filled at a given share of its height, measured from the bottom.
    // The colour to compare with is taken near the top of the same column, so this works only for
    // levels that stop short of there.
    const auto lit = [&meter] (const juce::Image& of, float x, float proportion)
    {
        const auto column = static_cast<int> (x);
        const auto unlit = of.getPixelAt (column, static_cast<int> (meter.getY()) + 4); // below the rounded corner
        return of.getPixelAt (column, static_cast<int> (meter.getBottom() - proportion * 87.0f)) != unlit;
    };
    // The left bar ends at 54 / 66 = 0.82, between the two probes. On the right, 0.4 is about -8
    // dB, or 52 / 66 = 0.79, so its probes sit slightly lower.
    EXPECT_TRUE (lit (image, meter.getX(), 0.78f));
    EXPECT_FALSE (lit (image, meter.getX(), 0.85f));
    EXPECT_TRUE (lit (image, meter.getX() + 2.0f, 0.75f));
    EXPECT_FALSE (lit (image, meter.getX() + 2.0f, 0.82f));

    fader.setEnabled (false);
    EXPECT_FALSE (lit (renderComponent (fader), meter.getX(), 0.1f));
}

TEST (VerticalSliderWithMeter, OpaqueUnclippedPaintingStaysInItsBounds)
{
    Tonvia::Test::WidgetParameters parameters;
    juce::Component parent;
    VerticalSliderWithMeter fader (parameters.manager, {}, "Vol");
    parent.setSize (100, 120);
    parent.addAndMakeVisible (fader);
    fader.setBounds (60, 0, 40, 120);

    const auto image = renderComponent (parent);
    // The parent paints nothing, so any colour at x = 10 would have to come from the fader, which
    // starts at 60.
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (61, 1), Colours::ContentFill);
}

TEST (VerticalSliderWithMeter, ASourceIsReadOnItsTimer)
{
    Tonvia::Test::WidgetParameters parameters;
    VerticalSliderWithMeter fader (parameters.manager, "six", "Vol");
    auto reads = 0;
    fader.getChannelLevel = [&reads] (int channel) { ++reads; return channel == 0 ? 1.0f : 0.0f; };
    // Timer 1 reads both channels, one call each. Timer 2 must not touch the source, so the count
    // stays at 2.
    fader.timerCallback (1);
    EXPECT_EQ (reads, 2);
    fader.timerCallback (2);
    EXPECT_EQ (reads, 2);
    EXPECT_EQ (fader.getProperties()[ParameterManager::COMPONENT_PARAM_ID].toString(), "six");
}

class ArrowCombo : public ::testing::Test
{
protected:
    static void click (juce::Button& button) { EXPECT_TRUE (Tonvia::Test::clickButton (button)); }

    Tonvia::Test::WidgetParameters parameters;
};

TEST_F (ArrowCombo, ArrowsStepWithinTheRange)
{
    ArrowComboComponent stepper (parameters.manager, "steps");
    stepper.setSize (80, 24);
    EXPECT_DOUBLE_EQ (stepper.getValue(), 2.0);

    // Starting from 2, three clicks give 3, 4 and 4 again, as the upper end of the range holds the
    // last one back.
    click (stepper.getRightArrow());
    click (stepper.getRightArrow());
    click (stepper.getRightArrow());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return juce::approximatelyEqual (parameters.manager.getValue ("steps"), 4.0f); }));
    EXPECT_DOUBLE_EQ (stepper.getValue(), 4.0);

    stepper.setValue (0.0);
    click (stepper.getLeftArrow());
    EXPECT_DOUBLE_EQ (stepper.getValue(), 0.0);

    // A double click returns to 2, the value the stepper had at the start.
    stepper.mouseDoubleClick (mouseEventAt (stepper, { 40, 12 }));
    EXPECT_DOUBLE_EQ (stepper.getValue(), 2.0);
}

TEST_F (ArrowCombo, CallablesReplaceTheStepsAndDisabledIgnoresBoth)
{
    ArrowComboComponent stepper (std::make_shared<ParameterManagerAttachment> (parameters.manager, "steps"));
    auto increments = 0;
    // Only the increment is replaced. The left arrow keeps its ordinary step, so the unchanged
    // value further down shows that a disabled stepper ignores that one too.
    stepper.onIncrement = [&increments] { ++increments; };

    click (stepper.getRightArrow());
    EXPECT_EQ (increments, 1);
    EXPECT_DOUBLE_EQ (stepper.getValue(), 2.0);

    // The framework delivers no clicks to the arrows of a disabled stepper; the stepper checks too.
    stepper.setEnabled (false);
    stepper.getRightArrow().onClick();
    stepper.getLeftArrow().onClick();
    EXPECT_EQ (increments, 1);
    EXPECT_DOUBLE_EQ (stepper.getValue(), 2.0);
}

TEST_F (ArrowCombo, ArrowsTake28PixelsLessTheOuter4)
{
    // Each arrow gets 28 pixels at its end and gives up the outer 4: the left spans 4 to 28, the
    // right 52 to 76.
    const auto [left, right] = ArrowComboComponent::getArrowBounds ({ 0, 0, 80, 24 });
    EXPECT_EQ (left, juce::Rectangle<int> (4, 0, 24, 24));
    EXPECT_EQ (right, juce::Rectangle<int> (52, 0, 24, 24));

    // At a width of 30 the left arrow takes its 28 first. The 2 left over are less than the right
    // one's margin, so its width stops at 0 and does not turn negative.
    const auto [narrowLeft, narrowRight] = ArrowComboComponent::getArrowBounds ({ 0, 0, 30, 24 });
    EXPECT_EQ (narrowLeft.getWidth(), 24);
    EXPECT_EQ (narrowRight, juce::Rectangle<int> (28, 0, 0, 24));
}

TEST_F (ArrowCombo, PaintsAPillWithTheValue)
{
    ArrowComboComponent stepper (parameters.manager, "steps");
    stepper.setSize (80, 24);
    const auto image = renderComponent (stepper, "arrow_stepper");
    // The middle of the top edge is painted, while the corner lies outside the rounded end and
    // stays transparent.
    EXPECT_GT (image.getPixelAt (40, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (IconButton, PressedImageOnlyWhileHeldAndClippedNotShrunk)
{
    IconButton button (ArrowComboComponent::rightArrowIcons());
    button.setSize (20, 20);
    const auto normal = renderComponent (button);
    button.setState (juce::Button::buttonDown);
    const auto down = renderComponent (button);
    button.setState (juce::Button::buttonOver);
    const auto over = renderComponent (button);

    EXPECT_NE (normal.getPixelAt (10, 10).getAlpha(), down.getPixelAt (10, 10).getAlpha());
    EXPECT_EQ (normal.getPixelAt (10, 10), over.getPixelAt (10, 10));
    // At 20 pixels the picture leaves the first 6 columns empty. The button of 5 pixels below must
    // still show some of it.
    EXPECT_FALSE (Tonvia::Test::anyPainted (normal, { 0, 0, 6, 20 }));

    button.setSize (5, 5);
    EXPECT_TRUE (Tonvia::Test::anyPainted (renderComponent (button), { 0, 0, 5, 5 }));
}

class PageToggle : public ::testing::Test
{
protected:
    // The toggle is built from these parameters, so they have to be declared before it.
    Tonvia::Test::WidgetParameters parameters;
    ThreeWayToggle toggle { parameters.manager, "page" };
};

TEST_F (PageToggle, SegmentsInterlockByTheirMargins)
{
    toggle.setSize (314, 32);
    renderComponent (toggle, "three_way_toggle");
    const auto segments = ThreeWayToggle::getSegmentBounds (toggle.getLocalBounds());

    // Neighbours overlap by 14: three steps of 100 plus the last 14 make up the width of 314.
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ (segments[i].getX(), 100.0f * static_cast<float> (i));
        EXPECT_FLOAT_EQ (segments[i].getWidth(), 114.0f);
    }

    struct Case
    {
        float x;
        int segment;
    };

    // Half of the overlap, 7 pixels, is taken off each side for hits, which leaves 7 to 107, 107
    // to 207 and 207 to 307. The lower bound belongs to the segment and the upper one to the next,
    // so no point hits two. Outside them the answer is -1.
    for (const auto& [x, segment] : { Case { 6.9f, -1 }, Case { 7.0f, 0 }, Case { 106.9f, 0 }, Case { 107.0f, 1 },
                                      Case { 207.0f, 2 }, Case { 306.9f, 2 }, Case { 307.0f, -1 } })
        EXPECT_EQ (toggle.getSegmentAt (x), segment) << x;
}

TEST_F (PageToggle, PressWritesTheParameterAndTheToggleFollowsIt)
{
    toggle.setSize (314, 32);
    // x = 3 falls in the outer margin and hits no segment, so the parameter keeps its value; x =
    // 250 hits the last segment and writes 2.
    toggle.mouseDown (mouseEventAt (toggle, { 3, 10 }));
    EXPECT_EQ (parameters.manager.getValue ("page"), 0.0f);

    toggle.mouseDown (mouseEventAt (toggle, { 250, 10 }));
    EXPECT_EQ (parameters.manager.getValue ("page"), 2.0f);
    EXPECT_EQ (toggle.getSelectedSegment(), 2);

    toggle.mouseMove (mouseEventAt (toggle, { 150, 10 }));
    EXPECT_EQ (toggle.getTooltip(), Tooltips::Create);
    // Moving into the margin leaves the last tooltip in place.
    toggle.mouseMove (mouseEventAt (toggle, { 2, 10 }));
    EXPECT_EQ (toggle.getTooltip(), Tooltips::Create);
}

TEST_F (PageToggle, EachSegmentKeepsItsPictureInsideItsOwnPlaceWhicheverPageIsShown)
{
    // The editor's size: segments of 58 x 43 that show 44 pixels each.
    toggle.setSize (146, 43);
    // The same overlap gives (146 - 14) / 3 = 44 for the step and 44 + 14 = 58 for the width.
    const auto segments = ThreeWayToggle::getSegmentBounds (toggle.getLocalBounds());
    const auto teal = juce::Colour::fromString ("#FF5EADB2");
    const char* pages[] { "browse", "create", "arrange" };

    for (int selected = 0; selected < 3; ++selected)
    {
        parameters.manager.setValue ("page", selected, false);
        // A change made on this thread reaches the toggle before setValue returns, so no messages
        // need pumping before the picture is taken.
        ASSERT_EQ (toggle.getSelectedSegment(), selected);
        const auto image = Tonvia::Test::renderComponentOver (toggle, Colours::ContentFill, juce::String ("page_tabs_") + pages[selected]);

        for (int segment = 0; segment < 3; ++segment)
        {
            const auto shown = segments[static_cast<size_t> (segment)].reduced (7.0f, 0.0f).toNearestInt();
            // The mark sits in the middle of its own tab: black on the selected one, white on the others.
            const auto mark = juce::Rectangle<int> (16, 16).withCentre (shown.getCentre());
            const auto ink = segment == selected ? juce::Colours::black : juce::Colours::white;
            EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, mark, ink, 40)) << pages[segment] << " with " << pages[selected] << " shown";

            // Two pixels are left out all round, so the blended edge of the selected neighbour is
            // not taken for a spill.
            if (segment != selected)
            {
                EXPECT_FALSE (Tonvia::Test::anyPixelNear (image, shown.reduced (2), teal, 40))
                    << "the " << pages[selected] << " fill spills over " << pages[segment];
            }
        }
    }
}

TEST_F (PageToggle, AChangeFromAnotherThreadArrivesAsynchronously)
{
    std::thread writer ([this] { parameters.manager.setValue ("page", 1, false); });
    writer.join();

    // The join ensures that the value has been written, yet the toggle still shows the old page:
    // it is updated through the message loop, which has not run since. Pumping before this line
    // would break the check.
    EXPECT_EQ (toggle.getSelectedSegment(), 0);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return toggle.getSelectedSegment() == 1; }));
}
} // namespace
} // namespace Tonvia::UI::Components
