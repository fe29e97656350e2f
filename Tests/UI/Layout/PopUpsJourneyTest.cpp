/*
 * Plays a user's session in one test, from an emptied data folder to a tour of the pop-ups. It
 * installs the scanner tools, saves a fixture preset, stores preferences and rescans the plug-ins,
 * then reopens the editor, loads the preset and views the chord charts. One processor lives
 * through the whole run while the editor is closed and opened again, so references into an editor
 * hold only until it is reset. Results are read back from files, the plug-in cache and the
 * processor as well as from the components.
 */
#include "Plugin/PluginEditor.h"
#include "Plugin/PopUpManager.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/OpenEditor.h"
#include "Support/ProcessorFixture.h"
#include "UI/Components/PresetCombo.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/ChordSetList.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Style/Tooltips.h"
#include "Utilities/Constants.h"

#include "pluginmanager/PluginManager.h"
#include "pluginmanager/PluginScanner.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::OpenEditor;
using Tonvia::Test::ProcessorFixture;
using pluginmanager::PluginScanner;

constexpr auto synthv1Uri = "http://synthv1.sourceforge.net/lv2";
constexpr double bar = 3840.0;

juce::File fromEnvironment (const char* variable)
{
    // An unset variable yields an empty File, so the copy made from it fails and the assertion
    // around that copy reports it.
    const char* value = std::getenv (variable);
    return value != nullptr ? juce::File (value) : juce::File();
}

// Searches depth first and returns the first match, trying each child before its descendants. With
// no predicate given, the type alone decides.
template <typename Wanted>
Wanted* findChild (juce::Component& parent, const std::function<bool (Wanted&)>& matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*> (child); wanted != nullptr && (! matches || matches (*wanted)))
            return wanted;
        if (auto* nested = findChild<Wanted> (*child, matches))
            return nested;
    }
    return nullptr;
}

template <typename PopUp>
PopUp& popUpOf (Plugin::PluginEditor& editor)
{
    for (auto* popUp : editor.getPopUpManager().getPopUpComponents())
        if (auto* wanted = dynamic_cast<PopUp*> (popUp))
            return *wanted;
    // The function returns a reference and so has no null to give back. The exception ends the
    // test with a message in place of a crash further on.
    throw std::logic_error ("no such pop-up");
}

// Reads the cache through the scanner's own loader. An unreadable cache and a missing plug-in both
// give false, so callers can't tell the two apart.
bool cacheLists (const juce::String& identifier)
{
    juce::Array<juce::PluginDescription> cached;
    if (! PluginScanner::loadFromCache (cached))
        return false;
    for (const auto& description : cached)
        if (description.fileOrIdentifier == identifier)
            return true;
    return false;
}

// A user's session with the real editor on the display: the settings stored and the plug-ins
// rescanned, a preset chosen, the chord charts of the main track, and every pop-up seen.
TEST (PopUpsJourney, SettingsRescanPresetsAndChartsInTheEditor)
{
    // The probe and the scanner where the installed plug-in keeps them.
    const auto dataFolder = PluginScanner::getDataFolder();
    // Starts from an empty folder, so nothing left there by an earlier run can make the rescan
    // look successful.
    dataFolder.deleteRecursively();
    ASSERT_TRUE (dataFolder.createDirectory());
    ASSERT_TRUE (fromEnvironment ("TONVIA_VINTOR").copyFileTo (PluginScanner::getFileProbeTool()));
    // Both tools are started as programs, so each is given execute permission after the copy.
    ASSERT_TRUE (PluginScanner::getFileProbeTool().setExecutePermission (true));
    ASSERT_TRUE (fromEnvironment ("TONVIA_QUENBAR").copyFileTo (Plugin::Constants::getPluginScanner()));
    ASSERT_TRUE (Plugin::Constants::getPluginScanner().setExecutePermission (true));

    // A fixture preset in "Pads".
    const auto warm = Plugin::PluginAudioProcessor::getPresetRootDirectory().getChildFile ("Pads/Warm.t3p");
    {
        // A separate processor makes the preset's data and is gone at the end of this block,
        // before the one under test is built. It holds no chords, which is why the charts need new
        // ones after the load.
        ProcessorFixture maker;
        const auto block = ProcessorFixture::save (*maker.processor);
        ASSERT_TRUE (warm.getParentDirectory().createDirectory());
        ASSERT_TRUE (warm.replaceWithData (block.getData(), block.getSize()));
    }

    ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    // Each chord starts at its index times one bar, at ticks 0, 3840, 7680 and 11520, so the four
    // fill four bars without a gap.
    for (const auto& [index, keys] : { std::pair { 0, std::vector<unsigned char> { 60, 64, 67 } }, { 1, { 57, 60, 64 } },
                                       { 2, { 65, 69, 72 } }, { 3, { 67, 71, 74 } } })
        fixture.addChord (keys, bar * index, bar);
    // Attached before any preset is chosen, so that later checks can tell one restore from two.
    Tonvia::Test::RestoreCounter restores (processor);

    // Held by pointer so that the editor can be closed and built again over the same processor.
    auto editor = std::make_unique<OpenEditor> (processor);
    ASSERT_NE (editor->get(), nullptr);
    editor->show();
    auto& main = (*editor)->getMainComponent();
    // The whole editor, with its fill under the pages, as the musician sees it.
    const auto snapshot = [&editor] (const juce::String& name) { return Tonvia::Test::renderComponent (*editor->get(), name); };

    // The top bar's settings button opens Settings; on Preferences the defaults are stored.
    auto* settingsButton = findChild<juce::Button> (main, [] (juce::Button& button) { return button.getTooltip() == Tooltips::Settings; });
    ASSERT_NE (settingsButton, nullptr);
    ASSERT_TRUE (Tonvia::Test::clickButton (*settingsButton));
    auto& settings = popUpOf<SettingsPopUpComponent> (*editor->get());
    ASSERT_TRUE (settings.isVisible());
    snapshot ("editor_settings_playback");

    // The click goes to a fixed point in the menu. The next assertion confirms that this point
    // belongs to page 1, so a new menu layout would show up there.
    settings.getMenu().mouseDown (Tonvia::Test::mouseEventAt (settings.getMenu(), { 100.0f, 66.0f }));
    ASSERT_TRUE (settings.getPage (1).viewport.isVisible());
    ASSERT_TRUE (Tonvia::Test::clickButton (settings.getSaveButton()));
    const auto preferencesFile = Plugin::PluginAudioProcessor::getDataDirectory().getChildFile (Plugin::Constants::PREF_FILE_NAME_EXT);
    // A second Preferences object built from the file's path shows what was saved, where the
    // processor's own object would only show what is in memory.
    Preferences reread (preferencesFile.getFullPathName(), nullptr);
    for (const auto* key : { "bind_zone", "globalPlayback_chordDuration", "show_tooltips", "show_bass_inversion" })
        EXPECT_TRUE (reread.tree.hasProperty (key)) << key;
    snapshot ("editor_settings_preferences");

    // "Rescan" runs the scanner over the default folders and it writes the cache.
    auto* rescan = dynamic_cast<juce::Button*> (settings.getPage (1).rows.back().control.get());
    ASSERT_NE (rescan, nullptr);
    ASSERT_TRUE (Tonvia::Test::clickButton (*rescan));
    // Checked before waiting, because the wait below would end at once if the scan had not
    // started.
    ASSERT_TRUE (processor.isPluginScannerRunning());
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return ! processor.isPluginScannerRunning(); }, 300000));
    // The scanner's log is attached to a failure, since it can tell why the plug-in is missing.
    EXPECT_TRUE (cacheLists (synthv1Uri)) << PluginScanner::getFileLog().loadFileAsString();
    EXPECT_TRUE (cacheLists ("http://lv2plug.in/plugins/eg-amp"));

    // Reopened, the editor's plug-in list (what the Plug-ins pop-up lists) holds synthv1.
    editor.reset();
    editor = std::make_unique<OpenEditor> (processor);
    editor->show();
    const auto listsSynthv1 = [&]
    {
        for (const auto& description : processor.getPluginManager().getAvailablePlugins())
            if (description.fileOrIdentifier == synthv1Uri)
                return true;
        return false;
    };
    // Polls the list for a while, so it may fill after the editor has opened.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil (listsSynthv1, 10000));
    auto& reopened = (*editor)->getMainComponent();

    // The preset selector opens Presets; the fixture preset loads and the pop-up hides.
    auto* presetCombo = findChild<Components::PresetCombo> (reopened);
    ASSERT_NE (presetCombo, nullptr);
    presetCombo->mouseDown (Tonvia::Test::mouseEventAt (*presetCombo, presetCombo->getLabelBounds().getCentre().toFloat()));
    auto& presets = popUpOf<MainPresetsPopUpComponent> (*editor->get());
    ASSERT_TRUE (presets.isVisible());
    // Picks the last browse row, at index size minus 1, where the fixture's folder is expected.
    // Finding exactly one preset in it confirms the choice.
    presets.getBrowseList().setSelectedRow (static_cast<int> (presets.getBrowseList().getShownEntries().size()) - 1, true);
    snapshot ("editor_presets");
    ASSERT_EQ (presets.getShownPresets().size(), 1u);
    presets.getPresetList().setSelectedRow (0, true);
    EXPECT_FALSE (presets.isVisible());
    // The load finishes later through the message queue, so the test waits for the counter to
    // reach 1 before it reads the preset's name.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return restores.restores == 1; }));
    EXPECT_EQ (processor.getPresetManager().getCurrentPreset().getPresetName().toString(), "Warm");

    auto& afterLoad = (*editor)->getMainComponent();
    (*editor)->getPopUpManager().openPopUp (Plugin::PopUpManager::presets, std::nullopt);
    auto& presetsAgain = popUpOf<MainPresetsPopUpComponent> (*editor->get());
    // Opening the pop-up again must mark the loaded preset's row without loading it a second time,
    // so the counter has to stay at 1.
    ASSERT_TRUE (presetsAgain.getPresetList().getSelectedRowEntry().has_value());
    EXPECT_TRUE (presetsAgain.getPresetList().getSelectedRowEntry()->text.endsWith ("Warm"));
    EXPECT_EQ (restores.restores, 1);

    // The preset's state has an empty main track: four chords again for the charts.
    for (const auto& [index, keys] : { std::pair { 0, std::vector<unsigned char> { 60, 64, 67 } }, { 1, { 57, 60, 64 } },
                                       { 2, { 65, 69, 72 } }, { 3, { 67, 71, 74 } } })
        fixture.addChord (keys, bar * index, bar);
    (*editor)->getPopUpManager().openPopUp (Plugin::PopUpManager::guitarChords, std::nullopt);
    // One chart is expected for each of the four chords just added.
    EXPECT_EQ (popUpOf<GuitarChordsPopUpComponent> (*editor->get()).getCharts().size(), 4u);
    const auto charts = snapshot ("editor_chord_charts");

    // Above the charts, the Browse page still shows its placeholder, no category being chosen.
    const auto& placeholder = afterLoad.getBrowse()->getChordSetList()->getPlaceholder();
    ASSERT_TRUE (placeholder.isShowing());
    // The image covers the whole editor, so the placeholder's bounds are converted to the editor's
    // coordinates before that part is examined.
    EXPECT_TRUE (Tonvia::Test::showsMarksOnAFill (charts, editor->get()->getLocalArea (&placeholder, placeholder.getLocalBounds())));

    // Every other pop-up of the editor, as the user sees it.
    Components::PopupSettings colours;
    // This pop-up is given the uid of an arrangement to work on, while the others in the list open
    // without settings.
    colours.arrangementUid = processor.getScaleChordSetArrangement()->getUid();
    // The first tuple spells out its types because the whole list must share one type, and the
    // braces after it then convert to that type.
    for (const auto& [type, name, popUpSettings] : {
             std::tuple { Plugin::PopUpManager::suggest, "editor_suggest", std::optional<Components::PopupSettings>() },
             { Plugin::PopUpManager::colours, "editor_colours", std::optional (colours) },
             { Plugin::PopUpManager::guitarSettings, "editor_guitar_settings", std::optional<Components::PopupSettings>() },
             { Plugin::PopUpManager::about, "editor_about", std::optional<Components::PopupSettings>() },
             { Plugin::PopUpManager::community, "editor_community", std::optional<Components::PopupSettings>() } })
    {
        (*editor)->getPopUpManager().openPopUp (type, popUpSettings);
        snapshot (name);
    }
    editor.reset();
}
} // namespace
} // namespace Tonvia::UI::Layout
