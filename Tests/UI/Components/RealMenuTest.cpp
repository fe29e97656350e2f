/*
 * Opens real pop-up menus from a slider and from a combo and dismisses them without a choice, once
 * with the owner alive and once with it destroyed. Opening and returning both go through the
 * message loop, so each step pumps messages before the value is checked. The value has to stay
 * what it was before the menu opened.
 */
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "State/Create.h"
#include "UI/Components/DestinationCombo.h"
#include "UI/Components/SmallTextSlider.h"
#include "UI/Style/TonviaLnf.h"

#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/WidgetParameters.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// Messages run in order: once this one ran, the menu's result has been delivered.
void drainMessages()
{
    // The flag is shared with the posted lambda, so a message that runs after the wait has timed
    // out still writes to live memory.
    auto drained = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([drained] { *drained = true; });
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([drained] { return *drained; }));
}

// Showing a pop-up menu needs a display (the framework crashes without one).
TEST (RealMenu, APopUpSliderOpensItsMenuAndIgnoresADismissal)
{
    Tonvia::Test::WidgetParameters parameters;
    Style::TonviaLnf lnf;
    // PopupMenu returns 0 for a dismissal, so starting from 1 exposes a result of 0 that is
    // wrongly taken as a choice.
    parameters.manager.setValue ("page", 1, false);

    auto slider = std::make_unique<SmallTextSlider> (parameters.manager, "page");
    slider->setLookAndFeel (&lnf);
    slider->setIsPopUp (true);
    slider->setSize (40, 20);
    // The slider has no parent, so it becomes a desktop window of its own to be on screen for the
    // menu.
    slider->addToDesktop (0);

    slider->mouseDown (Tonvia::Test::mouseEventAt (*slider, { 10, 10 }));
    // dismissAllActiveMenus returns true once there was a menu to close. Pumping until then waits
    // for the menu to open and closes it in one step, and also proves that it did open.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    drainMessages();
    EXPECT_EQ (parameters.manager.getValue ("page"), 1.0f);

    // A menu whose slider went away does nothing when it returns.
    slider->mouseDown (Tonvia::Test::mouseEventAt (*slider, { 10, 10 }));
    slider->setLookAndFeel (nullptr);
    // The slider goes while its menu is pending, so the menu's result arrives with no owner left.
    slider.reset();
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    drainMessages();
    EXPECT_EQ (parameters.manager.getValue ("page"), 1.0f);
}

TEST (RealMenu, TheDestinationComboOpensItsScalesAndIgnoresADismissal)
{
    Tonvia::Test::ProcessorFixture fixture;
    auto& create = fixture.processor->getCreateState();
    // Sets a known scale first, so that the name compared after each dismissal does not depend on
    // the processor's default.
    create.setSelectedDestinationScale (MusicTheory::ScalesData::get().getScaleFromName ("D Major scale")->getScaleId());
    Style::TonviaLnf lnf;

    auto combo = std::make_unique<DestinationCombo> (*fixture.processor);
    combo->setLookAndFeel (&lnf);
    combo->setSize (194, 31);
    combo->addToDesktop (0);

    combo->mouseDown (Tonvia::Test::mouseEventAt (*combo, { 20, 10 }));
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    drainMessages();
    EXPECT_EQ (create.getDestinationScale()->getName(), "D Major scale");

    // A menu whose combo went away does nothing when it returns.
    combo->mouseDown (Tonvia::Test::mouseEventAt (*combo, { 20, 10 }));
    combo->setLookAndFeel (nullptr);
    combo.reset();
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    drainMessages();
    EXPECT_EQ (create.getDestinationScale()->getName(), "D Major scale");
}
} // namespace
} // namespace Tonvia::UI::Components
