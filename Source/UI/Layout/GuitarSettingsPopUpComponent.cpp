/*
 * Lets the user narrow down to a fretboard tuning through linked menu columns. The menus hold no
 * lists of their own here: each asks its entriesProvider, which reads the current selection
 * fields. A handler therefore updates its field first, then calls menuEntriesChanged() on the
 * menus that depend on it, then lays out the columns. The last step hands the tuning's uuid to the
 * fretboard model, which Fretboard observes.
 */
#include "UI/Layout/GuitarSettingsPopUpComponent.h"

#include "Data/FretboardTunings.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Layout/MenuColumns.h"

namespace Tonvia::UI::Layout
{
GuitarSettingsPopUpComponent::GuitarSettingsPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse),
      processor (processorToUse),
      settingsMenu (processorToUse),
      categoryMenu (processorToUse),
      tuningMenu (processorToUse)
{
    tuningMenu.setHasRightStroke (false);
    addMenuColumn (*this, settingsColumn, settingsMenu);
    addMenuColumn (*this, categoryColumn, categoryMenu);
    addMenuColumn (*this, tuningColumn, tuningMenu);
    // Hidden until selectSetting() shows it; until then resized() gives its space to the tuning
    // column.
    categoryColumn.setVisible (false);

    // The tunings are grouped before the menus are wired, because the tuning menu's provider reads
    // these groups.
    loadTunings();
    createMenu();
    setWindowSize (800, 538);
    setTitleLabel ("Guitar Settings");
}

GuitarSettingsPopUpComponent::~GuitarSettingsPopUpComponent() = default;

void GuitarSettingsPopUpComponent::loadTunings()
{
    // The catalogue's id order is the data's order.
    Data::FretboardTunings::initFretboardTuningsFromJSON();
    // Emptying the groups first keeps a second load from listing each tuning twice.
    tuningsByCategory.clear();
    for (const auto& [id, tuning] : Data::FretboardTunings::fretboardTuningsById)
        tuningsByCategory[tuning.category].push_back (tuning);
}

const std::vector<Data::FretboardTuning>& GuitarSettingsPopUpComponent::getTunings (const juce::String& category) const
{
    // A static empty list lets an unknown category return a reference too. References to real
    // groups hold only until loadTunings() runs again.
    static const std::vector<Data::FretboardTuning> none;
    const auto found = tuningsByCategory.find (category);
    return found != tuningsByCategory.end() ? found->second : none;
}

void GuitarSettingsPopUpComponent::createMenu()
{
    // The callbacks capture this, which is sound because the menus are members and go away with
    // the pop-up.
    settingsMenu.entriesProvider = [this] { return settingNames; };
    settingsMenu.onRowSelected = [this] (int row) { selectSetting (row); };
    categoryMenu.entriesProvider = [this] { return categoryNames; };
    categoryMenu.onRowSelected = [this] (int row) { selectCategory (row); };
    tuningMenu.entriesProvider = [this]
    {
        juce::StringArray names;
        // Any other setting leaves the list of tunings empty.
        if (selectedSetting == "Tuning")
            for (const auto& tuning : getTunings (selectedCategory))
                names.add (tuning.name);
        return names;
    };
    tuningMenu.onRowSelected = [this] (int row) { selectTuning (row); };

    settingsMenu.menuEntriesChanged();
    categoryMenu.menuEntriesChanged();
    tuningMenu.menuEntriesChanged();
    settingsMenu.setSelectedRow (0, false);
}

void GuitarSettingsPopUpComponent::selectSetting (int row)
{
    selectedSetting = settingNames[row];
    selectedSettingRow = row;
    if (selectedSetting == "Tuning")
    {
        categoryMenu.menuEntriesChanged();
        // The reload drops the marks: the category in force stays marked.
        categoryMenu.setSelectedRow (categoryNames.indexOf (selectedCategory), false);
        tuningMenu.menuEntriesChanged();
        // Must come before resized(), which checks this visibility to choose between two and three
        // columns.
        categoryColumn.setVisible (true);
    }
    resized();
}

void GuitarSettingsPopUpComponent::selectCategory (int row)
{
    // Set before the reload, since the tuning menu's provider looks up this name. Row 3, for
    // example, selects "Bass".
    selectedCategory = categoryNames[row];
    selectedCategoryRow = row;
    tuningMenu.menuEntriesChanged();
    resized();
}

void GuitarSettingsPopUpComponent::selectTuning (int row)
{
    const auto& tunings = getTunings (selectedCategory);
    // The row indexes the same list the menu's names came from, so it is valid only for the
    // current category; a row outside it is ignored and the model keeps its tuning.
    if (selectedSetting != "Tuning" || row < 0 || row >= static_cast<int> (tunings.size()))
        return;

    selectedTuningRow = row;
    processor.getFretboardModel().setFretboardTuningUuid (tunings[static_cast<size_t> (row)].uuid);
}

void GuitarSettingsPopUpComponent::visibilityChanged()
{
    // Runs on hiding as well as on showing. The row stays -1 until a setting is chosen, so before
    // that nothing is reloaded.
    if (selectedSettingRow >= 0)
        selectSetting (selectedSettingRow);
}

void GuitarSettingsPopUpComponent::paint (juce::Graphics& g)
{
    Components::PopUpComponent::paint (g);
}

void GuitarSettingsPopUpComponent::resized()
{
    Components::PopUpComponent::resized();
    const auto content = contentBounds.toNearestInt();
    const auto x = content.getX(), y = content.getY(), w = content.getWidth(), h = content.getHeight();
    // The first two columns take up to 256 pixels each and the tunings get the rest: a content
    // width of 800 gives 256, 256 and 288, or 256 and 544 while the category column is hidden. At
    // 400 the split is 256, 144 and 0.
    const auto s = juce::jmin (w, 256);

    placeMenuColumn (settingsColumn, settingsMenu, { x, y, s, h });
    if (categoryColumn.isVisible())
    {
        const auto c = juce::jmin (w - s, 256);
        placeMenuColumn (categoryColumn, categoryMenu, { x + s, y, c, h });
        placeMenuColumn (tuningColumn, tuningMenu, { x + s + c, y, w - s - c, h });
    }
    else
    {
        placeMenuColumn (tuningColumn, tuningMenu, { x + s, y, w - s, h });
    }
}
} // namespace Tonvia::UI::Layout
