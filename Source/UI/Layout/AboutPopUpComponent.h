#pragma once

#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpMenuComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Layout/AboutComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The product and version line, a menu of pages ("Credits", "Help", "Legal") and the chosen page.
    Pop-up type 11 of the pop-up manager, titled "About"; it keeps its page between openings. */
class AboutPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window, on the credits. */
    explicit AboutPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~AboutPopUpComponent() override;

    /** The page menu. */
    Components::PopUpMenuComponent& getMenu() noexcept { return menu; }
    /** The page area. */
    AboutComponent& getAboutComponent() noexcept { return about; }
    /** The version line. */
    juce::Label& getVersionLabel() noexcept { return versionLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    Components::ViewportWithScrollbar menuColumn { false, false, "AboutMenu" };
    Components::PopUpMenuComponent menu;
    Components::ViewportWithScrollbar pageColumn { false, false, "AboutPage" };
    AboutComponent about;
    juce::Label versionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPopUpComponent)
};
} // namespace Tonvia::UI::Layout
