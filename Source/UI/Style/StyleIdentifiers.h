#pragma once

#include <juce_core/juce_core.h>

/** Switches of the editor look-and-feel into special drawings; a component opts in by its
    name (the two strings) or by a true component property (the two identifiers). */
namespace Tonvia::UI::Style
{
/** Component name of the Arrange sidebar's text buttons. */
inline const juce::String sidebarTextButton { "sidebar-text-button" };

/** Component name of the Suggest pop-up's pattern buttons. */
inline const juce::String suggestPatternButton { "suggest-pattern-button" };

/** Bool property of the combo boxes drawn as a plain pill (settings and export views). */
inline const juce::Identifier settingsComboBox { "settings-combo-box" };

/** Bool property of a toggle drawn as two radio options split at "/". */
inline const juce::Identifier radioToggle { "radio-toggle" };
} // namespace Tonvia::UI::Style
