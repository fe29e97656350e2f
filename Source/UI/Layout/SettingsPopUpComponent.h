#pragma once

#include "Plugin/ComboBoxAttachment.h"
#include "Plugin/ParameterManager.h"
#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/HelpButton.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpMenuComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"

#include <map>
#include <memory>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The playback settings and the preferences as rows of label and control, built from the
    parameter descriptions; stores the current values as the machine-wide defaults and starts the
    plug-in scanner. Pop-up type 7 of the pop-up manager, titled "Settings". The page shown follows
    "selected_settings_tab", which a preset or the host may change on another thread, so it is
    followed through a parameter attachment that delivers on the message thread. */
class SettingsPopUpComponent : public Components::PopUpComponent,
                               public IAttachment::Observer
{
public:
    /** A 1-pixel line between rows and along the menu column. */
    class Separator : public juce::Component
    {
    public:
        Separator() = default;
        /** Fills itself with `SettingsBlackSeparator`. */
        void paint (juce::Graphics&) override;
    };

    /** One page of rows, viewed by its own viewport; both are children of the pop-up. */
    class MenuComponent : public juce::Component
    {
    public:
        /** A control (null for a label-only row), its label and the separator below. */
        struct Row
        {
            std::unique_ptr<juce::Component> control;
            std::unique_ptr<juce::Label> label;
            std::unique_ptr<Separator> separator;
        };

        MenuComponent();

        /** Rows are 43 pixels and a 1-pixel separator; the control is 128 × 24 at the right. */
        void resized() override;

        /** The rows in order. */
        std::vector<Row> rows;
        /** Views the page, vertical scroll bar shown. */
        Components::ViewportWithScrollbar viewport { true, false, "SettingsPage" };
    };

    /** Builds the two pages from the playback set and the preference list, and shows the stored tab. */
    explicit SettingsPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~SettingsPopUpComponent() override;

    /** Writes every playback and preference value (as a double) and "local_gui_scale" into the
        preferences, each under the store's write lock. */
    void saveAsDefaults() const;

    /** Shows the page the tab parameter names; other values change nothing. */
    void showSelectedTab();

    /** The page (0 Playback, 1 Preferences). */
    MenuComponent& getPage (int index) noexcept { return *pages[static_cast<size_t> (index)]; }
    /** The page-name column. */
    Components::PopUpMenuComponent& getMenu() noexcept { return menu; }
    /** The "Save As Defaults" button. */
    juce::Button& getSaveButton() noexcept { return saveButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    /** The tab parameter changed (message thread). */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

private:
    void addRows (MenuComponent& page, const std::vector<ParameterManager::ParamData>& descriptions);
    void addRow (MenuComponent& page, std::unique_ptr<juce::Component> control, const juce::String& name);
    std::unique_ptr<juce::Component> createControl (const ParameterManager::ParamData& description);
    void addRescanRow (MenuComponent& page);

    const juce::StringArray menuNames { "Playback", "Preferences" };
    Plugin::PluginAudioProcessor& processor;
    Components::PopUpMenuComponent menu;
    std::array<std::unique_ptr<MenuComponent>, 2> pages;
    std::vector<std::unique_ptr<ComboBoxAttachment>> comboAttachments;
    Separator columnSeparator;
    Components::HelpButton saveButton { "Save As Defaults" };
    std::map<juce::String, juce::String> tooltips;
    ParameterManagerAttachment tabAttachment;
    Sequencer::ScopedObserver<SettingsPopUpComponent, IAttachment> tabObserver { *this, tabAttachment };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
