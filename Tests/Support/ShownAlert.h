#pragma once

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/WindowMouse.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Test
{
/** Waits for the alert window that the code under test shows; null when none showed. */
inline juce::AlertWindow* waitForShownAlert()
{
    const auto shown = [] { return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)); };
    return pumpMessagesUntil ([&] { return shown() != nullptr; }) ? shown() : nullptr;
}

/** Waits until no modal window is left. */
inline bool waitForNoModalWindow()
{
    return pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}

/** Waits for the alert window that the code under test shows, renders it into the build's
    "renders" folder under the name and closes it; its title, or nothing when none showed. */
inline juce::String renderShownAlert (const juce::String& name)
{
    auto* window = waitForShownAlert();

    if (window == nullptr)
        return {};

    const auto title = window->getName();
    renderComponent (*window, name);
    window->exitModalState (0);
    waitForNoModalWindow();
    return title;
}

/** Waits for the alert window that the code under test shows and clicks its button of that text
    through the window's peer, as a user answers; whether there was such a button to click. */
inline bool answerShownAlert (const juce::String& buttonText)
{
    auto* window = waitForShownAlert();

    if (window == nullptr)
        return false;

    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
        {
            WindowMouse (*window).click (*button, button->getLocalBounds().getCentre().toFloat());
            return waitForNoModalWindow();
        }

    return false;
}
} // namespace Tonvia::Test
