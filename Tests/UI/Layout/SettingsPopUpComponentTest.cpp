/*
 * Opens the settings pop-up on a processor and checks its rows, the saving of defaults, the choice
 * of page and the start of the plug-in scanner. Page 0 holds the playback rows and page 1 the
 * preferences, and several tests reach a control by its place in those rows, so the row order
 * matters. Results are read from outside the pop-up where possible: from the parameters, from the
 * preferences file read again, and from the process the scanner runs in.
 */
#include "Support/ComponentRender.h"
#include "Support/GatedProgram.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/ShownPopUp.h"
#include "UI/Layout/SettingsPopUpComponent.h"
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::ProcessorFixture;

// The caller owns the pop-up, which works on the processor passed in. The tests declare it after
// the processor or reset it by hand, so it goes first.
std::unique_ptr<SettingsPopUpComponent> openSettings (Plugin::PluginAudioProcessor& processor)
{
    return Tonvia::Test::showPopUp<SettingsPopUpComponent> (processor);
}

// Keeps the order of the rows, so comparing the result checks order and completeness as well as
// the texts.
juce::StringArray rowLabels (SettingsPopUpComponent::MenuComponent& page)
{
    juce::StringArray labels;
    for (const auto& row : page.rows)
        labels.add (row.label->getText());
    return labels;
}

TEST (SettingsPopUpComponentTest, PlaybackRowsFollowTheWrapperAndNeverShowTheBindZone)
{
    // The comparison is with the full list, so a row for the bind zone would fail it without being
    // named.
    const juce::StringArray hostRows { "Chord Preview Duration", "Tonvia UI Velocity", "Sync To Daw", "Play Quantize", "Play Quantize To",
                                       "Perform Mode", "Latch", "Motion on Bound Chords Only", "Active Bind Keys", "Bind Octave",
                                       "Bind Semi transpose", "Keys Lock Chord Mute" };
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        // An AudioProcessor takes its wrapper type in its constructor, so the type has to be set
        // before the fixture is built. It is put back to undefined right after, or processors
        // created later on this thread would take it too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        ProcessorFixture host;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        const auto standalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;

        auto popUp = openSettings (*host.processor);
        auto expected = hostRows;
        if (standalone)
            expected.removeString ("Sync To Daw");
        EXPECT_EQ (rowLabels (popUp->getPage (0)), expected) << (standalone ? "standalone" : "host");

        auto& page = popUp->getPage (0);
        // The chord duration is a choice (combo), the velocity a float (text slider), the octave an int (stepper).
        EXPECT_NE (dynamic_cast<juce::ComboBox*> (page.rows[0].control.get()), nullptr);
        EXPECT_NE (dynamic_cast<juce::Slider*> (page.rows[1].control.get()), nullptr);
        EXPECT_EQ (dynamic_cast<juce::ComboBox*> (page.rows[1].control.get()), nullptr);
        // The control is 128 wide and ends flush with the right edge of the page.
        EXPECT_EQ (page.rows[0].control->getBounds(), juce::Rectangle<int> (page.getWidth() - 128, 9, 128, 24));
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (page.rows[0].control.get())->getTooltip(),
                   "Chord playback/length duration for all chords except Main Track chords");

        EXPECT_EQ (rowLabels (popUp->getPage (1)), (juce::StringArray { "Show Tooltips", "Show Bass Inversion", "Rescan your plugins" }));
        Tonvia::Test::renderComponent (*popUp, standalone ? "settings_popup_playback_standalone" : "settings_popup_playback");
    }
}

TEST (SettingsPopUpComponentTest, SaveAsDefaultsStoresEveryPlaybackAndPreferenceValueAndTheScale)
{
    ProcessorFixture host;
    auto& processor = *host.processor;
    auto& parameters = processor.getParameterManager();
    parameters.setValueFloat ("bind_zone", 2.0f, false);
    parameters.setValueFloat ("globalPlayback_defaultVelocity", 93.0f, false);
    parameters.setValueFloat ("show_bass_inversion", 0.0f, false);
    // The scale is a property of the state tree and not a parameter, so it is set on the tree and
    // counted separately at the end.
    parameters.getAPVTS()->state.setProperty (Plugin::Constants::LOCAL_GUI_SCALE_ID, 1.25, nullptr);

    auto popUp = openSettings (processor);
    ASSERT_TRUE (Tonvia::Test::clickButton (popUp->getSaveButton()));

    // What the file holds, read back as another instance would.
    Preferences reread (Plugin::PluginAudioProcessor::getDataDirectory().getChildFile (Plugin::Constants::PREF_FILE_NAME_EXT).getFullPathName(), nullptr);
    auto stored = 0;
    for (const auto& description : processor.getPlaybackParamSet().getParams())
    {
        const auto value = reread.tree.getProperty (juce::Identifier (description.paramID));
        // A missing property yields a void value, which is not a double, so this catches a
        // parameter that was not stored before the values are compared.
        EXPECT_TRUE (value.isDouble()) << description.paramID;
        EXPECT_EQ (static_cast<double> (value), static_cast<double> (parameters.getValue (description.paramID))) << description.paramID;
        ++stored;
    }
    EXPECT_EQ (static_cast<double> (reread.tree["bind_zone"]), 2.0);
    EXPECT_EQ (static_cast<double> (reread.tree["globalPlayback_defaultVelocity"]), 93.0);
    EXPECT_EQ (static_cast<double> (reread.tree["show_bass_inversion"]), 0.0);
    // Checks that the value was stored as a number without fixing what it is, as this test does
    // not set it.
    EXPECT_TRUE (reread.tree["show_tooltips"].isDouble());
    EXPECT_EQ (static_cast<double> (reread.tree[juce::Identifier (Plugin::Constants::LOCAL_GUI_SCALE_ID)]), 1.25);
    // The total leaves 16 - 2 - 1 = 13 playback values, one more than the twelve rows a host
    // shows: what is saved does not depend on what has a row.
    EXPECT_EQ (stored + 2 + 1, 16) << "every playback value, both preferences and the scale";
}

TEST (SettingsPopUpComponentTest, TheTabParameterChoosesThePageAndValuesPastThePagesChangeNothing)
{
    ProcessorFixture host;
    auto& parameters = host.processor->getParameterManager();
    auto popUp = openSettings (*host.processor);
    // Gives the visibility of page 0 and page 1 together, so a check also fails when both or
    // neither are shown.
    const auto shown = [&] { return std::pair { popUp->getPage (0).viewport.isVisible(), popUp->getPage (1).viewport.isVisible() }; };
    EXPECT_EQ (shown(), std::pair (true, false));

    // A press on the menu's second row writes the tab.
    auto& menu = popUp->getMenu();
    // The point is in the menu's own coordinates; y = 66 falls in the second row. The parameter,
    // the page and the selected row have all changed by the time the call returns.
    menu.mouseDown (Tonvia::Test::mouseEventAt (menu, { 100.0f, 66.0f }));
    EXPECT_EQ (parameters.getValue ("selected_settings_tab"), 1.0f);
    EXPECT_EQ (shown(), std::pair (false, true));
    EXPECT_EQ (menu.getSelectedRow(), 1);
    Tonvia::Test::renderComponent (*popUp, "settings_popup_preferences");

    // Only pages 0 and 1 exist. With the value 2 the page shown before stays, and so does the
    // menu's selection.
    parameters.setValueFloat ("selected_settings_tab", 2.0f, false);
    EXPECT_EQ (shown(), std::pair (false, true));
    EXPECT_EQ (menu.getSelectedRow(), 1);

    // From another thread the change arrives on the message thread.
    std::thread ([&] { parameters.setValueFloat ("selected_settings_tab", 0.0f, false); }).join();
    // The test itself occupies the message thread, so it has to run the message loop while it
    // waits; merely blocking would keep the change from being handled.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return shown() == std::pair (true, false); }));
}

TEST (SettingsPopUpComponentTest, ARestoredStateOpensOnItsTab)
{
    ProcessorFixture saved;
    saved.processor->getParameterManager().setValueFloat ("selected_settings_tab", 1.0f, false);
    const auto block = ProcessorFixture::save (*saved.processor);

    ProcessorFixture restored;
    // The state is restored before the pop-up is opened, so the tab is picked up on opening and
    // not through a later change.
    ProcessorFixture::restore (*restored.processor, block);
    auto popUp = openSettings (*restored.processor);
    EXPECT_FALSE (popUp->getPage (0).viewport.isVisible());
    EXPECT_TRUE (popUp->getPage (1).viewport.isVisible());
}

TEST (SettingsPopUpComponentTest, RescanStartsTheScannerOnceWithoutArgumentsAndTheScanOutlivesThePopUpAndThePlugIn)
{
    const auto scanner = Plugin::Constants::getPluginScanner();
    // Without the file the first click has nothing to run, which is the case checked before a
    // scanner is put in place.
    scanner.deleteFile();

    // Held by pointer so that the processor can be destroyed in the middle of the test while the
    // scan still runs.
    auto host = std::make_unique<ProcessorFixture>();
    auto popUp = openSettings (*host->processor);
    // The rescan button is the last row of the preferences page. It belongs to the pop-up, so the
    // pointer must not be used after the pop-up is reset.
    auto* rescan = dynamic_cast<juce::Button*> (popUp->getPage (1).rows.back().control.get());
    ASSERT_NE (rescan, nullptr);

    ASSERT_TRUE (Tonvia::Test::clickButton (*rescan));
    EXPECT_FALSE (host->processor->isPluginScannerRunning()) << "no scanner file: nothing starts";

    // A scanner that scans until the test gives the word.
    const Tonvia::Test::GatedProgram program (scanner);
    ASSERT_TRUE (Tonvia::Test::clickButton (*rescan));
    const auto pid = program.waitForProcessId();
    // Has to be positive: kill() takes 0 or a negative number as a whole group of processes, and
    // the check further down would then say nothing about the scanner.
    ASSERT_GT (pid, 0);
    // This click comes while the first scan is still held at its gate. The record of starts
    // compared at the end shows that it started no second one.
    ASSERT_TRUE (Tonvia::Test::clickButton (*rescan));
    popUp.reset();
    EXPECT_TRUE (host->processor->isPluginScannerRunning()) << "closing the pop-up leaves the scan running";

    // Removing the plug-in leaves the scan running to its end.
    host.reset();
    // Signal 0 sends nothing and only reports whether the process still exists.
    ASSERT_EQ (kill (pid, 0), 0) << "the scan went with the plug-in";
    ASSERT_TRUE (program.release());
    EXPECT_TRUE (program.waitForEnd());
    EXPECT_EQ (program.getStarts(), "0 \n") << "one start, without arguments";
}
} // namespace
} // namespace Tonvia::UI::Layout
