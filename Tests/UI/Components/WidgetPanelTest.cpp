/*
 * Puts six value widgets on one parameter manager and checks the binding in both directions. One
 * test drives the widgets with mouse events and a click callback and reads the manager; the other
 * writes the manager from a second thread and reads the widgets. Three widgets share the parameter
 * "six", so a change made through one must show up in the other two. Where a change may arrive
 * later, the tests pump messages until it does instead of reading at once.
 */
#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/HorizontalSlider.h"
#include "UI/Components/RotarySlider.h"
#include "UI/Components/SmallTextSlider.h"
#include "UI/Components/ThreeWayToggle.h"
#include "UI/Components/VerticalSliderWithMeter.h"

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
using Tonvia::Test::MouseDrag;

// A panel of value widgets on one parameter manager, as an editor lays them out.
class WidgetPanel : public juce::Component
{
public:
    explicit WidgetPanel (ParameterManager& manager)
        : pan (std::make_shared<ParameterManagerAttachment> (manager, "pan")), knob (manager, "six", "Six"),
          number (manager, "six"), stepper (manager, "steps"), tabs (manager, "page"), fader (manager, "six", "Vol")
    {
        for (auto* child : std::initializer_list<juce::Component*> { &pan, &knob, &number, &stepper, &tabs, &fader })
            addAndMakeVisible (child);

        // Setting the size triggers resized(), which places the children; without it they would
        // keep empty bounds.
        setSize (700, 140);
    }

    void resized() override
    {
        pan.setBounds (0, 0, 214, 24);
        knob.setBounds (220, 0, 48, 48);
        number.setBounds (280, 0, 40, 20);
        stepper.setBounds (330, 0, 80, 24);
        tabs.setBounds (0, 60, 314, 32);
        fader.setBounds (420, 0, 40, 120);
    }

    HorizontalSlider pan;
    RotarySlider knob;
    SmallTextSlider number;
    ArrowComboComponent stepper;
    ThreeWayToggle tabs;
    VerticalSliderWithMeter fader;
};

class PanelTest : public ::testing::Test
{
protected:
    bool arrives (const std::function<bool()>& condition) { return Tonvia::Test::pumpMessagesUntil (condition); }

    // Declared before the panel, which is built from its manager, and therefore destroyed after
    // it.
    Tonvia::Test::WidgetParameters parameters;
    WidgetPanel panel { parameters.manager };
};

TEST_F (PanelTest, GesturesReachTheParameters)
{
    Tonvia::Test::renderComponent (panel, "widget_panel");

    // Starts at the middle of the 214-pixel width and moves 50 pixels right, which leaves pan at
    // 0.5.
    MouseDrag drag { panel.pan, { 107, 12 } };
    drag.press();
    drag.to ({ 157, 12 });
    drag.release();
    EXPECT_NEAR (parameters.manager.getValue ("pan"), 0.5f, 1e-4f);

    // Here the vertical travel counts: 50 pixels up, from y 100 to y 50, end at 4.0.
    MouseDrag up { panel.number, { 20, 100 } };
    up.press();
    up.to ({ 20, 50 });
    up.release();
    EXPECT_NEAR (parameters.manager.getValue ("six"), 4.0f, 1e-4f);

    panel.stepper.getRightArrow().onClick();
    EXPECT_TRUE (arrives ([this] { return juce::approximatelyEqual (parameters.manager.getValue ("steps"), 3.0f); }));

    // x 150 lies in the middle third of the 314-pixel width, about 105 to 209, hence page 1.
    panel.tabs.mouseDown (Tonvia::Test::mouseEventAt (panel.tabs, { 150, 10 }));
    EXPECT_EQ (parameters.manager.getValue ("page"), 1.0f);
    EXPECT_EQ (panel.tabs.getSelectedSegment(), 1);

    // Every widget on the same parameter follows.
    EXPECT_TRUE (arrives ([this] { return juce::approximatelyEqual (panel.knob.getValue(), 4.0) && juce::approximatelyEqual (panel.fader.getValue(), 4.0); }));
}

TEST_F (PanelTest, AValueSetOnAnotherThreadReachesEveryWidget)
{
    std::thread host ([this]
                      {
                          parameters.manager.setValue ("pan", -0.25f, true);
                          parameters.manager.setValue ("six", 5.0f, true);
                          parameters.manager.setValue ("steps", 1.0f, true);
                          parameters.manager.setValue ("page", 2.0f, true);
                      });
    // Once joined, all four writes are done, so the wait below covers only their delivery to the
    // widgets.
    host.join();

    EXPECT_TRUE (arrives ([this]
                          {
                              // The values are exact in both float and double, so widening them to
                              // the widgets' doubles costs no precision.
                              return juce::approximatelyEqual (panel.pan.getValue(), -0.25)
                                     && juce::approximatelyEqual (panel.knob.getValue(), 5.0)
                                     && juce::approximatelyEqual (panel.number.getValue(), 5.0)
                                     && juce::approximatelyEqual (panel.fader.getValue(), 5.0)
                                     && juce::approximatelyEqual (panel.stepper.getValue(), 1.0)
                                     && panel.tabs.getSelectedSegment() == 2;
                          }));
}
} // namespace
} // namespace Tonvia::UI::Components
