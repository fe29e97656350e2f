#pragma once

#include "Data/ChordSets.h"
#include "State/Browse.h"
#include "UI/Components/AllScalesComponent.h"
#include "UI/Components/LinkedFavouritesToggle.h"
#include "UI/Components/SearchTextEditor.h"
#include "UI/Components/TextFavoriteList.h"
#include "UI/Components/TextPillButton.h"
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/StringSeparator.h"
#include "Utilities/Constants.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tonvia::UI::Layout
{
/** What a chord-set entry of the result list carries: the set's Browse category and the set. */
struct BrowseFinalEntry
{
    juce::String category;
    std::shared_ptr<const Data::ChordSet> chordSet;
};

/** The chord-set browser of the Browse page: category, sub-category and entries columns (with
    a favourite star per entry), a search field listing the current category's matching sets,
    the "Favourites" list, the all-scales filter header for "All Scales", and the import of a
    chord-set file for "User". The category and sub-category chosen last are kept in the
    parameter tree, so the browser reopens where the user left it.

    Message thread only. */
class BrowseComponent::ChordSetList : public juce::Component,
                                      public State::Browse::Listener,
                                      public juce::TextEditor::Listener
{
public:
    class MenuComponent;
    class EntriesComponent;

    /** Height of every column row. */
    static constexpr int rowHeight = 44;

    /** Builds the columns and restores them from the parameter tree and the Browse model. */
    explicit ChordSetList (Plugin::PluginAudioProcessor& processor);
    ~ChordSetList() override;

    /** The height the columns may use; the page sets it before laying the list out. */
    int availableHeight = 0;

    /** Shows a refused import; the default opens an alert window. */
    std::function<void (const juce::String& message)> showImportFailure;

    /** Step to the next or previous chord set of the sub-category, wrapping within it. */
    void setNextEntry();
    void setPreviousEntry();

    /** Scrolls each column from its top as little as shows its selected row; the first layout
        with a height does it for the restored rows. */
    void resetViews();

    /** The index of the first set named `name` among the current sub-category's entries; -1
        when the sub-category is empty or holds no such set. */
    int findEntryIndex (const juce::String& name) const;

    /** Restores the columns for the new chord set. */
    void chordSetChanged (State::Browse::ChordSetPtr chordSet) override;

    /** Makes the set current; `fromList` when it was picked in the result list. */
    void performSelectionAction (std::shared_ptr<const Data::ChordSet> chordSet, bool fromList);

    /** Shows the columns the current category needs. */
    void updateCategory();
    /** Refills the result list with every set of the listed categories. */
    void rebuildFullList();
    /** The result list in search form, or in favourites form. */
    void showSearchList();
    void showFavoritesList();

    /** Opens the file chooser "Import file"; `importFile` hears its answer. */
    void importChordSet();
    /** Copies a chosen chord-set file into the user library; a refusal is shown and changes
        nothing. The empty file (a cancelled chooser) is ignored. */
    void importFile (const juce::File& file);

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    void resized() override;

    /** The children and the view state, for the page and for tests. */
    MenuComponent& getCategoryMenu() noexcept { return *categoryMenu; }
    MenuComponent& getSubCategoryMenu() noexcept { return *subCategoryMenu; }
    EntriesComponent& getEntries() noexcept { return *entriesComponent; }
    Components::ViewportWithScrollbar& getCategoryColumn() noexcept { return categoryColumn; }
    Components::ViewportWithScrollbar& getSubCategoryColumn() noexcept { return subCategoryColumn; }
    Components::ViewportWithScrollbar& getEntriesColumn() noexcept { return entriesColumn; }
    Components::ViewportWithScrollbar& getAllScalesColumn() noexcept { return allScalesColumn; }
    Components::AllScalesComponent& getAllScalesComponent() noexcept { return *allScalesComponent; }
    Components::SearchTextEditor& getSearchField() noexcept { return searchField; }
    Components::TextPillButton& getImportButton() noexcept { return importButton; }
    Components::TextFavoriteList& getResultList() noexcept { return resultList; }
    juce::Label& getPlaceholder() noexcept { return placeholder; }
    const juce::String& getCurrentCategory() const noexcept { return currentCategory; }
    const juce::String& getCurrentSubCategory() const noexcept { return currentSubCategory; }

private:
    void chooseCategory (int index);
    void chooseSubCategory (int index);
    void chooseEntry (int row);
    void chooseFromList (const std::optional<Components::TextFavoriteListEntry>& entry);
    juce::StringArray getSubCategoryLabels() const;
    Data::ChordSets::SetList getSubCategoryEntries() const;
    std::vector<juce::String> getSubCategories() const;
    void showEntries();
    void writeStateProperty (const juce::String& key, const juce::String& value);
    juce::String readStateProperty (const juce::String& key) const;
    static void scrollToSelectedRow (juce::Viewport& column, int selectedRow);
    void selectSubCategoryAndEntry (int subCategoryIndex, bool lastEntry);
    bool isListEntry (const Components::TextFavoriteListEntry& entry) const;

    Plugin::PluginAudioProcessor& processor;
    juce::Label placeholder;
    bool noCategory = true;
    const juce::StringArray categoryNames;
    juce::String currentCategory, chosenCategory;
    int categoryIndex = -1;
    juce::String currentSubCategory, chosenSubCategory;
    int subCategoryIndex = -1;
    juce::String chosenName;
    std::unique_ptr<MenuComponent> categoryMenu;
    std::unique_ptr<MenuComponent> subCategoryMenu;
    std::unique_ptr<EntriesComponent> entriesComponent;
    std::unique_ptr<Components::AllScalesComponent> allScalesComponent;
    Components::ViewportWithScrollbar categoryColumn { false, false, "CategoryColumn" };
    Components::ViewportWithScrollbar subCategoryColumn { false, false, "SubCategoryColumn" };
    bool hasSubCategories = false;
    Components::SearchTextEditor searchField { "Search..." };
    Components::ViewportWithScrollbar entriesColumn { true, false, "EntriesColumn" };
    Components::ViewportWithScrollbar allScalesColumn { true, false, "AllScalesColumn" };
    Components::TextPillButton importButton { "Import Chord Set" };
    std::unique_ptr<juce::FileChooser> fileChooser;
    Components::TextFavoriteList resultList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordSetList)
};

/** A column of text rows (categories or sub-categories), the selected one with an arrow. */
class BrowseComponent::ChordSetList::MenuComponent : public juce::Component
{
public:
    MenuComponent (Plugin::PluginAudioProcessor& processor, std::function<void (int)> onRowSelected,
                   std::function<juce::StringArray()> entriesProvider);

    /** Forgets hover and selection, takes the provider's entries and lays the rows out. */
    void categoriesChanged();

    /** The rows; -1 for none. */
    const juce::StringArray& getEntries() const noexcept { return entries; }
    int getSelectedRow() const noexcept { return selectedRow; }
    void setSelectedRow (int row) noexcept { selectedRow = row; }
    int getHoveredRow() const noexcept { return hoveredRow; }
    /** The selected row's text, empty without one. */
    juce::String getSelectedEntry() const { return entries[selectedRow]; }

    std::function<void (int)> onRowSelected;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    std::function<juce::StringArray()> provider;
    Plugin::PluginAudioProcessor& processor;
    std::vector<juce::Rectangle<float>> rows;
    int hoveredRow = -1, selectedRow = -1;
    juce::StringArray entries;
    std::unique_ptr<juce::Drawable> arrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuComponent)
};

/** The chord sets of a sub-category, each row with a favourite star keyed by its display name. */
class BrowseComponent::ChordSetList::EntriesComponent : public juce::Component
{
public:
    using Entries = std::vector<std::shared_ptr<const Data::ChordSet>>;

    EntriesComponent (Plugin::PluginAudioProcessor& processor, std::function<void (int)> onRowSelected,
                      std::function<Entries()> entriesProvider);

    /** Forgets hover and selection, takes the provider's entries with a star each, lays them
        out and repaints. */
    void entriesChanged();

    const Entries& getEntries() const noexcept { return entries; }
    int getSelectedRow() const noexcept { return selectedRow; }
    void setSelectedRow (int row) noexcept { selectedRow = row; }
    /** The star of a row. */
    Components::LinkedFavouritesToggle& getFavouriteToggle (int row) { return *favouriteToggles[static_cast<size_t> (row)]; }

    std::function<void (int)> onRowSelected;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    std::function<Entries()> provider;
    Plugin::PluginAudioProcessor& processor;
    std::vector<juce::Rectangle<float>> rows;
    int hoveredRow = -1, selectedRow = -1;
    Entries entries;
    std::vector<std::unique_ptr<Components::LinkedFavouritesToggle>> favouriteToggles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntriesComponent)
};
} // namespace Tonvia::UI::Layout
