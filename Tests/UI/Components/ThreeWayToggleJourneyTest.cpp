#include "UI/Components/ThreeWayToggle.h"
#include "UI/Components/TooltipWindowComponent.h"
#include "UI/Style/Tooltips.h"

#include "Support/MessagePump.h"
#include "Support/WidgetParameters.h"
#include "Support/WindowMouse.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// Keeps the text of the tip the window last placed on the screen.
struct ShownTip : TooltipWindowComponent::TooltipWindowLnf
{
    juce::Rectangle<int> getTooltipBounds (const juce::String& tip, juce::Point<int> at, juce::Rectangle<int> area) override
    {
        text = tip;
        return TooltipWindowLnf::getTooltipBounds (tip, at, area);
    }

    juce::String text;
};

// The page tabs where the editor puts them, in a window of their own, with the editor's tooltip window.
struct TabsWindow : juce::Component
{
    explicit TabsWindow (ParameterManager& manager) : tabs (manager, "page")
    {
        addAndMakeVisible (tabs);
        setSize (400, 120);
        tabs.setBounds (134, 8, 146, 43);
        addToDesktop (0);
        setVisible (true);
        tips.setLookAndFeel (&shownTip);
        tips.setMillisecondsBeforeTipAppears (50);
        Tonvia::Test::drainPostedMessages();
    }

    ~TabsWindow() override { tips.setLookAndFeel (nullptr); }

    juce::Point<float> centreOf (int segment) const
    {
        return ThreeWayToggle::getSegmentBounds (tabs.getLocalBounds())[static_cast<size_t> (segment)].getCentre();
    }

    // The display's pointer there (the tip window opens where it is) and the move as the window's peer hears it.
    void pointAt (juce::Component& target, juce::Point<float> at)
    {
        juce::Desktop::setMousePosition (target.localPointToGlobal (at).roundToInt());
        mouse.send (target, at, {});
    }

    // Turns the message loop until the tooltip window shows (or hides) a tip.
    bool tipShown (bool shown)
    {
        return Tonvia::Test::pumpMessagesUntil ([this, shown] { return tips.isVisible() == shown; });
    }

    ThreeWayToggle tabs;
    ShownTip shownTip;
    TooltipWindowComponent tips;
    Tonvia::Test::WindowMouse mouse { *this };
};

TEST (ThreeWayToggleJourney, ThePointerJumpingOntoATabUnderTheShownTipGetsThatTabsTip)
{
    static const std::array<const juce::String*, 3> texts { &Tooltips::Browse, &Tooltips::Create, &Tooltips::Arrange };
    Tonvia::Test::WidgetParameters parameters;
    TabsWindow window (parameters.manager);

    for (const auto& [from, to] : { std::pair { 0, 1 }, { 1, 2 }, { 0, 2 } })
    {
        window.pointAt (window, { 5.0f, 100.0f });
        ASSERT_TRUE (window.tipShown (false));
        window.pointAt (window.tabs, window.centreOf (from));
        ASSERT_TRUE (window.tipShown (true));
        ASSERT_EQ (window.shownTip.text, *texts[static_cast<size_t> (from)]);

        // The tip opens at the pointer and covers the tabs to its right: the display hands the jump to the
        // tip's window, and when the tip goes, only the pointer's entering the editor's window, at the same spot.
        const auto onto = window.tabs.localPointToGlobal (window.centreOf (to));
        auto* tipPeer = window.tips.getPeer();
        ASSERT_NE (tipPeer, nullptr);
        ASSERT_TRUE (window.tips.getScreenBounds().contains (onto.roundToInt()));
        juce::Desktop::setMousePosition (onto.roundToInt());
        juce::ModifierKeys::currentModifiers = {};
        tipPeer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, tipPeer->globalToLocal (onto), {},
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   juce::Time::getMillisecondCounter());
        ASSERT_TRUE (window.tipShown (false));
        window.pointAt (window.tabs, window.centreOf (to));

        EXPECT_TRUE (window.tipShown (true)) << from << " to " << to;
        EXPECT_EQ (window.shownTip.text, *texts[static_cast<size_t> (to)]) << from << " to " << to;
    }
}
} // namespace
} // namespace Tonvia::UI::Components
