/*
 * Lets the user pick a chord set through columns that narrow from category to sub-category to
 * entry, or through a flat result list for searches and favourites. A category choice runs through
 * `updateCategory` and `chooseSubCategory` to `showEntries`; a pick in either place ends in
 * `performSelectionAction`. That stores the category and sub-category in the plugin state and then
 * hands the set to the Browse model, and `chordSetChanged` rebuilds the columns from those stored
 * values. The `current` fields hold what is being browsed, the `chosen` fields what was last
 * picked, and the two differ while the user looks around. Visibility has to be settled before
 * `resized`, which reads it.
 */
#include "UI/Layout/ChordSetList.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/CustomAlertWindowLookAndFeel.h"
#include "UI/Style/Stylesheet.h"
#include "Utilities/Constants.h"

namespace Tonvia::UI::Layout
{
namespace
{
using List = BrowseComponent::ChordSetList;
namespace Constants = Plugin::Constants;

const juce::String commonProgressions { "Common Progressions" };
const juce::String favourites { "Favourites" };
const juce::String user { "User" };
// Positions in `CATEGORY_NAMES`. `updateCategory`, `rebuildFullList` and `chordSetChanged` branch
// on them, so reordering the names means changing these too.
constexpr int allScalesIndex = 0;
constexpr int moodsIndex = 5;
constexpr int favouritesIndex = 7;
constexpr int searchDelayMs = 100;

/** The framework's alert with the editor's alert look; the window and its look go with the
    modal callback. */
void showAlert (const juce::String& title, const juce::String& message, juce::Component* associated)
{
    auto lookAndFeel = std::make_shared<Style::CustomAlertWindowLookAndFeel>();
    auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::WarningIcon, associated);
    window->setLookAndFeel (lookAndFeel.get());
    window->addButton ("OK", 0);
    juce::Component::SafePointer<juce::AlertWindow> shown (window);
    // The last argument makes the window delete itself once dismissed, after this callback has
    // run. The lambda's copy of the shared pointer keeps the look alive until then, and the look
    // is detached first so that the window is not destroyed while still pointing to it.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([shown, lookAndFeel] (int) {
                                 if (shown != nullptr)
                                     shown->setLookAndFeel (nullptr);
                             }),
                             true);
}

/** Sets the bounds and the content size, keeping the scroll position. */
void layOutColumn (juce::Viewport& column, juce::Rectangle<int> bounds, juce::Component* content, int contentWidth, int contentHeight)
{
    const auto position = column.getViewPosition();
    column.setBounds (bounds);

    // A hidden column keeps its old content size, so callers show a column before they lay it out.
    if (content != nullptr && column.isVisible())
        content->setSize (contentWidth, juce::jmax (0, contentHeight));

    // Resizing can move the view. The viewport limits the restored position to the new content, so
    // a shorter list ends up at its last rows.
    column.setViewPosition (position);
}
} // namespace

// The menus and the entries column each get two callbacks: one receives the chosen row, the other
// supplies the rows for whatever category and sub-category are current when it is called.
List::ChordSetList (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      categoryNames (Constants::CATEGORY_NAMES),
      categoryMenu (std::make_unique<MenuComponent> (processorToUse, [this] (int index) { chooseCategory (index); },
                                                     [this] { return categoryNames; })),
      subCategoryMenu (std::make_unique<MenuComponent> (processorToUse, [this] (int index) { chooseSubCategory (index); },
                                                        [this] { return getSubCategoryLabels(); })),
      entriesComponent (std::make_unique<EntriesComponent> (processorToUse, [this] (int row) { chooseEntry (row); },
                                                            [this] { return getSubCategoryEntries(); })),
      allScalesComponent (std::make_unique<Components::AllScalesComponent> (processorToUse.getScaleFiltersState())),
      resultList (processorToUse, processorToUse.getFavoritesChordSets())
{
    namespace Colours = Stylesheet::Colours;

    // The menus scroll by the wheel, without a scrollbar: the columns are shorter than their rows at the design size.
    for (auto* column : { &categoryColumn, &subCategoryColumn })
        column->setScrollBarsShown (false, false, true, false);

    // The `false` leaves ownership with the unique pointers; otherwise the viewport would delete
    // its content as well.
    categoryColumn.setViewedComponent (categoryMenu.get(), false);
    subCategoryColumn.setViewedComponent (subCategoryMenu.get(), false);
    entriesColumn.setViewedComponent (entriesComponent.get(), false);
    entriesColumn.setScrollbarsCanZoom (false);
    allScalesColumn.setViewedComponent (allScalesComponent.get(), false);
    allScalesColumn.setScrollbarsCanZoom (false);

    resultList.onSelectionChanged = [this] (std::optional<Components::TextFavoriteListEntry> entry) { chooseFromList (entry); };
    importButton.onClick = [this] { importChordSet(); };
    showImportFailure = [this] (const juce::String& message) { showAlert (importButton.getName(), message, this); };
    searchField.addListener (this);

    const juce::Colour listColours[] { Colours::ChordSetDarkStroke,       Colours::ChordSetLightStroke,
                                       Colours::ChordSetSelectedBackground, Colours::ChordSetHoveredBackground,
                                       Colours::ChordSetDefaultBackground,  Colours::LabelActive,
                                       Colours::LabelDefault };

    // The colour ids follow one another from `rowStrokeColourId` in the order of the array: entry
    // 2, the selected background, goes to `rowStrokeColourId + 2`. Both orders have to change
    // together.
    for (int i = 0; i < static_cast<int> (std::size (listColours)); ++i)
        resultList.setColour (Components::rowStrokeColourId + i, listColours[i]);

    processor.getBrowseState().addListener (this);
    // Added before the columns and therefore behind them, which is why the methods that show it
    // also bring it to the front.
    addChildComponent (resultList);

    placeholder.setText ("Select a Category", juce::dontSendNotification);
    placeholder.setFont (Stylesheet::getInterMedium().withHeight (24.0f));
    placeholder.setColour (juce::Label::textColourId, Colours::LabelDefault);
    placeholder.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (placeholder);

    addAndMakeVisible (categoryColumn);

    // These start hidden; choosing a category or restoring a chord set shows the ones that are
    // needed.
    for (auto* child : std::initializer_list<juce::Component*> { &subCategoryColumn, &searchField, &importButton, &entriesColumn, &allScalesColumn })
        addChildComponent (child);

    categoryMenu->categoriesChanged();

    // A set chosen before this component registered was announced without it, so the current one
    // is applied by hand. The columns have no height yet; the first layout scrolls to the restored
    // rows.
    if (const auto chordSet = processor.getBrowseState().getChordSet())
        chordSetChanged (chordSet);
}

List::~ChordSetList()
{
    // Both hold a plain pointer to this object, and the Browse model belongs to the processor, so
    // it can outlive the list.
    searchField.removeListener (this);
    processor.getBrowseState().removeListener (this);
}

//==============================================================================
void List::chooseCategory (int index)
{
    currentCategory = categoryNames[index];
    categoryIndex = index;

    // The first choice ends the opening state, in which `getSubCategoryEntries` returns nothing
    // and the placeholder covers the page.
    if (noCategory)
    {
        placeholder.setVisible (false);
        searchField.setVisible (true);
        noCategory = false;
    }

    // Clearing a filled field notifies `textEditorTextChanged`, which calls this method again for
    // an empty text. That second pass finds the field already empty, so `setText` sends nothing
    // and the cycle ends.
    searchField.setText ({}, true);
    resultList.filterPredicate = nullptr;
    resultList.update();
    resultList.setVisible (false);

    searchField.setVisible (index != allScalesIndex);
    importButton.setVisible (currentCategory == user);

    // Has to come after the reset above, which would remove the list's predicate and hide it
    // again.
    if (currentCategory == favourites)
        showFavoritesList();

    updateCategory();
}

void List::updateCategory()
{
    // Categories 1 to 6 have a sub-category column and open on its first row. All scales replaces
    // the other columns with its own. The rest have no sub-category, so their entries column stays
    // empty.
    if (categoryIndex >= 1 && categoryIndex <= 6)
    {
        subCategoryMenu->categoriesChanged();
        subCategoryColumn.setVisible (true);
        subCategoryMenu->setSelectedRow (0);
        chooseSubCategory (0);
        scrollToSelectedRow (subCategoryColumn, 0);
        hasSubCategories = true;
        allScalesColumn.setVisible (false);
    }
    else if (categoryIndex == allScalesIndex)
    {
        allScalesColumn.setVisible (true);
        subCategoryColumn.setVisible (false);
        currentSubCategory.clear();
        entriesColumn.setVisible (false);
        hasSubCategories = false;
    }
    else
    {
        subCategoryColumn.setVisible (false);
        currentSubCategory.clear();
        showEntries();
        rebuildFullList();
        allScalesColumn.setVisible (false);
        hasSubCategories = false;
    }

    // `chooseSubCategory` laid the columns out before `hasSubCategories` was updated. This pass
    // uses the new value and puts the entries at 600 with a sub-category column or at 300 without
    // one.
    resized();
    repaint();
}

std::vector<juce::String> List::getSubCategories() const
{
    std::vector<juce::String> names;

    // An Identifier may not be made from an empty string, so "-" stands in while no category is
    // current.
    for (const auto& name : processor.getTonviaData().chordSets.getSubMenuForCategory (juce::Identifier (currentCategory.isEmpty() ? "-" : currentCategory)))
        names.push_back (name.toString());

    return names;
}

juce::StringArray List::getSubCategoryLabels() const
{
    juce::StringArray labels;

    // Labels keep the order and number of `getSubCategories`, so one row index serves both lists.
    for (const auto& name : getSubCategories())
    {
        if (currentCategory != commonProgressions)
        {
            labels.add (name);
            continue;
        }

        const auto found = Constants::COMMON_PROGRESSIONS_DESC.find (name.toStdString());
        const auto mood = found != Constants::COMMON_PROGRESSIONS_DESC.end() ? juce::String (found->second) : juce::String();
        // The limit of 100 characters applies to the bracketed part alone, not to the name. A
        // progression without a description gets empty brackets.
        labels.add (name + (" (" + mood + ")").substring (0, 100));
    }

    return labels;
}

void List::chooseSubCategory (int index)
{
    // An index outside the list, such as -1 for a category without sub-categories, clears the
    // sub-category, and the entries column then comes out empty.
    const auto names = getSubCategories();
    const auto valid = index >= 0 && index < static_cast<int> (names.size());
    currentSubCategory = valid ? names[static_cast<size_t> (index)] : juce::String();
    subCategoryIndex = valid ? index : -1;

    showEntries();
    rebuildFullList();
    resized();
    // `resized` keeps the scroll position, so the new entries are moved to their top after it.
    entriesColumn.setViewPosition (0, 0);
    entriesComponent->repaint();
}

Data::ChordSets::SetList List::getSubCategoryEntries() const
{
    if (noCategory || currentSubCategory.isEmpty() || currentCategory.isEmpty())
        return {};

    return processor.getTonviaData().chordSets.getEntriesForCategory (juce::Identifier (currentCategory), juce::Identifier (currentSubCategory));
}

void List::showEntries()
{
    // The rows are refreshed first because the search below goes through the component's own copy.
    entriesComponent->entriesChanged();
    entriesColumn.setVisible (true);

    // The picked set is marked only in the category and sub-category it was picked from; an entry
    // of the same name elsewhere stays unmarked.
    if (currentCategory != chosenCategory || currentSubCategory != chosenSubCategory)
        return;

    const auto& entries = entriesComponent->getEntries();

    for (int row = 0; row < static_cast<int> (entries.size()); ++row)
        if (entries[static_cast<size_t> (row)] != nullptr && entries[static_cast<size_t> (row)]->name == chosenName)
            entriesComponent->setSelectedRow (row);
}

void List::chooseEntry (int row)
{
    if (currentSubCategory.isEmpty())
        return;

    const auto entries = getSubCategoryEntries();

    // The entries are read afresh, so a row that no longer exists is ignored.
    if (row >= 0 && row < static_cast<int> (entries.size()))
        performSelectionAction (entries[static_cast<size_t> (row)], false);
}

void List::performSelectionAction (std::shared_ptr<const Data::ChordSet> chordSet, bool fromList)
{
    if (chordSet == nullptr)
        return;

    // `setNextEntry` and `setPreviousEntry` start from this name.
    chosenName = chordSet->name;

    if (fromList)
    {
        // The result list can show sets from a category other than the browsed one, as favourites
        // do, so the place is taken from the set itself. If its subfolder is not among the
        // sub-categories, the name is left empty and the index is -1.
        currentCategory = Data::ChordSets::getCategoryFromChordSet (chordSet);
        const auto names = getSubCategories();
        const auto found = std::find (names.begin(), names.end(), chordSet->subfolder);
        const auto valid = found != names.end();
        currentSubCategory = valid ? *found : juce::String();
        subCategoryIndex = valid ? static_cast<int> (found - names.begin()) : -1;
    }
    else
    {
        // A column restored without its menu (a stored progression label) keeps its value.
        if (const auto category = categoryMenu->getSelectedEntry(); category.isNotEmpty())
            currentCategory = category;

        if (const auto subCategory = subCategoryMenu->getSelectedEntry(); subCategory.isNotEmpty())
            currentSubCategory = subCategory;
    }

    chosenCategory = currentCategory;
    chosenSubCategory = currentSubCategory;
    writeStateProperty (Constants::CATEGORY_ID, currentCategory);
    writeStateProperty (Constants::SUB_CATEGORY_ID, currentSubCategory);
    // Comes last: `chordSetChanged` reads both properties back, so they have to be in the state
    // before the model announces the set.
    processor.getBrowseState().setChordSet (chordSet->uuid);
}

void List::writeStateProperty (const juce::String& key, const juce::String& value)
{
    // Written without an undo manager, so browsing adds no undo step. Without a state the value is
    // dropped.
    if (auto* state = processor.getParameterManager().getAPVTS())
        state->state.setProperty (key, value, nullptr);
}

juce::String List::readStateProperty (const juce::String& key) const
{
    const auto* state = processor.getParameterManager().getAPVTS();
    // A missing property gives an empty string, just as a missing state does; `chordSetChanged`
    // takes that as no stored category.
    return state != nullptr ? state->state.getProperty (key).toString() : juce::String();
}

void List::chordSetChanged (State::Browse::ChordSetPtr chordSet)
{
    if (chordSet == nullptr)
        return;

    // The columns are restored from the stored properties, not from the set, so the set shows up
    // where it was picked.
    currentCategory = readStateProperty (Constants::CATEGORY_ID);

    resultList.filterPredicate = nullptr;
    resultList.update();
    resultList.setVisible (false);
    // Sent without a notification: `textEditorTextChanged` would answer an empty text with
    // `chooseCategory`, which selects the first sub-category and loses the one being restored.
    searchField.setText ({}, false);

    if (currentCategory.isEmpty())
    {
        placeholder.setVisible (true);

        for (auto* column : { &subCategoryColumn, &entriesColumn, &allScalesColumn })
            column->setVisible (false);

        return;
    }

    // A stored name that is not in the list leaves the menu row and the category index as they
    // were.
    if (const auto index = categoryNames.indexOf (currentCategory); index >= 0)
    {
        categoryIndex = index;
        categoryMenu->setSelectedRow (index);
        hasSubCategories = index < favouritesIndex;
        allScalesColumn.setVisible (index == allScalesIndex);
    }

    searchField.setVisible (true);
    currentSubCategory = readStateProperty (Constants::SUB_CATEGORY_ID);

    if (currentSubCategory.isEmpty())
    {
        subCategoryColumn.setVisible (false);
    }
    else
    {
        const auto names = getSubCategories();
        const auto labels = getSubCategoryLabels();
        const auto found = std::find (names.begin(), names.end(), currentSubCategory);

        // A progression is stored by its label, the column's row text.
        if (const auto index = found != names.end() ? static_cast<int> (found - names.begin()) : labels.indexOf (currentSubCategory); index >= 0)
        {
            subCategoryIndex = index;
            subCategoryMenu->categoriesChanged();
            subCategoryMenu->setSelectedRow (subCategoryIndex);
            subCategoryColumn.setVisible (true);
        }
    }

    chosenName = chordSet->name;

    if (chosenName.isNotEmpty())
    {
        // Has to be cleared before the lookup, because `getSubCategoryEntries` returns nothing
        // while it is set.
        noCategory = false;
        const auto index = findEntryIndex (chosenName);
        showEntries();
        rebuildFullList();
        resized();
        // Selected after the refresh and the layout; -1 stands for a set that is not among the
        // entries shown.
        entriesComponent->setSelectedRow (index);
    }
    else
    {
        entriesColumn.setVisible (false);
    }

    placeholder.setVisible (false);
}

int List::findEntryIndex (const juce::String& name) const
{
    if (currentSubCategory.isEmpty())
        return -1;

    // Compares names and returns the first match, so of two entries with one name the upper one is
    // found.
    const auto entries = getSubCategoryEntries();

    for (int row = 0; row < static_cast<int> (entries.size()); ++row)
        if (entries[static_cast<size_t> (row)] != nullptr && entries[static_cast<size_t> (row)]->name == name)
            return row;

    return -1;
}

//==============================================================================
void List::setNextEntry()
{
    // The step starts from the picked set within the browsed sub-category. If the user has moved
    // to one that lacks that name, nothing happens.
    const auto index = findEntryIndex (chosenName);

    if (index < 0)
        return;

    const auto count = static_cast<int> (getSubCategoryEntries().size());

    if (index < count - 1)
    {
        entriesComponent->setSelectedRow (index + 1);
        chooseEntry (index + 1);
        scrollToSelectedRow (entriesColumn, index + 1);
        return;
    }

    const auto lastSubCategory = static_cast<int> (getSubCategories().size()) - 1;
    // After the last entry the step goes on to the first entry of the next sub-category. In the
    // last one it returns to that one's own first entry: with five, index 4 gives the smaller of 5
    // and 4, which is 4.
    selectSubCategoryAndEntry (juce::jmin (subCategoryIndex + 1, lastSubCategory), false);
}

void List::setPreviousEntry()
{
    const auto index = findEntryIndex (chosenName);

    if (index < 0)
        return;

    if (index > 0)
    {
        entriesComponent->setSelectedRow (index - 1);
        chooseEntry (index - 1);
        scrollToSelectedRow (entriesColumn, index - 1);
        return;
    }

    // The mirror of `setNextEntry`: before the first entry comes the last one of the sub-category
    // above. In sub-category 0 the larger of -1 and 0 keeps 0, so the step lands on its own last
    // entry.
    selectSubCategoryAndEntry (juce::jmax (subCategoryIndex - 1, 0), true);
}

void List::selectSubCategoryAndEntry (int subCategory, bool lastEntry)
{
    // The menu row is set before an entry is chosen, because `performSelectionAction` takes the
    // sub-category from the menu's selected row.
    subCategoryMenu->setSelectedRow (subCategory);
    chooseSubCategory (subCategory);
    scrollToSelectedRow (subCategoryColumn, subCategory);

    // A sub-category without sets selects nothing.
    const auto count = static_cast<int> (entriesComponent->getEntries().size());
    const auto row = count == 0 ? -1 : (lastEntry ? count - 1 : 0);
    entriesComponent->setSelectedRow (row);

    if (row >= 0)
        chooseEntry (row);

    scrollToSelectedRow (entriesColumn, row);
}

void List::scrollToSelectedRow (juce::Viewport& column, int selectedRow)
{
    // Puts the row at the top of the column, as far as the content allows; -1 scrolls to the
    // start.
    column.setViewPosition (0, selectedRow >= 0 ? selectedRow * rowHeight : 0);
}

void List::resetViews()
{
    const std::pair<Components::ViewportWithScrollbar*, int> columns[] { { &categoryColumn, categoryMenu->getSelectedRow() },
                                                                         { &subCategoryColumn, subCategoryMenu->getSelectedRow() },
                                                                         { &entriesColumn, entriesComponent->getSelectedRow() } };

    for (const auto& [column, row] : columns)
    {
        column->setViewPosition (0, 0);

        if (row >= 0)
            column->scrollToShow (row * rowHeight, (row + 1) * rowHeight);
    }
}

//==============================================================================
void List::rebuildFullList()
{
    // Collects the sets of every category but all scales, moods and favourites, whatever is being
    // browsed; the predicates narrow them down later. Each entry carries its category and set as a
    // `BrowseFinalEntry`, which the predicates and `chooseFromList` read back.
    const auto& chordSets = processor.getTonviaData().chordSets;
    std::vector<Components::TextFavoriteListEntry> entries;

    for (int index = 0; index < categoryNames.size(); ++index)
    {
        if (index == moodsIndex || index == favouritesIndex || index == allScalesIndex)
            continue;

        for (const auto& chordSet : chordSets.getEntriesForCategory (juce::Identifier (categoryNames[index]), {}))
            if (chordSet != nullptr)
                entries.push_back ({ Data::ChordSets::getNameFromChordSet (chordSet, k_stringSeparator),
                                     Data::ChordSets::getShortNameFromChordSet (chordSet),
                                     BrowseFinalEntry { Data::ChordSets::getCategoryFromChordSet (chordSet), chordSet }, true });
    }

    resultList.rebuild (entries);
}

bool List::isListEntry (const Components::TextFavoriteListEntry& entry) const
{
    // The pointer form of `any_cast` gives null for another type instead of throwing, so foreign
    // entries are simply refused.
    return entry.isFinal && std::any_cast<BrowseFinalEntry> (&entry.data) != nullptr;
}

void List::textEditorTextChanged (juce::TextEditor& editor)
{
    const auto text = editor.getText();

    // Typing switches from the columns to the result list. Emptying the field chooses the category
    // again, which brings its columns back with the first sub-category selected.
    if (text.isNotEmpty())
        showSearchList();
    else if (categoryIndex >= 0)
        chooseCategory (categoryIndex);

    // Set after the list was shown, so that the text filters only once the user paused.
    resultList.filterText = text.toStdString();
    // Each change starts the wait anew: three keys 50 ms apart lead to one filtering, 100 ms after
    // the last.
    resultList.stopTimer();
    resultList.startTimer (searchDelayMs);
}

void List::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    textEditorTextChanged (editor);
}

void List::showSearchList()
{
    resultList.repaint();
    searchField.setEnabled (true);
    // The category is read when an entry is tested, not when the predicate is installed.
    // Favourites are matched by their mark across categories, other searches by the category
    // stored in the entry.
    resultList.filterPredicate = [this] (const Components::TextFavoriteListEntry& entry)
    {
        if (! isListEntry (entry))
            return false;

        if (currentCategory == favourites)
            return processor.getFavoritesChordSets().isFavorite (entry.text);

        // The pointer cannot be null here, since `isListEntry` has already checked the type.
        return std::any_cast<BrowseFinalEntry> (&entry.data)->category == currentCategory;
    };
    resultList.update();
    resultList.setVisible (true);
    resultList.toFront (false);
    entriesColumn.setVisible (false);
    subCategoryColumn.setVisible (false);
    // Follows the visibility changes, because a visible result list starts at 300, over the
    // sub-category column's place, instead of at 600.
    resized();
}

void List::showFavoritesList()
{
    resultList.repaint();
    // Cleared without a notification, which would lead back into `chooseCategory` and from there
    // to this method.
    searchField.setText ({}, false);
    // A search text left from before would otherwise go on narrowing the favourites.
    resultList.filterText.clear();
    resultList.stopTimer();
    resultList.startTimer (searchDelayMs);
    resultList.filterPredicate = [this] (const Components::TextFavoriteListEntry& entry)
    { return isListEntry (entry) && processor.getFavoritesChordSets().isFavorite (entry.text); };
    resultList.update();
    resultList.setVisible (true);
    resultList.toFront (false);
    subCategoryColumn.setVisible (false);
    resized();
}

void List::chooseFromList (const std::optional<Components::TextFavoriteListEntry>& entry)
{
    // Yields null both for a cleared selection and for an entry without a chord set, and neither
    // changes the choice.
    const auto* payload = entry ? std::any_cast<BrowseFinalEntry> (&entry->data) : nullptr;

    if (payload == nullptr)
        return;

    // The choice rebuilds and hides this list, whose row is still handling the click.
    juce::MessageManager::callAsync ([list = juce::Component::SafePointer<ChordSetList> (this), chordSet = payload->chordSet]
                                     {
                                         // The page can free this list before the message arrives;
                                         // the safe pointer is null then and the choice is
                                         // dropped.
                                         if (list != nullptr)
                                             list->performSelectionAction (chordSet, true);
                                     });
}

//==============================================================================
void List::importChordSet()
{
    // Kept in a member because the chooser has to live until its callback has run; a local one
    // would close the dialog on return.
    fileChooser = std::make_unique<juce::FileChooser> ("Import file", juce::File(), "*.xml", true);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [list = juce::Component::SafePointer<ChordSetList> (this)] (const juce::FileChooser& chooser)
                              {
                                  if (list != nullptr)
                                      list->importFile (chooser.getResult());
                              });
}

void List::importFile (const juce::File& file)
{
    // A cancelled dialog returns an empty file, which is not reported as a failure.
    if (file == juce::File())
        return;

    if (const auto result = processor.importChordSet (file); result.failed() && showImportFailure)
        showImportFailure (result.getErrorMessage());
}

//==============================================================================
void List::resized()
{
    const auto width = getWidth();
    // The columns use `availableHeight` rather than the component's own height. While it is
    // smaller than a row, the heights derived from it are kept from going below zero for the
    // result list.
    const auto height = availableHeight;
    // The restored rows can be brought into view only once the columns have a height.
    const auto firstLayout = categoryColumn.getHeight() <= 0 && height > 0;

    placeholder.setBounds (683, 99, 226, 32);
    layOutColumn (categoryColumn, { 0, 0, 300, height }, categoryMenu.get(), 300, rowHeight * categoryMenu->getEntries().size());
    layOutColumn (subCategoryColumn, { 300, rowHeight, 300, height - rowHeight }, subCategoryMenu.get(), 300,
                  rowHeight * subCategoryMenu->getEntries().size());
    searchField.setBounds (320, 8, 170, 28);
    importButton.setBounds (850, 8, 170, 28);

    // The entries take the rest of the width: of 1240, 640 are left beside a sub-category column
    // and 940 without one. They start one row down, leaving the top strip to the search field and
    // the import button.
    const auto entriesX = hasSubCategories ? 600 : 300;
    layOutColumn (entriesColumn, { entriesX, rowHeight, width - entriesX, height - rowHeight }, entriesComponent.get(), width - entriesX,
                  rowHeight * static_cast<int> (entriesComponent->getEntries().size()));

    const auto listX = hasSubCategories && ! resultList.isVisible() ? 600 : 300;
    resultList.setBounds (listX, rowHeight, juce::jmax (0, width - listX), juce::jmax (0, height - rowHeight));

    layOutColumn (allScalesColumn, { 300, 0, width - 300, height }, allScalesComponent.get(), width - 300,
                  48 * (allScalesComponent->getNumRows() + 1));

    // Runs last, since scrolling to the selected rows needs the column and content sizes set
    // above.
    if (firstLayout)
        resetViews();
}
} // namespace Tonvia::UI::Layout
