/*
 * Covers the horizontal, vertical and rotary sliders and the label that shows a slider's name or
 * value. Mouse events are handed straight to the components, and the label follows the slider's
 * hover state and value. Timer ticks are called by hand where the name has to come back. The fills
 * are checked at single pixels whose position follows from the track or arc geometry. Sliders
 * bound to a parameter use the fixture's manager, which outlives them as they are local to the
 * tests.
 */
#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Components/HorizontalSlider.h"
#include "UI/Components/RotarySlider.h"
#include "UI/Components/SliderAttachedLabel.h"
#include "UI/Components/VerticalSlider.h"
#include "UI/Style/Colours.h"

#include "Support/WidgetParameters.h"
#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::renderComponent;

class SliderFamily : public ::testing::Test
{
protected:
    std::shared_ptr<IAttachment> attach (const juce::String& identifier)
    {
        return std::make_shared<ParameterManagerAttachment> (parameters.manager, identifier);
    }

    Tonvia::Test::WidgetParameters parameters;
};

TEST_F (SliderFamily, LabelShowsTheNameWhileIdleAndTheValueWhileHovered)
{
    HorizontalSlider slider ("six");
    slider.setRange (0.0, 6.0);
    slider.setValue (3.0);
    slider.setSize (214, 24);
    SliderAttachedLabel idle (slider);
    EXPECT_EQ (idle.getLabel().getText(), "six");

    slider.mouseEnter (mouseEventAt (slider, { 10, 10 }));
    EXPECT_EQ (idle.getLabel().getText(), "3.0");
    // A label made while the slider is already hovered has to begin with the value, as it has seen
    // no mouse entry of its own.
    SliderAttachedLabel hovered (slider);
    EXPECT_EQ (hovered.getLabel().getText(), "3.0");

    slider.setValue (4.25);
    // 4.25 lies exactly between two one-decimal texts and comes out as 4.2, not 4.3.
    EXPECT_EQ (idle.getLabel().getText(), "4.2");

    // The name returns at the next tick after leaving, not before; coming back keeps the value.
    slider.mouseExit (mouseEventAt (slider, { 300, 10 }));
    EXPECT_EQ (idle.getLabel().getText(), "4.2");
    slider.mouseEnter (mouseEventAt (slider, { 10, 10 }));
    // This tick was due from the first exit. The mouse is back by then, so it has to leave the
    // value in place.
    slider.timerCallback();
    EXPECT_EQ (idle.getLabel().getText(), "4.2");
    slider.mouseExit (mouseEventAt (slider, { 300, 10 }));
    EXPECT_TRUE (slider.isTimerRunning());
    slider.timerCallback();
    EXPECT_EQ (idle.getLabel().getText(), "six");
    // The tick that restores the name also ends the timer, so an idle slider costs no ticks.
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST_F (SliderFamily, DisabledSlidersDrawAtHalfOpacityAndShowNoValue)
{
    HorizontalSlider slider ("Cutoff");
    slider.setSize (160, 24);
    SliderAttachedLabel label (slider);
    slider.setEnabled (false);

    renderComponent (slider);
    EXPECT_NEAR (slider.getAlpha(), 0.5f, 0.01f);
    // The mouse entry that would bring up the value of an enabled slider leaves the name in place
    // here.
    slider.mouseEnter (mouseEventAt (slider, { 10, 10 }));
    EXPECT_EQ (label.getLabel().getText(), "Cutoff");

    slider.setEnabled (true);
    renderComponent (slider);
    EXPECT_FLOAT_EQ (slider.getAlpha(), 1.0f);
}

TEST_F (SliderFamily, HorizontalFillGrowsFromTheCentreOfASymmetricRange)
{
    // Track from x 7 to 207 at 214 pixels: the value 0 of −1 … 1 sits at x 107.
    HorizontalSlider pan (attach ("pan"));
    pan.setSize (214, 24);
    // The value -0.5 sits at 7 + 0.25 × 200 = 57, so the fill runs from there to the centre at
    // 107. Of the sampled points, 90 lies inside it, 20 to its left and 130 to its right.
    pan.setValue (-0.5);
    const auto symmetric = renderComponent (pan, "horizontal_slider_pan");

    HorizontalSlider plain ("Amount");
    plain.setSize (214, 24);
    plain.setRange (0.0, 1.0);
    // A range that starts at 0 fills from the left end up to 7 + 0.75 × 200 = 157, so x 20 is
    // covered.
    plain.setValue (0.75);
    const auto fromLeft = renderComponent (plain, "horizontal_slider_plain");

    const auto isFill = [] (juce::Colour c) { return c.getAlpha() > 0 && c.getRed() > 60; };
    EXPECT_TRUE (isFill (symmetric.getPixelAt (90, 12)));
    EXPECT_FALSE (isFill (symmetric.getPixelAt (20, 12)));
    EXPECT_FALSE (isFill (symmetric.getPixelAt (130, 12)));
    EXPECT_TRUE (isFill (fromLeft.getPixelAt (20, 12)));
}

TEST_F (SliderFamily, ShiftDragsAThirdAsFarAndSwitchingMidDragKeepsTheValue)
{
    HorizontalSlider slider ("Amount");
    slider.setSize (214, 24); // a 200-pixel track
    slider.setRange (0.0, 1.0);

    Tonvia::Test::MouseDrag drag { slider, { 50, 12 } };
    drag.press();
    // The drag is relative: 100 of 200 pixels add 0.5 to the starting 0. Jumping to the mouse
    // position would give about 0.72 instead.
    drag.to ({ 150, 12 });
    EXPECT_NEAR (slider.getValue(), 0.5, 1e-6);

    // Shift from here: the next 60 pixels move a third as far.
    drag.to ({ 150, 12 }, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (slider.getValue(), 0.5, 1e-6);
    // 60 / 200 / 3 = 0.1 on top of 0.5. Scaling the whole drag by a third would pull the value
    // back instead.
    drag.to ({ 210, 12 });
    EXPECT_NEAR (slider.getValue(), 0.6, 1e-6);
    EXPECT_TRUE (slider.isFineDrag());

    // Releasing Shift with Alt held restarts without the framework's Alt reset.
    drag.to ({ 210, 12 }, juce::ModifierKeys::altModifier);
    EXPECT_NEAR (slider.getValue(), 0.6, 1e-6);
    // Back at full speed, 20 / 200 = 0.1 is added to the 0.6 held at the switch.
    drag.to ({ 230, 12 }, {});
    EXPECT_NEAR (slider.getValue(), 0.7, 1e-6);
    drag.release();
    EXPECT_FALSE (slider.isFineDrag());
}

TEST_F (SliderFamily, ATrackOfNoLengthStillDragsAPixelAtATime)
{
    HorizontalSlider slider ("Amount");
    // Ten pixels are less than the 7 pixels kept free at either end, which leaves no track to
    // divide the movement by.
    slider.setSize (10, 24);
    slider.setRange (0.0, 100.0);
    renderComponent (slider);

    Tonvia::Test::MouseDrag drag { slider, { 5, 12 } };
    drag.press();
    // Less than half a pixel of movement must not throw the value to the end of the range. Counted
    // against a length of one pixel, it gives about 40 of 100.
    drag.to ({ 5.4f, 12 });
    EXPECT_LT (slider.getValue(), 100.0);
    drag.release();
}

TEST_F (SliderFamily, VerticalSliderFillsFromTheBottom)
{
    VerticalSlider slider (attach ("six"), "A");
    slider.setSize (24, 116);
    slider.setValue (0.0);
    const auto empty = renderComponent (slider);
    slider.setValue (6.0);
    const auto full = renderComponent (slider, "vertical_slider_full");

    // The pixel is the centre of the 24 × 116 slider, so the fill has to climb past half the
    // height to reach it.
    EXPECT_EQ (full.getPixelAt (12, 58), Colours::VerticalSliderFill);
    EXPECT_NE (empty.getPixelAt (12, 58), Colours::VerticalSliderFill);
}

TEST_F (SliderFamily, RotaryFromCentreDrawsNoArcAtItsMiddle)
{
    // A point on the arc just left of the top.
    const auto arcPoint = [] (int size)
    {
        // For a size of 48 the radius is 23. The angle runs clockwise from the top, so 0.3 short
        // of a full turn gives the point (17, 2), left of the middle at 24.
        const auto radius = (static_cast<float> (size) - 2.0f) / 2.0f;
        const auto angle = juce::MathConstants<float>::twoPi - 0.3f;
        return juce::Point<int> (juce::roundToInt (1.0f + radius + radius * std::sin (angle)),
                                 juce::roundToInt (1.0f + radius - radius * std::cos (angle)));
    };
    // Matches by colour range rather than by an exact colour, as the edge of the arc is
    // antialiased.
    const auto isFill = [] (juce::Colour c) { return c.getGreen() > 120 && c.getBlue() > 120 && c.getRed() < 160; };

    RotarySlider centre (parameters.manager, "pan", "Pan", RotarySlider::FromCentre);
    RotarySlider start (parameters.manager, "pan", "Pan", RotarySlider::FromStart);

    for (auto* knob : { &centre, &start })
    {
        knob->setSize (48, 48);
        // Zero is the middle of the pan range and points straight up. An arc from the start has
        // then passed the sampled point, while one from the centre has no length.
        knob->setValue (0.0);
    }

    const auto point = arcPoint (48);
    EXPECT_FALSE (isFill (renderComponent (centre, "rotary_from_centre").getPixelAt (point.x, point.y)));
    EXPECT_TRUE (isFill (renderComponent (start, "rotary_from_start").getPixelAt (point.x, point.y)));
    EXPECT_EQ (centre.getProperties()[ParameterManager::COMPONENT_PARAM_ID].toString(), "pan");
}

TEST_F (SliderFamily, RotaryValueTextIsTheParametersOwnText)
{
    RotarySlider choice (parameters.manager, "page", "Page");
    SliderAttachedLabel label (choice);
    choice.setValue (2.0);
    choice.mouseEnter (mouseEventAt (choice, { 1, 1 }));

    // The expected text comes from the parameter's own formatter, so the test holds whatever the
    // pages are called.
    EXPECT_EQ (label.getLabel().getText(), parameters.manager.getParamData ("page").stringFromInt (2, 100, parameters.manager.getParamData ("page")));

    // With an empty identifier there is no parameter to supply a range or a text, so the range is
    // set by hand and the value is shown with one decimal.
    RotarySlider unbound (parameters.manager, {}, "Free");
    SliderAttachedLabel freeLabel (unbound);
    unbound.setRange (0.0, 10.0);
    unbound.setValue (2.25);
    unbound.mouseEnter (mouseEventAt (unbound, { 1, 1 }));
    EXPECT_EQ (freeLabel.getLabel().getText(), "2.2");
}

TEST (SliderAttachedLabel, EditorStartsWithTheBareNumber)
{
    struct Case
    {
        const char* shown;
        const char* edited;
    };

    // The prefix k multiplies by 1000, so 1.5 kHz becomes 1500. The unit and a trailing .0 are
    // dropped, and -3.25 is cut to one decimal.
    for (const auto& [shown, edited] : { Case { "1.5 kHz", "1500" }, Case { "0.5", "0.5" }, Case { "440.0 Hz", "440" },
                                         Case { "-3.25 dB", "-3.2" } })
        EXPECT_EQ (SliderAttachedLabel::getEditableNumber (shown), edited) << shown;
}

TEST (SliderAttachedLabel, ConfirmedEditSetsTheSliderAndDoubleClickDoesNothing)
{
    HorizontalSlider slider ("Amount");
    slider.setRange (0.0, 10.0);
    SliderAttachedLabel label (slider);
    label.setSize (60, 16);

    label.mouseDoubleClick (mouseEventAt (label, { 5, 5 }));
    EXPECT_FALSE (label.getLabel().isBeingEdited());

    // Stands in for a finished edit: the text is placed in the label silently and editorHidden is
    // called directly. The editor passed along is empty, so the 7 can come only from the label.
    label.getLabel().setText ("7", juce::dontSendNotification);
    juce::TextEditor editor;
    label.editorHidden (&label.getLabel(), editor);
    // The slider takes the value through a posted message, so the loop has to run before it
    // changes.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return juce::approximatelyEqual (slider.getValue(), 7.0); }));
    EXPECT_EQ (label.getLabel().getText(), "7.0");
    // After the edit the value stays visible until the next tick, even though the slider is not
    // hovered.
    slider.timerCallback();
    EXPECT_EQ (label.getLabel().getText(), "Amount");
}
} // namespace
} // namespace Tonvia::UI::Components
