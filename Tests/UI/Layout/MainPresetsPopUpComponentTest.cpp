/*
 * Drives the preset pop-up against preset files on disk and checks what its browse list and preset
 * list show, highlight and load. A fixture writes the files, then builds a processor and the
 * pop-up on it, and deletes the files at the end. The tests act through the fixture: they choose a
 * browse row, type a search or star a key, then read the rows back as text. A counter of state
 * restores on the same processor tells whether a preset has been loaded yet.
 */
#include "Support/ComponentRender.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/MainPresetsPopUpComponent.h"
#include "UI/Layout/StringSeparator.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::ProcessorFixture;

// Preset files of a few categories in the data folder, removed again with the fixture, and the
// pop-up on a processor that has scanned them.
struct PresetsFixture
{
    explicit PresetsFixture (const std::vector<std::pair<juce::String, juce::String>>& presets)
    {
        // Whatever the preset root holds is deleted first, so files left by an aborted run cannot
        // add rows to the lists under test.
        root.deleteRecursively();
        ProcessorFixture maker;
        // One saved state serves as the content of every preset file, so the presets differ only
        // by folder and file name.
        const auto block = ProcessorFixture::save (*maker.processor);
        for (const auto& [category, name] : presets)
        {
            // The category becomes the folder and the name the file: { "Keys", "Bright Piano" } is
            // written to Keys/Bright Piano.t3p below the root.
            const auto file = root.getChildFile (category).getChildFile (name + ".t3p");
            file.getParentDirectory().createDirectory();
            file.replaceWithData (block.getData(), block.getSize());
        }
        // Created only once the files exist, because its scan has to find them. The pop-up and the
        // counter are built on this processor and therefore come after it.
        host = std::make_unique<ProcessorFixture>();
        popUp = std::make_unique<MainPresetsPopUpComponent> (*host->processor);
        popUp->setBounds (0, 0, 1292, 855);
        restores = std::make_unique<Tonvia::Test::RestoreCounter> (*host->processor);
    }

    ~PresetsFixture()
    {
        // Teardown runs against the order of construction: the counter and the pop-up go before
        // the processor they were given.
        restores.reset();
        popUp.reset();
        // The stars are taken back through the processor, so this has to happen before the host is
        // reset.
        for (const auto& key : favourites)
            host->processor->getFavoritesPresets().setFavorite (key, {}, false);
        host.reset();
        root.deleteRecursively();
    }

    PresetManager& presets() { return host->processor->getPresetManager(); }

    juce::StringArray browseTexts()
    {
        juce::StringArray texts;
        for (const auto& entry : popUp->getBrowseList().getShownEntries())
            texts.add (entry.text);
        return texts;
    }

    juce::StringArray shownTexts()
    {
        // The list is updated by hand before it is read, so the result does not depend on when the
        // pop-up would do it.
        popUp->getPresetList().update();
        juce::StringArray texts;
        for (const auto& entry : popUp->getShownPresets())
            texts.add (entry.text);
        return texts;
    }

    void chooseMenu (const juce::String& text)
    {
        // A missing text gives -1 and fails the assertion. That leaves this helper only; the
        // calling test carries on with the earlier menu still chosen.
        const auto row = browseTexts().indexOf (text);
        ASSERT_GE (row, 0) << text;
        popUp->getBrowseList().setSelectedRow (row, true);
    }

    void type (const juce::String& text)
    {
        // The text is set without a change message and the handler is then called directly, so the
        // search is applied once and before this helper returns.
        popUp->getSearchField().setText (text, false);
        popUp->textEditorTextChanged (popUp->getSearchField());
    }

    void star (const juce::String& key)
    {
        // Remembered so that the destructor can remove the star again.
        favourites.push_back (key);
        host->processor->getFavoritesPresets().setFavorite (key, {}, true);
    }

    const juce::File root = Plugin::PluginAudioProcessor::getPresetRootDirectory();
    std::unique_ptr<ProcessorFixture> host;
    std::unique_ptr<MainPresetsPopUpComponent> popUp;
    std::unique_ptr<Tonvia::Test::RestoreCounter> restores;
    std::vector<juce::String> favourites;
};

// The text expected of a preset row: category, separator and name. Rows are compared as a whole,
// so a preset listed under the wrong category fails too.
juce::String entry (const char* category, const char* name)
{
    return juce::String (category) + k_stringSeparator + name;
}

// "Warm" occurs once in each of the three categories, so the matches of a search for it reveal
// which categories were searched.
const std::vector<std::pair<juce::String, juce::String>> library {
    { "Keys", "Bright Piano" }, { "Keys", "Warm Rhodes" }, { "Pads", "Warm Strings" }, { "Pads", "Glass" }, { "User", "My Warm Sketch" }
};

TEST (MainPresetsPopUpComponentTest, AnEmptyFolderGivesOnlyTheFixedMenusAndEmptyViews)
{
    PresetsFixture fixture ({});
    fixture.popUp->setVisible (true);
    EXPECT_EQ (fixture.browseTexts(), (juce::StringArray { "All", "Favourites", "User" }));
    for (const auto* menu : { "All", "Favourites", "User" })
    {
        fixture.chooseMenu (menu);
        EXPECT_TRUE (fixture.shownTexts().isEmpty()) << menu;
    }
}

TEST (MainPresetsPopUpComponentTest, CategoriesListTheirPresetsAndTheUserCategoryIsReachedThroughUser)
{
    PresetsFixture fixture (library);
    fixture.popUp->setVisible (true);
    // User has a folder in the library as well, yet it appears once, among the fixed menus, and is
    // not repeated beside Keys and Pads.
    EXPECT_EQ (fixture.browseTexts(), (juce::StringArray { "All", "Favourites", "User", "Keys", "Pads" }));

    fixture.chooseMenu ("All");
    // The order is by preset name across categories: Bright, Glass, My Warm, Warm Rhodes, Warm
    // Strings.
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("Keys", "Bright Piano"), entry ("Pads", "Glass"), entry ("User", "My Warm Sketch"),
                                                          entry ("Keys", "Warm Rhodes"), entry ("Pads", "Warm Strings") }));
    fixture.chooseMenu ("User");
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("User", "My Warm Sketch") }));
    fixture.chooseMenu ("Pads");
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("Pads", "Glass"), entry ("Pads", "Warm Strings") }));
    EXPECT_FALSE (fixture.popUp->getPresetList().showPrimaryText) << "a category's rows show the names alone";
    Tonvia::Test::renderComponent (*fixture.popUp, "presets_popup_category");
}

TEST (MainPresetsPopUpComponentTest, SearchingFromACategorySpansTheFactoryPresetsUntilCleared)
{
    PresetsFixture fixture (library);
    fixture.popUp->setVisible (true);
    fixture.chooseMenu ("Pads");
    fixture.type ("warm");
    // The search leaves Pads and finds the Keys preset too, but not "My Warm Sketch", which
    // belongs to User.
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("Keys", "Warm Rhodes"), entry ("Pads", "Warm Strings") }));

    fixture.type ("");
    // Clearing the text brings back the category chosen before the search, including Glass, which
    // does not match "warm".
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("Pads", "Glass"), entry ("Pads", "Warm Strings") }));

    fixture.chooseMenu ("User");
    fixture.type ("warm");
    // Started from User, the same search stays within the user presets.
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("User", "My Warm Sketch") }));

    fixture.chooseMenu ("All");
    fixture.type ("glass");
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("Pads", "Glass") }));
    Tonvia::Test::renderComponent (*fixture.popUp, "presets_popup_search");
}

TEST (MainPresetsPopUpComponentTest, OpeningHighlightsTheCurrentPresetWithoutLoadingIt)
{
    PresetsFixture fixture (library);
    // Set before the pop-up is shown, since opening is the moment at which the highlighted rows
    // are picked.
    fixture.presets().setCurrentPreset (fixture.root.getChildFile ("Pads").getChildFile ("Warm Strings.t3p"), "Pads");
    fixture.popUp->setVisible (true);
    // A load posted by the highlighting would run here, so the count of zero below also covers
    // delayed loads.
    Tonvia::Test::drainPostedMessages();

    EXPECT_EQ (fixture.popUp->getBrowseList().getSelectedRowEntry()->text, "Pads");
    const auto selected = fixture.popUp->getPresetList().getSelectedRowEntry();
    ASSERT_TRUE (selected.has_value());
    EXPECT_EQ (selected->text, entry ("Pads", "Warm Strings"));
    EXPECT_EQ (fixture.restores->restores, 0);
    EXPECT_TRUE (fixture.popUp->isVisible());
}

TEST (MainPresetsPopUpComponentTest, AStarKeyedByItsEntryTextListsThePresetUnderFavourites)
{
    PresetsFixture fixture (library);
    fixture.star (entry ("Keys", "Warm Rhodes"));
    // A key without its category matches no entry text, so this star adds nothing to Favourites.
    fixture.star ("Warm Strings");
    fixture.popUp->setVisible (true);
    fixture.chooseMenu ("Favourites");
    EXPECT_EQ (fixture.shownTexts(), (juce::StringArray { entry ("Keys", "Warm Rhodes") }));
}

TEST (MainPresetsPopUpComponentTest, AChoiceHidesThePopUpThenLoadsThePreset)
{
    PresetsFixture fixture (library);
    fixture.popUp->setVisible (true);
    fixture.chooseMenu ("Keys");
    const auto shown = fixture.shownTexts();
    // Sorted by name, Keys holds Bright Piano in row 0 and Warm Rhodes in row 1, the row selected
    // next.
    ASSERT_EQ (shown[1], entry ("Keys", "Warm Rhodes"));

    fixture.popUp->getPresetList().setSelectedRow (1, true);
    EXPECT_FALSE (fixture.popUp->isVisible());
    EXPECT_EQ (fixture.restores->restores, 0) << "nothing loads inside the list's callback";

    Tonvia::Test::drainPostedMessages();
    // The second round delivers what was posted while the first was being handled.
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (fixture.restores->restores, 1);
    EXPECT_EQ (fixture.presets().getCurrentPreset().getPresetName().toString(), "Warm Rhodes");

    // Reopened, the loaded preset is the highlighted one.
    fixture.popUp->setVisible (true);
    EXPECT_EQ (fixture.popUp->getBrowseList().getSelectedRowEntry()->text, "Keys");
    EXPECT_EQ (fixture.popUp->getPresetList().getSelectedRowEntry()->text, entry ("Keys", "Warm Rhodes"));
    // Still one: highlighting the loaded preset on reopening does not load it again.
    EXPECT_EQ (fixture.restores->restores, 1);
}
} // namespace
} // namespace Tonvia::UI::Layout
