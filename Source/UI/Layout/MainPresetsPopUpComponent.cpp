/*
 * Shows presets in two lists: the left one picks a menu or category, and that choice sets a
 * predicate deciding which presets the right one shows. Typing in the search field restarts a
 * short timer on the right list and may widen what it shows. Choosing a preset hides the pop-up
 * and loads it in a later message. Changes to the presets or to visibility go through refresh,
 * which selects the current preset again with loading blocked.
 */
#include "UI/Layout/MainPresetsPopUpComponent.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Layout/StringSeparator.h"
#include "UI/Style/Colours.h"

namespace Tonvia::UI::Layout
{
namespace
{
    using Entry = Components::TextFavoriteListEntry;

    const MainPresetsFinalEntry* presetOf (const Entry& entry)
    {
        // The pointer form of any_cast gives null for an entry holding another type instead of
        // throwing, so callers have to test the result.
        return std::any_cast<MainPresetsFinalEntry> (&entry.data);
    }

    bool isUserPreset (const Entry& entry)
    {
        const auto* payload = presetOf (entry);
        return payload != nullptr && payload->preset.getPresetCategory() == PresetManager::UserCat;
    }
} // namespace

MainPresetsPopUpComponent::MainPresetsPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse),
      processor (processorToUse),
      presets (processorToUse.getPresetManager()),
      browseList (processorToUse),
      presetList (processorToUse, processorToUse.getFavoritesPresets())
{
    setWindowSize (800, 538);
    setTitleLabel ("Main Presets");
    browseList.setScrollbarShowing (false);
    addAndMakeVisible (browseList);
    addChildComponent (presetList);
    addAndMakeVisible (searchField);

    // Used for both a changed selection and a click on the selected row, so clicking the same menu
    // again clears the search and restores its list.
    const auto chooseMenu = [this] (const std::optional<Components::TextListEntry>& entry)
    {
        if (entry)
            if (const auto* menu = std::any_cast<BaseMenu> (&entry->data))
                selectBaseMenu (*menu);
    };
    browseList.onSelectionChanged = chooseMenu;
    browseList.onSelectedRowClicked = chooseMenu;
    presetList.onSelectionChanged = [this] (const std::optional<Entry>& entry) { choosePreset (entry); };

    // Both lists are filled before refresh because it selects rows in them and rebuilds them only
    // while the pop-up is visible.
    rebuildBaseMenu();
    rebuildFullList();
    presets.addListener (this);
    searchField.addListener (this);
    processor.getFavoritesPresets().addListener (this);
    refresh();
}

MainPresetsPopUpComponent::~MainPresetsPopUpComponent()
{
    processor.getFavoritesPresets().removeListener (this);
    searchField.removeListener (this);
    presets.removeListener (this);
}

void MainPresetsPopUpComponent::rebuildBaseMenu()
{
    std::vector<Components::TextListEntry> entries;
    // The row number doubles as the BaseMenu value, so fixedMenuNames must stay in the order of
    // that enum; refresh also uses UserMenu as a row.
    for (int index = 0; index < fixedMenuNames.size(); ++index)
        entries.push_back ({ fixedMenuNames[index], fixedMenuNames[index], static_cast<BaseMenu> (index), false });
    for (const auto& category : presets.getCategories())
        if (category != PresetManager::UserCat.toString())
            entries.push_back ({ category, category, CategoryMenu, false });
    browseList.rebuild (entries);
}

void MainPresetsPopUpComponent::rebuildFullList()
{
    allPresets.clear();
    for (const auto& preset : presets.getPresetsInCategory ({}))
    {
        const auto name = preset.getPresetName().toString();
        const auto category = preset.getPresetCategory().toString();
        // This text is also the key showFavoritesList looks favourites up by, so changing its form
        // would stop stored favourites from matching.
        const auto text = category.isEmpty() ? name : category + k_stringSeparator + name;
        allPresets.push_back ({ text, name, MainPresetsFinalEntry { preset }, true });
    }
    presetList.rebuild (allPresets);
}

void MainPresetsPopUpComponent::restartSearch (const juce::String& text)
{
    presetList.filterText = text.toStdString();
    // Starting the timer again resets its 100 ms, so quick typing keeps pushing it back.
    presetList.startTimer (100);
}

void MainPresetsPopUpComponent::selectBaseMenu (int menu)
{
    currentMenu = menu;
    presetList.setSelectedRow (-1, false);
    presetList.filterPredicate = nullptr;
    presetList.update();
    presetList.setVisible (false);

    searchField.clear();
    // Clearing a TextEditor from code does not notify its listeners, so the list's filter text has
    // to be reset separately.
    restartSearch ({});

    if (menu == AllMenu)
        showSearchList();
    else if (menu == FavouritesMenu)
        showFavoritesList();
    else
    {
        presetList.showPrimaryText = false;
        showFinalSelectionList();
    }
    resized();
}

void MainPresetsPopUpComponent::showSearchList()
{
    presetList.showPrimaryText = true;
    searchField.setEnabled (true);
    // Copied, so the predicate keeps judging by the menu it was made for after currentMenu
    // changes.
    const auto menu = currentMenu;
    presetList.filterPredicate = [menu] (const Entry& entry)
    {
        if (presetOf (entry) == nullptr)
            return false;
        if (menu == AllMenu)
            return true;
        // From a category the search covers every preset outside the user category, not just the
        // chosen one.
        return menu == UserMenu ? isUserPreset (entry) : ! isUserPreset (entry);
    };
    presetList.update();
    presetList.setVisible (true);
    resized();
}

void MainPresetsPopUpComponent::showFavoritesList()
{
    presetList.showPrimaryText = true;
    searchField.clear();
    restartSearch ({});
    auto& favourites = processor.getFavoritesPresets();
    // Favourites are looked up whenever the predicate runs, so it needs no new copy of them when
    // they change.
    presetList.filterPredicate = [&favourites] (const Entry& entry) { return presetOf (entry) != nullptr && favourites.isFavorite (entry.text); };
    presetList.update();
    presetList.setVisible (true);
    resized();
}

void MainPresetsPopUpComponent::showFinalSelectionList()
{
    searchField.setEnabled (true);
    restartSearch ({});
    const auto menu = currentMenu;
    // The category's name exists only in the selected row, so the browse list must have its row
    // selected before this runs. With no selection the name is empty.
    const auto selected = browseList.getSelectedRowEntry();
    const auto category = selected ? selected->text : juce::String();
    presetList.filterPredicate = [menu, category] (const Entry& entry)
    {
        const auto* payload = presetOf (entry);
        if (payload == nullptr)
            return false;
        if (menu == CategoryMenu)
            return payload->preset.getPresetCategory().toString() == category;
        return menu == UserMenu && isUserPreset (entry);
    };
    presetList.update();
    presetList.setVisible (true);
    resized();
}

void MainPresetsPopUpComponent::textEditorTextChanged (juce::TextEditor&)
{
    // Before a menu has been chosen there is no list to search.
    if (currentMenu < 0)
        return;

    const auto text = searchField.getText();
    restartSearch (text);
    if (currentMenu >= UserMenu)
    {
        // Typing inside a category switches to the wider search list; deleting the text brings the
        // category back.
        if (text.isNotEmpty())
            showSearchList();
        else
            selectBaseMenu (currentMenu);
    }
}

void MainPresetsPopUpComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    textEditorTextChanged (editor);
}

void MainPresetsPopUpComponent::choosePreset (const std::optional<Entry>& entry)
{
    // Selecting a row from refresh also reports a selection; the flag stops that from loading the
    // current preset again.
    if (blockLoading || ! entry)
        return;

    const auto* payload = presetOf (*entry);
    if (payload == nullptr)
        return;

    // Loading refreshes these lists and replaces the editor's pages: not inside the list's own callback.
    setVisible (false);
    // The preset is copied into the call because it runs after this callback has returned, and the
    // safe pointer covers a pop-up deleted in between.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainPresetsPopUpComponent> (this), preset = payload->preset]
                                     {
                                         if (safe == nullptr)
                                             return;
                                         if (const auto result = safe->presets.loadPreset (preset); result.failed())
                                             juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Main Presets",
                                                                                     result.getErrorMessage());
                                     });
}

void MainPresetsPopUpComponent::visibilityChanged()
{
    refresh();
}

void MainPresetsPopUpComponent::presetListChanged()
{
    refresh();
}

void MainPresetsPopUpComponent::presetChanged (const PresetManager::Preset&)
{
    refresh();
}

void MainPresetsPopUpComponent::refresh()
{
    presetList.setSelectedRow (-1, false);

    // While hidden the old rows are kept; becoming visible calls refresh again through
    // visibilityChanged and rebuilds them.
    if (isVisible())
    {
        rebuildFullList();
        rebuildBaseMenu();
        presetList.filterPredicate = nullptr;
        presetList.update();
        presetList.setVisible (false);
    }

    const auto& current = presets.getCurrentPreset();
    if (current.getPresetCategory() == PresetManager::UserCat)
    {
        browseList.setSelectedRow (UserMenu, true);
    }
    else
    {
        const auto category = current.getPresetCategory().toString();
        const auto& menus = browseList.getShownEntries();
        // Falls back to the All row when the current category is not listed. Categories follow the
        // fixed names, so with three of those the second category would be row 4.
        auto row = static_cast<int> (AllMenu);
        for (size_t index = static_cast<size_t> (fixedMenuNames.size()); index < menus.size(); ++index)
            if (menus[index].text == category)
                row = static_cast<int> (index);
        browseList.setSelectedRow (row, true);
    }

    // Blocks loading until this method returns, then puts the old value back.
    const juce::ScopedValueSetter<bool> noLoading (blockLoading, true);
    const auto shown = getShownPresets();
    // Rows count the filtered entries, not allPresets, so the search runs over what is shown. If
    // the current preset is filtered out, no row is selected.
    for (size_t row = 0; row < shown.size(); ++row)
        if (const auto* payload = presetOf (shown[row]); payload != nullptr && payload->preset == current)
            presetList.setSelectedRow (static_cast<int> (row), true);
}

std::vector<Components::TextFavoriteListEntry> MainPresetsPopUpComponent::getShownPresets() const
{
    return presetList.getShownEntries();
}

void MainPresetsPopUpComponent::paint (juce::Graphics& g)
{
    Components::PopUpComponent::paint (g);
}

void MainPresetsPopUpComponent::paintOverChildren (juce::Graphics& g)
{
    Components::PopUpComponent::paintOverChildren (g);
    // Draws a one pixel divider on the browse list's right edge, over the children so the list
    // cannot hide it.
    if (browseList.isVisible() && browseList.getNumRows() > 0)
    {
        g.setColour (Stylesheet::Colours::PopUpMenuStroke);
        g.fillRect (browseList.getRight() - 1, browseList.getY(), 1, browseList.getHeight());
    }
}

void MainPresetsPopUpComponent::resized()
{
    // The base class goes first because the window and content bounds read below belong to it.
    Components::PopUpComponent::resized();
    const auto window = windowBounds.toNearestInt();
    const auto content = contentBounds.toNearestInt();
    searchField.setBounds (window.getX() + 16, window.getY() + 19, 182, 28);
    browseList.setBounds (content.withWidth (256));
    // The preset list takes what the 256 pixel browse column leaves: 444 of a content area 700
    // wide.
    presetList.setBounds (content.withTrimmedLeft (256));
}
} // namespace Tonvia::UI::Layout
