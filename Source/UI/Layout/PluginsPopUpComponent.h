#pragma once

#include "UI/Components/PopUpComponent.h"
#include "UI/Components/SearchTextEditor.h"
#include "UI/Components/TextFavoriteList.h"
#include "UI/Components/TextList.h"

#include <set>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::Playback
{
class PlaybackEngine;
}

namespace Tonvia::UI::Layout
{
struct FinalEntry;

/** The instrument and effect chooser of one slot of a playback engine: the built-in sounds and the
    hosted plug-ins of the plug-in cache, by kind, maker, category, favourite or search. Pop-up
    type 4 of the pop-up manager, titled "Sounds" for an instrument slot and "Effects" for an
    insert slot. Message thread only. */
class PluginsPopUpComponent : public Components::PopUpComponent,
                              public juce::TextEditor::Listener
{
public:
    /** The base menu rows by what they list; -1 before the first choice. */
    enum BaseMenu : int
    {
        noMenu = -1,
        all = 0,
        favourites = 1,
        internalSounds = 2,
        instruments = 3,
        audioFX = 4,
        manufacturer = 5
    };

    /** One selectable item: what the engine stores and how it is shown. */
    struct PluginInfo
    {
        juce::String name, manufacturer, identifier, format;
    };

    /** Builds the lists for an instrument slot and reads the plug-in cache once. */
    explicit PluginsPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~PluginsPopUpComponent() override;

    /** On every showing the menus start again and the slot's current choice is marked. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    /** A line along the right edge of each filled menu column. */
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    /** The search. */
    void textEditorTextChanged (juce::TextEditor&) override;
    /** The search, as typing does. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    /** Chooses a base menu as its row does. */
    void selectBaseMenu (BaseMenu menu);
    /** The listed entries of the menu's kind, by full text. */
    void showSearchList();
    /** The listed favourites, by full text. */
    void showFavoritesList();
    /** The entries below the chosen menu (and level-one row). */
    void showFinalSelectionList();
    /** "Sounds" or "Effects" and their base menu rows, for the slot kind. */
    void rebuildBaseMenu();
    /** The makers, or the sound categories. */
    void rebuildLevelOne();
    /** Every selectable entry: built-in sounds, hosted instruments and effects. */
    void rebuildFullList();

    /** The makers of the available plug-ins of the slot's kind, after reloading the cache. */
    std::set<juce::String> getManufacturers();
    /** "No Instrument", then the available instruments by name and format. */
    std::vector<PluginInfo> getExternalInstruments();
    /** The available effects by name and format. */
    std::vector<PluginInfo> getExternalAudioFX() const;

    /** Loads the built-in sound and makes it the engine's instrument (none for an empty id). */
    void openInternalSound (const PluginInfo& info) const;
    /** Makes the plug-in the engine's instrument and opens its window; clears the slot when the
        plug-in is not available. */
    void openExternalInstrument (const PluginInfo& info) const;
    /** Puts the effect into the insert slot and opens its window; clears the slot when the
        effect is not available. */
    void openExternalAudioFX (const PluginInfo& info) const;

    /** The entries as built, in order. */
    const std::vector<Components::TextFavoriteListEntry>& getFullList() const noexcept { return fullList; }
    BaseMenu getCurrentMenu() const noexcept { return currentMenu; }

    /** The parts, for tests that drive them. */
    Components::SearchTextEditor& getSearchField() noexcept { return searchField; }
    Components::TextList& getBaseMenuList() noexcept { return baseMenuList; }
    Components::TextList& getLevelOneList() noexcept { return levelOneList; }
    Components::TextFavoriteList& getFinalList() noexcept { return finalList; }

private:
    Playback::PlaybackEngine* getEngine() const;
    bool isOfSlotKind (const FinalEntry& entry) const;
    void showList (std::function<bool (const Components::TextFavoriteListEntry&, const FinalEntry&)> filter);
    void hideFinalList();
    void restartSearch (const juce::String& text);
    void search (const juce::String& text);
    void markCurrentChoice();
    std::vector<PluginInfo> getExternalPlugins (bool instrumentsWanted) const;

    const juce::StringArray baseMenuNames { "All", "Favourites", "Internal Sounds", "Instruments", "AudioFX", "Manufacturer" };
    Plugin::PluginAudioProcessor& processor;
    Components::SearchTextEditor searchField;
    Components::TextList baseMenuList, levelOneList;
    Components::TextFavoriteList finalList;
    std::vector<Components::TextFavoriteListEntry> fullList;
    BaseMenu currentMenu = noMenu;
    juce::String levelOneText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginsPopUpComponent)
};

/** The payload of every entry of the plug-ins pop-up's full list: the item, exactly one kind. */
struct FinalEntry
{
    PluginsPopUpComponent::PluginInfo info;
    bool isInternalSound = false, isExternalInstrument = false, isExternalAudioFX = false;
    /** The sound group of a built-in sound, else empty. */
    juce::String category;
    /** Only listed entries appear in All, in search results and among the favourites. */
    bool listed = true;
};
} // namespace Tonvia::UI::Layout
