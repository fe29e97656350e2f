#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** The base of the kit's toggles: a key press never toggles it and is passed on to the parent,
    so Return or Space typed while a toggle has focus reach the editor's own handling. */
class KeylessToggleButton : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    /** Consumes no key. */
    bool keyPressed (const juce::KeyPress&) override { return false; }
};
} // namespace Tonvia::UI::Components
