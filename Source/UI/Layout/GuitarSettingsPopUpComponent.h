#pragma once

#include "Data/FretboardTuning.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpMenuComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"

#include <map>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The fretboard tuning chooser: three columns (setting, tuning category, tuning); a chosen tuning
    goes to the fretboard state and the pop-up stays open. Pop-up type 6 of the pop-up manager,
    titled "Guitar Settings". */
class GuitarSettingsPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window, the tunings loaded and the menus wired. */
    explicit GuitarSettingsPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~GuitarSettingsPopUpComponent() override;

    /** Groups the tuning catalogue by category, each group in the data's order. */
    void loadTunings();
    /** Wires the three menus and loads their entries. */
    void createMenu();

    /** The tunings of a category, in the data's order (empty for an unknown one). */
    const std::vector<Data::FretboardTuning>& getTunings (const juce::String& category) const;

    /** The menus: settings, category and tuning. */
    Components::PopUpMenuComponent& getSettingsMenu() noexcept { return settingsMenu; }
    Components::PopUpMenuComponent& getCategoryMenu() noexcept { return categoryMenu; }
    Components::PopUpMenuComponent& getTuningMenu() noexcept { return tuningMenu; }
    /** The category column, shown once the "Tuning" setting is chosen. */
    juce::Viewport& getCategoryColumn() noexcept { return categoryColumn; }

    /** Runs the setting choice again when one was made. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void selectSetting (int row);
    void selectCategory (int row);
    void selectTuning (int row);

    Plugin::PluginAudioProcessor& processor;
    const juce::StringArray settingNames { "Tuning" };
    const juce::StringArray categoryNames { "Standard", "Custom", "Regular", "Bass", "Baritone", "Other" };
    std::map<juce::String, std::vector<Data::FretboardTuning>> tuningsByCategory;
    juce::String selectedSetting { "Tuning" };
    juce::String selectedCategory { "Standard" };
    int selectedSettingRow = -1, selectedCategoryRow = -1, selectedTuningRow = -1;
    Components::ViewportWithScrollbar settingsColumn { false, false, "GuitarSettings" };
    Components::PopUpMenuComponent settingsMenu;
    Components::ViewportWithScrollbar categoryColumn { false, false, "GuitarCategories" };
    Components::PopUpMenuComponent categoryMenu;
    Components::ViewportWithScrollbar tuningColumn { false, false, "GuitarTunings" };
    Components::PopUpMenuComponent tuningMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuitarSettingsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
