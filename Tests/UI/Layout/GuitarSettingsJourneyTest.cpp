#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/PaintProbe.h"
#include "Support/ProcessorFixture.h"
#include "Support/ShownPopUp.h"
#include "Support/WindowMouse.h"
#include "UI/Layout/GuitarSettingsPopUpComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::PaintProbe;
using Tonvia::Test::ProcessorFixture;

// The middle of a menu's row.
juce::Point<float> rowCentre (int row)
{
    return { 100.0f, (static_cast<float> (row) + 0.5f) * static_cast<float> (Components::PopUpMenuComponent::rowHeight) };
}

// The pop-up as its own window on the display, shown once before the user's clicks.
struct GuitarSettingsWindow
{
    explicit GuitarSettingsWindow (ProcessorFixture& host) : popUp (Tonvia::Test::showPopUp<GuitarSettingsPopUpComponent> (*host.processor))
    {
        popUp->addToDesktop (0);
        Tonvia::Test::drainPostedMessages();
    }

    // Whether the peer paints the watched component again after the step.
    template <typename Step>
    bool repaintsAfter (juce::Component& watched, Step&& step)
    {
        PaintProbe probe (watched);
        EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&probe] { return probe.getPaints() > 0; })) << "the window never painted";
        const auto before = probe.getPaints();
        step();
        return Tonvia::Test::pumpMessagesUntil ([&probe, before] { return probe.getPaints() > before; });
    }

    std::unique_ptr<GuitarSettingsPopUpComponent> popUp;
    Tonvia::Test::WindowMouse mouse { *popUp };
};

TEST (GuitarSettingsJourney, TheTuningColumnShowsTheChosenCategoryAtOnce)
{
    ProcessorFixture host;
    GuitarSettingsWindow window (host);
    auto& popUp = *window.popUp;
    window.mouse.click (popUp.getSettingsMenu(), rowCentre (0));
    ASSERT_TRUE (popUp.getCategoryColumn().isVisible());
    EXPECT_EQ (popUp.getCategoryMenu().getSelectedRow(), 0) << "the category in force is marked";

    // Each category's names reach the screen without the pointer passing over the column.
    for (const auto& [row, category] : { std::pair { 3, "Bass" }, { 1, "Custom" }, { 0, "Standard" } })
    {
        EXPECT_TRUE (window.repaintsAfter (popUp.getTuningMenu(), [&] { window.mouse.click (popUp.getCategoryMenu(), rowCentre (row)); }))
            << category;
        EXPECT_EQ (popUp.getTuningMenu().getNumMenuEntries(), static_cast<int> (popUp.getTunings (category).size())) << category;
        EXPECT_EQ (popUp.getCategoryMenu().getSelectedRow(), row) << category;
    }

    window.mouse.click (popUp.getCategoryMenu(), rowCentre (3));
    window.mouse.click (popUp.getTuningMenu(), rowCentre (0));
    EXPECT_EQ (host.processor->getFretboardModel().getFretboardTuningUuid(), popUp.getTunings ("Bass").front().uuid);
    Tonvia::Test::renderComponent (popUp, "guitar_settings_bass");

    // Shown again, the category in force is still the one marked.
    popUp.setVisible (false);
    popUp.setVisible (true);
    EXPECT_EQ (popUp.getCategoryMenu().getSelectedRow(), 3);
}
} // namespace
} // namespace Tonvia::UI::Layout
