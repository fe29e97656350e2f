#pragma once

#include "UI/Components/ParameterTabMenu.h"

namespace Tonvia::UI::Components
{
/** The Create page's vertical menu of its five views as icons, the selected one lit; bound to
    "create_mode". */
class LeftMenuComponent : public ParameterTabMenu
{
public:
    LeftMenuComponent (ParameterManager& manager, juce::String parameterID);

    /** Whether entry `index` shows its lit icon. */
    bool showsOnIcon (int index) const { return onIcons[static_cast<size_t> (index)].isVisible(); }

    void resized() override;

private:
    void selectionChanged() override;

    juce::ImageComponent background;
    std::array<juce::ImageComponent, numEntries> offIcons, onIcons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftMenuComponent)
};
} // namespace Tonvia::UI::Components
