#pragma once

#include "Plugin/FavoritesManager.h"
#include "Plugin/PresetManager.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/SearchTextEditor.h"
#include "UI/Components/TextFavoriteList.h"
#include "UI/Components/TextList.h"

#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The preset browser: the ways to browse on the left (all, favourites, the user's presets, each
    factory category), the matching presets with their stars on the right, a search field in the
    title bar. Choosing a preset hides the pop-up and then loads it. Pop-up type 3 of the pop-up
    manager, titled "Main Presets". */
class MainPresetsPopUpComponent : public Components::PopUpComponent,
                                  public juce::TextEditor::Listener,
                                  public PresetManager::PresetManagerListener,
                                  public FavoritesManager::FavoritesListener
{
public:
    /** The payload of a browse entry. */
    enum BaseMenu
    {
        AllMenu = 0,
        FavouritesMenu = 1,
        UserMenu = 2,
        CategoryMenu = 3
    };

    /** The frame with its 800 × 538 window, registered with the preset manager and the favourites. */
    explicit MainPresetsPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~MainPresetsPopUpComponent() override;

    /** Filters by the field's text once a browse entry is chosen. */
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    /** The stars update themselves. */
    void favoriteChanged (const juce::String&, bool) override {}
    void presetListChanged() override;
    void presetChanged (const PresetManager::Preset& current) override;

    /** Refreshes: while showing, rebuilds the lists and opens the current preset's view. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    /** The search field, the browse list and the preset list. */
    Components::SearchTextEditor& getSearchField() noexcept { return searchField; }
    Components::TextList& getBrowseList() noexcept { return browseList; }
    Components::TextFavoriteList& getPresetList() noexcept { return presetList; }
    /** The entries the preset list shows now, after filter and search. */
    std::vector<Components::TextFavoriteListEntry> getShownPresets() const;

private:
    void refresh();
    void rebuildBaseMenu();
    void rebuildFullList();
    void selectBaseMenu (int menu);
    void showSearchList();
    void showFavoritesList();
    void showFinalSelectionList();
    void restartSearch (const juce::String& text);
    void choosePreset (const std::optional<Components::TextFavoriteListEntry>& entry);

    const juce::StringArray fixedMenuNames { "All", "Favourites", "User" };
    Plugin::PluginAudioProcessor& processor;
    PresetManager& presets;
    Components::SearchTextEditor searchField { "Search..." };
    Components::TextList browseList;
    Components::TextFavoriteList presetList;
    std::vector<Components::TextFavoriteListEntry> allPresets;
    bool blockLoading = false;
    int currentMenu = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPresetsPopUpComponent)
};

/** The payload of a preset entry of the preset browser. */
struct MainPresetsFinalEntry
{
    PresetManager::Preset preset;
};
} // namespace Tonvia::UI::Layout
