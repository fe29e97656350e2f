/*
 * Lets the user pick a sound or effect for one engine slot through up to three columns. The
 * constructor builds one flat list of every entry, and each menu only puts another filter on it. A
 * base menu row sets the current menu, a level-one row narrows it to a category or maker, and the
 * search text filters further. Picking a final row hands its payload to one of three open methods,
 * which look up the engine by the inherited settings and set its instrument or insert. Those
 * settings must describe the slot before the pop-up is shown, because showing it rebuilds the
 * menus and marks the current choice from them.
 */
#include "UI/Layout/PluginsPopUpComponent.h"

#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PluginProcessor.h"
#include "Sampler/SoundManager.h"
#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"
#include "pluginmanager/PluginManager.h"

namespace Tonvia::UI::Layout
{
using Components::TextFavoriteListEntry;
using Components::TextListEntry;

namespace
{
// The width of the base menu and of level one; the final list takes what remains.
constexpr int columnWidth = 256;
constexpr int searchDelayMs = 100;
// The instrument id of a plug-in that failed to load.
constexpr auto failedLoadId = "garbage";

// Either match is enough to leave a plug-in out of the instrument and effect lists. The name test
// is case-sensitive and matches anywhere in the name.
bool isOwnPlugin (const juce::PluginDescription& description)
{
    return description.manufacturerName == Config::CompanyName || description.descriptiveName.contains (Config::ProductName);
}

TextFavoriteListEntry makeEntry (const juce::String& text, const juce::String& displayName, FinalEntry payload, bool hasFavourite)
{
    return { text, displayName, std::move (payload), hasFavourite };
}

// A hosted plug-in's entry: shown with its format, keyed by its maker.
TextFavoriteListEntry makePluginEntry (const PluginsPopUpComponent::PluginInfo& info, bool isInstrument)
{
    // A plug-in "Foo" of format "VST3" is shown as "Foo (VST3)", which keeps two formats of one
    // plug-in apart.
    auto displayName = info.name;
    if (info.format.isNotEmpty())
        displayName << " (" << info.format << ")";

    // An item without a maker can be no favourite and is not listed. The "No Instrument" row of
    // getExternalInstruments() is such an item: it appears in the Instruments menu, while All
    // shows the one that rebuildFullList() adds first.
    const auto hasMaker = info.manufacturer.isNotEmpty();
    FinalEntry payload { info, false, isInstrument, ! isInstrument, {}, hasMaker };
    // This text is also the key under which favourites are looked up, so each format is a
    // favourite of its own. Without a maker the separator is left out as well.
    return makeEntry (hasMaker ? info.manufacturer + Plugin::Constants::MOTIONS_STRING_SEPARATOR + displayName : displayName, displayName,
                      std::move (payload), hasMaker);
}
} // namespace

PluginsPopUpComponent::PluginsPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse),
      processor (processorToUse),
      searchField ("Search..."),
      baseMenuList (processorToUse),
      levelOneList (processorToUse),
      finalList (processorToUse, processorToUse.getFavoritesPlugins())
{
    setWindowSize (800, 538);
    setTitleLabel ("Sounds");

    for (auto* list : { &baseMenuList, &levelOneList })
        list->setScrollbarShowing (false);
    finalList.setScrollbarShowing (false);
    addAndMakeVisible (baseMenuList);

    const auto payload = [] (const std::optional<TextListEntry>& row) { return row ? std::any_cast<int> (row->data) : -1; };
    baseMenuList.onSelectionChanged = [this, payload] (auto row)
    {
        // Deselecting reports no row and must not choose a menu; visibilityChanged() deselects on
        // each showing.
        if (row)
            selectBaseMenu (static_cast<BaseMenu> (payload (row)));
    };
    // Clicking the row that is already selected starts its menu again, with the search and the
    // level-one choice cleared.
    baseMenuList.onSelectedRowClicked = baseMenuList.onSelectionChanged;
    levelOneList.onSelectionChanged = [this] (auto row)
    {
        if (! row)
            return;
        // The text must be stored before the call below, because the filter takes a copy of it.
        levelOneText = row->text;
        finalList.showPrimaryText = false;
        showFinalSelectionList();
        resized();
    };
    finalList.onSelectionChanged = [this] (auto row)
    {
        if (! row)
            return;
        // Each row's payload must be a FinalEntry, or this cast throws.
        const auto& entry = std::any_cast<const FinalEntry&> (row->data);
        if (entry.isInternalSound)
            openInternalSound (entry.info);
        else if (entry.isExternalInstrument)
            openExternalInstrument (entry.info);
        else
            openExternalAudioFX (entry.info);
        // Hiding leads to visibilityChanged(), which deselects the row, so the same entry can be
        // chosen again next time. That deselection comes back here without a row and is ignored.
        setVisible (false);
    };

    rebuildBaseMenu();
    addChildComponent (levelOneList);
    addChildComponent (finalList);
    rebuildFullList();

    addAndMakeVisible (searchField);
    searchField.addListener (this);
}

PluginsPopUpComponent::~PluginsPopUpComponent()
{
    searchField.removeListener (this);
}

//==============================================================================
std::vector<PluginsPopUpComponent::PluginInfo> PluginsPopUpComponent::getExternalPlugins (bool instrumentsWanted) const
{
    auto& manager = processor.getPluginManager();
    // The list is built before it is read, so the entries come from the manager's current cache.
    manager.buildPluginList (false);

    std::vector<PluginInfo> plugins;
    for (const auto& description : manager.getAvailablePlugins())
        if (description.isInstrument == instrumentsWanted && ! isOwnPlugin (description))
            plugins.push_back ({ description.descriptiveName, description.manufacturerName, description.createIdentifierString(),
                                 description.pluginFormatName });

    // Code-point order, so that one name's formats stand together, sorted too.
    std::sort (plugins.begin(), plugins.end(),
               [] (const PluginInfo& a, const PluginInfo& b)
               {
                   const auto byName = a.name.compare (b.name);
                   return byName != 0 ? byName < 0 : a.format.compare (b.format) < 0;
               });
    return plugins;
}

std::vector<PluginsPopUpComponent::PluginInfo> PluginsPopUpComponent::getExternalInstruments()
{
    auto plugins = getExternalPlugins (true);
    // Inserted after the sort, so it stays on top whatever the plug-ins are called.
    plugins.insert (plugins.begin(), PluginInfo { "No Instrument", {}, {}, {} });
    return plugins;
}

std::vector<PluginsPopUpComponent::PluginInfo> PluginsPopUpComponent::getExternalAudioFX() const
{
    return getExternalPlugins (false);
}

std::set<juce::String> PluginsPopUpComponent::getManufacturers()
{
    auto& manager = processor.getPluginManager();
    manager.buildPluginList (false);

    // The set drops duplicates and sorts: a maker with three instruments gives one row.
    std::set<juce::String> makers;
    for (const auto& description : manager.getAvailablePlugins())
        if (description.isInstrument == settings.isInstrument)
            makers.insert (description.manufacturerName);
    return makers;
}

void PluginsPopUpComponent::rebuildFullList()
{
    fullList.clear();
    // This entry counts as a built-in sound with an empty id, so picking it makes
    // openInternalSound() clear the instrument. Being first, it is also what markCurrentChoice()
    // finds for an engine whose instrument id is empty.
    fullList.push_back (makeEntry ("No Instrument", "No Instrument", FinalEntry { {}, true, false, false, {}, true }, false));

    auto& sounds = processor.getSoundManager();
    for (const auto& [name, uid] : sounds.getSounds())
    {
        const auto category = sounds.getCategoryNames()[sounds.getCategoryForSoundUid (uid)];
        const PluginInfo info { name, Plugin::Constants::INTERNAL_SOUNDS_MANU, Sampler::SoundManager::getIdStrForInternalUid (uid), {} };
        const auto separator = Plugin::Constants::MOTIONS_STRING_SEPARATOR;
        // The full text joins group, category and name, and the favourites are looked up by it.
        // The row itself shows only the name.
        fullList.push_back (makeEntry ("Internal Sounds" + separator + category + separator + name, name,
                                       FinalEntry { info, true, false, false, category, true }, true));
    }

    for (const auto& info : getExternalInstruments())
        fullList.push_back (makePluginEntry (info, true));

    // The counterpart for insert slots. When its empty id matches no available plug-in,
    // openExternalAudioFX() empties the slot.
    fullList.push_back (makeEntry ("No Insert", "No Insert", FinalEntry { { "No Insert", {}, {}, {} }, false, false, true, {}, true }, false));

    for (const auto& info : getExternalAudioFX())
        fullList.push_back (makePluginEntry (info, false));

    finalList.clear();
    finalList.rebuild (fullList);
}

void PluginsPopUpComponent::rebuildBaseMenu()
{
    setTitleLabel (settings.isInstrument ? "Sounds" : "Effects");

    // markCurrentChoice() selects these rows by position, so a change of order must be made there
    // too: row 2 is internalSounds or audioFX, row 3 of an instrument slot is instruments.
    const std::vector<BaseMenu> menus = settings.isInstrument ? std::vector<BaseMenu> { all, favourites, internalSounds, instruments, manufacturer }
                                                              : std::vector<BaseMenu> { all, favourites, audioFX, manufacturer };
    std::vector<TextListEntry> rows;
    // The value travels with the row because it can differ from the row number: audioFX is 4 but
    // stands in row 2. It is stored as an int because the handler casts to int, and any_cast would
    // throw on the enum type. The names are looked up by the same value and must keep the enum's
    // order.
    for (const auto menu : menus)
        rows.push_back ({ baseMenuNames[menu], {}, static_cast<int> (menu), false });
    baseMenuList.rebuild (rows);
}

void PluginsPopUpComponent::rebuildLevelOne()
{
    juce::StringArray names;
    if (currentMenu == manufacturer)
        for (const auto& maker : getManufacturers())
            names.add (maker);
    else
        names = Plugin::Constants::CATEGORY_SOUNDS;

    std::vector<TextListEntry> rows;
    // A category's row number is its index in CATEGORY_SOUNDS, and markCurrentChoice() relies on
    // that.
    for (int i = 0; i < names.size(); ++i)
        rows.push_back ({ names[i], {}, i, false });
    levelOneList.rebuild (rows);
}

//==============================================================================
bool PluginsPopUpComponent::isOfSlotKind (const FinalEntry& entry) const
{
    return settings.isInstrument ? entry.isInternalSound || entry.isExternalInstrument : entry.isExternalAudioFX;
}

void PluginsPopUpComponent::showList (std::function<bool (const TextFavoriteListEntry&, const FinalEntry&)> filter)
{
    // The predicate stays in the list after this call returns, so the filters passed in hold
    // copies of the menu and the level-one text, not references to locals.
    finalList.filterPredicate = [this, filter = std::move (filter)] (const TextFavoriteListEntry& row)
    {
        const auto& entry = std::any_cast<const FinalEntry&> (row.data);
        // The slot kind is tested first, so a filter need not care whether it serves an instrument
        // or an insert slot.
        return isOfSlotKind (entry) && filter (row, entry);
    };
    finalList.update();
    finalList.setVisible (true);
    resized();
}

void PluginsPopUpComponent::hideFinalList()
{
    finalList.filterPredicate = nullptr;
    finalList.update();
    finalList.setVisible (false);
}

void PluginsPopUpComponent::restartSearch (const juce::String& text)
{
    finalList.filterText = text.toStdString();
    // Each call starts the delay anew, so keys typed less than 100 ms apart share one timer tick.
    finalList.startTimer (searchDelayMs);
}

void PluginsPopUpComponent::selectBaseMenu (BaseMenu menu)
{
    // Both fields are set before the switch, because the methods called there copy them into their
    // filters.
    currentMenu = menu;
    levelOneText.clear();

    // Deselected before the rows change, since the same row number would then mean another entry.
    finalList.setSelectedRow (-1, false);
    hideFinalList();
    searchField.clear();
    // The filter text is emptied here so that search() ignores the field's later report of an
    // empty text. With the old text still in place, that report could choose the menu again and
    // undo a level-one choice made meanwhile.
    restartSearch ({});

    switch (menu)
    {
        case all: showSearchList(); break;
        case favourites: showFavoritesList(); break;
        case internalSounds:
        case manufacturer:
            // The final list stays hidden here until a level-one row is chosen.
            levelOneList.setVisible (true);
            rebuildLevelOne();
            break;
        case instruments:
        case audioFX:
            // These menus have no second level, so the final list opens at once and takes that
            // column too.
            levelOneList.setVisible (false);
            finalList.showPrimaryText = false;
            showFinalSelectionList();
            break;
        case noMenu: break;
    }

    // The two menus with a second level have not gone through showList(), so the columns are laid
    // out here.
    resized();
}

void PluginsPopUpComponent::showSearchList()
{
    finalList.showPrimaryText = true;
    searchField.setEnabled (true);
    levelOneList.setVisible (false);

    // Copied because the filter must keep to the menu it was made for, even after currentMenu
    // changes.
    const auto menu = currentMenu;
    showList (
        [menu] (const TextFavoriteListEntry&, const FinalEntry& entry)
        {
            if (! entry.listed)
                return false;
            switch (menu)
            {
                case all:
                // A search from the Manufacturer menu covers all makers, whichever one was chosen
                // before.
                case manufacturer: return true;
                case internalSounds: return entry.isInternalSound;
                case instruments: return entry.isExternalInstrument;
                case audioFX: return entry.isExternalAudioFX;
                // Favourites have their own filter in showFavoritesList(), and search() returns
                // before it gets here without a menu.
                case favourites:
                case noMenu: break;
            }
            return false;
        });
}

void PluginsPopUpComponent::showFavoritesList()
{
    finalList.showPrimaryText = true;
    searchField.clear();
    restartSearch ({});
    levelOneList.setVisible (false);

    // The favourites are asked each time the filter runs, so a change to them counts at the list's
    // next update.
    auto& pluginFavourites = processor.getFavoritesPlugins();
    showList ([&pluginFavourites] (const TextFavoriteListEntry& row, const FinalEntry& entry)
              { return entry.listed && pluginFavourites.isFavorite (row.text); });
}

void PluginsPopUpComponent::showFinalSelectionList()
{
    searchField.setEnabled (true);
    restartSearch ({});

    const auto menu = currentMenu;
    const auto chosen = levelOneText;
    showList (
        [menu, chosen] (const TextFavoriteListEntry&, const FinalEntry& entry)
        {
            switch (menu)
            {
                // "No Instrument" has an empty category, so it does not turn up under a named one.
                case internalSounds: return entry.isInternalSound && entry.category == chosen;
                // The listed flag is not tested here, so instruments without a maker and the
                // hosted "No Instrument" show in this menu.
                case instruments: return entry.isExternalInstrument;
                case audioFX: return entry.isExternalAudioFX;
                // A maker of both instruments and effects shows only those of the slot's kind,
                // because showList() has already dropped the others.
                case manufacturer: return entry.info.manufacturer == chosen;
                case all:
                case favourites:
                case noMenu: break;
            }
            return false;
        });
}

//==============================================================================
void PluginsPopUpComponent::search (const juce::String& text)
{
    // Clearing the field reports an empty text later: nothing changed then.
    if (currentMenu == noMenu || (text.isEmpty() && finalList.filterText.empty()))
        return;

    restartSearch (text);

    // These two menus keep their filter while the user types; only the text changes.
    if (currentMenu == all || currentMenu == favourites)
        return;

    // Elsewhere a text widens the list to the whole menu. With a sound category chosen, typing "a"
    // hides level one and searches all built-in sounds; deleting it starts Internal Sounds again
    // with no category chosen.
    if (text.isNotEmpty())
        showSearchList();
    else
        selectBaseMenu (currentMenu);
}

void PluginsPopUpComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    search (editor.getText());
}

void PluginsPopUpComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    search (editor.getText());
}

//==============================================================================
Playback::PlaybackEngine* PluginsPopUpComponent::getEngine() const
{
    // The engine is looked up for each use and not kept, as the manager may be gone by the next
    // one. Callers must handle null.
    const auto manager = processor.getPlaybackEngine().lock();
    return manager != nullptr ? manager->getEngine (static_cast<unsigned int> (settings.engineUid)) : nullptr;
}

void PluginsPopUpComponent::openInternalSound (const PluginInfo& info) const
{
    auto* engine = getEngine();
    if (engine == nullptr)
        return;

    // An empty id means no instrument: nothing is loaded, and the engine is given the empty id
    // below.
    if (info.identifier.isNotEmpty())
    {
        auto& sounds = processor.getSoundManager();
        // The item carries only the id string, so the sound is found by turning each uid into its
        // string. Its samples are requested before the engine gets the id.
        for (const auto& [name, uid] : sounds.getSounds())
            if (juce::String (Sampler::SoundManager::getIdStrForInternalUid (uid)) == info.identifier)
                sounds.loadSelectedSoundSamples (uid);
    }

    engine->setInstrumentId (info.identifier);
}

void PluginsPopUpComponent::openExternalInstrument (const PluginInfo& info) const
{
    auto* engine = getEngine();
    if (engine == nullptr)
        return;

    if (const auto description = processor.getPluginManager().findDescriptionFromUniqueString (info.identifier))
    {
        // Loading a plug-in opens its window already; only the loaded one is asked again.
        const auto id = description->createIdentifierString();
        // Compared before the id is set; afterwards the two would match for a newly chosen plug-in
        // as well.
        const auto loaded = engine->getInstrumentId() == id;
        engine->setInstrumentId (id);
        if (loaded)
            engine->showExternalInstrumentWindow();
    }
    else
    {
        engine->setInstrumentId ({});
    }
}

void PluginsPopUpComponent::openExternalAudioFX (const PluginInfo& info) const
{
    auto* engine = getEngine();
    if (engine == nullptr)
        return;

    if (processor.getPluginManager().findDescriptionFromUniqueString (info.identifier).has_value())
    {
        // As with instruments, the comparison must come before the slot is changed.
        const auto loaded = engine->getInsertId (settings.insertIndex) == info.identifier;
        engine->setInsertId (info.identifier, settings.insertIndex);
        if (loaded)
            engine->showExternalPluginWindow (settings.insertIndex);
    }
    else
    {
        engine->setInsertId ({}, settings.insertIndex);
    }
}

//==============================================================================
void PluginsPopUpComponent::visibilityChanged()
{
    // This runs on hiding too, so no old choice is still selected at the next showing.
    finalList.setSelectedRow (-1, false);
    if (! isVisible())
        return;

    // The pop-up may have served the other slot kind last time, so title and rows are made again.
    // The mark comes last because it selects among these new rows.
    rebuildBaseMenu();
    baseMenuList.setSelectedRow (-1, false);
    hideFinalList();
    markCurrentChoice();
}

void PluginsPopUpComponent::markCurrentChoice()
{
    const auto* engine = getEngine();
    if (engine == nullptr)
        return;

    // An insert slot marks its own effect, an instrument slot the instrument.
    const auto current = settings.isInstrument ? engine->getInstrumentId() : engine->getInsertId (settings.insertIndex);
    if (current == failedLoadId)
        return;

    // The first match wins, and only among entries of the slot's kind.
    const auto found = std::find_if (fullList.begin(), fullList.end(),
                                     [this, &current] (const TextFavoriteListEntry& row)
                                     {
                                         const auto& entry = std::any_cast<const FinalEntry&> (row.data);
                                         return isOfSlotKind (entry) && entry.info.identifier == current;
                                     });
    if (found == fullList.end())
        return;

    const auto& entry = std::any_cast<const FinalEntry&> (found->data);
    if (entry.isInternalSound)
    {
        // The base menu goes first: choosing it rebuilds the level-one rows, among which the
        // category is then selected.
        baseMenuList.setSelectedRow (2, true);
        levelOneList.setSelectedRow (Plugin::Constants::CATEGORY_SOUNDS.indexOf (entry.category), true);
    }
    else
    {
        // Instruments in the instrument menu, AudioFX in the effect menu: both the third row.
        baseMenuList.setSelectedRow (settings.isInstrument ? 3 : 2, true);
    }

    // Row numbers count the filtered entries, not fullList: the tenth entry of the full list may
    // be row 0 here.
    const auto& shown = finalList.getShownEntries();
    for (size_t row = 0; row < shown.size(); ++row)
    {
        const auto& candidate = std::any_cast<const FinalEntry&> (shown[row].data);
        if (candidate.info.identifier == entry.info.identifier && candidate.info.format == entry.info.format)
        {
            // This only marks the row. If the selection handler ran, it would open the entry again
            // and close the pop-up.
            finalList.setSelectedRow (static_cast<int> (row), false);
            break;
        }
    }
}

//==============================================================================
void PluginsPopUpComponent::paint (juce::Graphics& g)
{
    PopUpComponent::paint (g);
}

void PluginsPopUpComponent::paintOverChildren (juce::Graphics& g)
{
    PopUpComponent::paintOverChildren (g);

    g.setColour (Stylesheet::Colours::PopUpMenuStroke);
    // Drawn after the children, as the lists would otherwise cover the line on their last pixel
    // column.
    for (auto* list : { &baseMenuList, &levelOneList })
        if (list->isVisible() && list->getNumRows() > 0)
            g.fillRect (list->getRight() - 1, list->getY(), 1, list->getHeight());
}

void PluginsPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto window = windowBounds.toNearestInt();
    auto content = contentBounds.toNearestInt();
    searchField.setBounds (window.getX() + 16, window.getY() + 19, 182, 28);

    baseMenuList.setBounds (content.removeFromLeft (columnWidth));
    // The column is cut off even while level one is hidden, because its left edge is needed below.
    const auto levelOne = content.removeFromLeft (columnWidth);
    levelOneList.setBounds (levelOne);
    // With level one hidden the final list starts 256 pixels from the content's left edge,
    // otherwise 512. The right edge is the same in both cases.
    finalList.setBounds (levelOneList.isVisible() ? content : content.withLeft (levelOne.getX()));
}
} // namespace Tonvia::UI::Layout
