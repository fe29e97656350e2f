#pragma once

#include "UI/Components/ParameterTabMenu.h"

namespace Tonvia::UI::Components
{
/** The Modulation view's horizontal menu of five tabs ("Progression" … "Neo-Riemannian"), the
    selected one lit and underlaid with a highlight; bound to "create_mod_mode". */
class TopMenuComponent : public ParameterTabMenu
{
public:
    TopMenuComponent (ParameterManager& manager, juce::String parameterID);

    /** The highlight under the selected tab. */
    juce::Rectangle<float> getHighlightBounds() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void selectionChanged() override;

    juce::ImageComponent background;
    std::array<juce::Label, numEntries> tabs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopMenuComponent)
};
} // namespace Tonvia::UI::Components
