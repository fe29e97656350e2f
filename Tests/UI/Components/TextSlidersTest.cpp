/*
 * Drives the text sliders with direct calls and synthetic mouse events, then reads back their
 * values, texts and menus. Most sliders sit on a parameter manager, so a change can be checked
 * both in the widget and in the manager; TextSlider is built on an attachment instead. A menu
 * choice reaches the manager at once, while the bound slider is given time on the message loop to
 * follow. The pager tests work on a Create state, which counts pages from 0 while the pager shows
 * them from 1.
 */
#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Components/BpmLabelSlider.h"
#include "UI/Components/GridSlider.h"
#include "UI/Components/ModPathwaySlider.h"
#include "UI/Components/SmallTextSlider.h"
#include "UI/Components/TextSlider.h"
#include "UI/Components/TimeSigDoubleSlider.h"
#include "Utilities/Constants.h"

#include "Support/DescribedAttachment.h"
#include "Support/MenuItems.h"
#include "Support/WidgetParameters.h"
#include "Support/ComponentRender.h"
#include "Support/FakeStateHost.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using Tonvia::Test::FakeStateHost;
using Tonvia::Test::itemsOf;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::MouseDrag;

// A value that stands for several whose values may differ.
std::shared_ptr<Tonvia::Test::DescribedAttachment> mergedAttachment (bool agree)
{
    ParameterManager::ParamData description;
    description.range = { 0.0f, 10.0f, 1.0f };
    description.type = ParameterManager::ParamData::Int;
    // Range and type are the same for both settings, so this flag is what decides between the
    // number and the marker text.
    description.isConsistent = agree;
    return std::make_shared<Tonvia::Test::DescribedAttachment> (description);
}

class TextSliders : public ::testing::Test
{
protected:
    Tonvia::Test::WidgetParameters parameters;
};

TEST_F (TextSliders, SmallTextSliderDrags50PixelsPerUnit)
{
    SmallTextSlider six (parameters.manager, "six");
    six.setSize (40, 20);
    six.setValue (0.0);
    // Moving up raises the value: from y 150 to y 50 is 100 pixels, and at 50 pixels per unit that
    // takes 0 to 2.
    MouseDrag drag { six, { 20, 150 } };
    drag.press();
    drag.to ({ 20, 50 });
    drag.release();
    EXPECT_NEAR (six.getValue(), 2.0, 1e-4);

    SmallTextSlider small (parameters.manager, "small");
    EXPECT_EQ (small.getMouseDragSensitivity(), 700);
    SmallTextSlider unbound (parameters.manager, {});
    EXPECT_EQ (unbound.getMouseDragSensitivity(), 700);
    EXPECT_EQ (six.getProperties()[ParameterManager::COMPONENT_PARAM_ID].toString(), "six");
}

TEST_F (TextSliders, PopUpSmallTextSliderPicksAChoice)
{
    SmallTextSlider page (parameters.manager, "page");
    page.setIsPopUp (true);

    EXPECT_EQ (itemsOf (page.getMenu()), (std::vector<std::pair<int, juce::String>> { { 1, "Browse" }, { 2, "Create" }, { 3, "Arrange" } }));
    // Menu ids start at 1 while the stored choices start at 0, so id 3, "Arrange", is kept as 2.
    page.handleMenuResult (3);
    EXPECT_EQ (parameters.manager.getValue ("page"), 2.0f);
    // The slider's own value is awaited here, and its text is read only afterwards, because the
    // text comes from the slider and not from the manager.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return juce::approximatelyEqual (page.getValue(), 2.0); }));
    EXPECT_EQ (page.getValueText (BoundTextSlider::ChoicePastEnd::wholeNumber), "Arrange");

    EXPECT_TRUE (itemsOf (SmallTextSlider (parameters.manager, "six").getMenu()).empty());
}

TEST_F (TextSliders, DoubleClickCallsOnlyTheCallable)
{
    SmallTextSlider six (parameters.manager, "six");
    // A value set beforehand would reveal a double click that resets the slider; with a callback
    // in place, 5 has to survive.
    six.setValue (5.0);
    auto calls = 0;
    six.onDoubleClick = [&calls] { ++calls; };
    six.mouseDoubleClick (mouseEventAt (six, { 1, 1 }));
    EXPECT_EQ (calls, 1);
    EXPECT_DOUBLE_EQ (six.getValue(), 5.0);
}

TEST_F (TextSliders, GridMenuListsDivisionsDownToTheRangeStart)
{
    GridSlider grid (parameters.manager, "gridsize");
    const auto items = itemsOf (grid.getMenu());
    ASSERT_EQ (items.size(), 5u);

    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ (items[i].first, static_cast<int> (i) + 1);

    // Ids rise while the grid values fall: id 4 stores 1 - 4 = -3.
    grid.handleMenuResult (4);
    EXPECT_EQ (parameters.manager.getValue ("gridsize"), -3.0f);
    EXPECT_TRUE (itemsOf (GridSlider (parameters.manager, "bpm").getMenu()).empty());
}

TEST_F (TextSliders, TextSliderShowsTheMarkerWhenClipsDisagree)
{
    TextSlider agreeing (mergedAttachment (true));
    TextSlider differing (mergedAttachment (false));
    agreeing.setValue (3.0);

    EXPECT_EQ (agreeing.getDisplayText(), "3");
    EXPECT_EQ (differing.getDisplayText(), Plugin::Constants::ARRANGE_SIDEBAR_INCONSISTENT_CONTROL_TEXT);
    EXPECT_EQ (agreeing.getMouseDragSensitivity(), 500);

    differing.setSize (64, 24);
    Tonvia::Test::renderComponent (differing, "text_slider");
    differing.setUseBgImage (false);
    // Without the background image the slider draws a pill. In the 64 × 24 picture the middle of
    // the top edge is painted, while (1, 1) lies outside the rounded corner and stays transparent.
    const auto pill = Tonvia::Test::renderComponent (differing, "text_slider_pill");
    EXPECT_GT (pill.getPixelAt (32, 0).getAlpha(), 0);
    EXPECT_EQ (pill.getPixelAt (1, 1).getAlpha(), 0);
}

TEST_F (TextSliders, BpmDragsTenthsOnItsRightHalf)
{
    BpmLabelSlider bpm (parameters.manager, "bpm");
    bpm.setSize (60, 24);

    // The x of the press picks the step: in a width of 60, x 10 lies in the left half and gives
    // whole steps, x 50 in the right half and gives tenths.
    bpm.mouseDown (mouseEventAt (bpm, { 10, 10 }, {}, { 10, 10 }));
    EXPECT_FALSE (bpm.isDecimalDrag());
    EXPECT_DOUBLE_EQ (bpm.getInterval(), 1.0);
    EXPECT_EQ (bpm.getMouseDragSensitivity(), 3000);
    bpm.mouseUp (mouseEventAt (bpm, { 10, 10 }, {}, { 10, 10 }));

    bpm.mouseDown (mouseEventAt (bpm, { 50, 10 }, juce::ModifierKeys::commandModifier, { 50, 10 }));
    EXPECT_TRUE (bpm.isDecimalDrag());
    EXPECT_DOUBLE_EQ (bpm.getInterval(), 0.1);
    EXPECT_EQ (bpm.getMouseDragSensitivity(), 36000);
    // The sensitivity is worked out again during the drag: once the command key is no longer held
    // it falls from 36000 to 12000, so the fine mode can be left without a new press.
    bpm.mouseDrag (mouseEventAt (bpm, { 50, 5 }, {}, { 50, 10 }));
    EXPECT_EQ (bpm.getMouseDragSensitivity(), 12000);
    bpm.mouseUp (mouseEventAt (bpm, { 50, 5 }, {}, { 50, 10 }));
    EXPECT_FALSE (bpm.isDecimalDrag());
}

TEST_F (TextSliders, TimeSignaturePressLeftChangesOnlyTheNumerator)
{
    TimeSigDoubleSlider signature (parameters.manager, "numerator", "denominator");
    signature.setSize (60, 24);
    EXPECT_EQ (signature.getText(), "4/2");

    MouseDrag left { signature, { 10, 100 } };
    left.press();
    left.to ({ 10, -200 });
    left.release();
    EXPECT_GT (signature.getNumeratorSlider().getValue(), 4.0);
    EXPECT_DOUBLE_EQ (signature.getDenominatorSlider().getValue(), 2.0);

    MouseDrag right { signature, { 50, 100 } };
    // Read after the left drag, which has already moved it above 4; the right drag must leave
    // exactly this value.
    const auto numerator = signature.getNumeratorSlider().getValue();
    right.press();
    right.to ({ 50, -200 });
    right.release();
    EXPECT_DOUBLE_EQ (signature.getNumeratorSlider().getValue(), numerator);
    EXPECT_GT (signature.getDenominatorSlider().getValue(), 2.0);
}

TEST_F (TextSliders, TransportControlsOnlyShowValuesInAPlugin)
{
    // JUCE treats the code as a plugin when this global pointer is null. It is put back straight
    // after the two constructors, so later tests see the application again, and the sliders must
    // therefore read the mode while being built.
    const auto factory = juce::JUCEApplicationBase::createInstance;
    juce::JUCEApplicationBase::createInstance = nullptr;
    BpmLabelSlider bpm (parameters.manager, "bpm");
    TimeSigDoubleSlider signature (parameters.manager, "numerator", "denominator");
    juce::JUCEApplicationBase::createInstance = factory;

    bool childClicks = true, clicks = true;
    bpm.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    signature.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

class PathwayPager : public ::testing::Test
{
protected:
    // Runs the handler directly, without a mouse event or the message loop. The handler must be
    // set, since calling an empty std::function throws.
    void click (juce::Button& arrow) { arrow.onClick(); }

    // The host has to be declared first: members are built in order, and both the reference and
    // the pager below depend on it.
    FakeStateHost host;
    State::Create& create = host.create;
    ModPathwaySlider pager { create };
};

TEST_F (PathwayPager, ArrowsStayWithinThePages)
{
    EXPECT_EQ (pager.getText(), "0 / 0");
    create.setNumModPathwayPages (3);
    create.setSelectedModPathwayPage (0);
    EXPECT_EQ (pager.getText(), "1 / 3");

    // On page 1 the left arrow changes nothing. The first right click gives page 2, index 1 in the
    // state; of the next two, one reaches page 3 and the other is held there.
    click (pager.getLeftArrow());
    EXPECT_EQ (pager.getPage(), 1);
    click (pager.getRightArrow());
    EXPECT_EQ (pager.getPage(), 2);
    EXPECT_EQ (create.getModPathwayPage(), 1);
    click (pager.getRightArrow());
    click (pager.getRightArrow());
    EXPECT_EQ (pager.getText(), "3 / 3");

    pager.mouseDoubleClick (mouseEventAt (pager, { 40, 10 }));
    EXPECT_EQ (pager.getPage(), 1);
    EXPECT_EQ (create.getModPathwayPage(), 0);
}

TEST_F (PathwayPager, ADroppingCountNeverShowsAPagePastTheLast)
{
    create.setNumModPathwayPages (3);
    create.setSelectedModPathwayPage (2);
    create.setNumModPathwayPages (2);
    EXPECT_EQ (pager.getText(), "2 / 2");
    // The state still has index 2 after this click although two pages remain, so the limit applies
    // to what the pager shows, and the arrow at the last page writes nothing back.
    click (pager.getRightArrow());
    EXPECT_EQ (create.getModPathwayPage(), 2);

    create.setNumModPathwayPages (1);
    EXPECT_EQ (pager.getText(), "1 / 1");
    create.setNumModPathwayPages (0);
    EXPECT_EQ (pager.getText(), "0 / 0");
}
} // namespace
} // namespace Tonvia::UI::Components
