#pragma once

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Test
{
/** Waits for the alert window that the code under test shows, renders it into the build's
    "renders" folder under the name and closes it; its title, or nothing when none showed. */
inline juce::String renderShownAlert (const juce::String& name)
{
    const auto shown = [] { return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)); };

    if (! pumpMessagesUntil ([&] { return shown() != nullptr; }))
        return {};

    auto* window = shown();
    const auto title = window->getName();
    renderComponent (*window, name);
    window->exitModalState (0);
    pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    return title;
}
} // namespace Tonvia::Test
