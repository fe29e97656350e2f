/*
 * Checks that preset failures reach the user as an alert and that a successful save raises none. A
 * real preset manager works on files in the preset folder, and its result is handed to the combo
 * or arises from the combo's own next button. Both tests delete their files at the end, as the
 * folder outlives the test.
 */
#include "UI/Components/PresetCombo.h"

#include "Plugin/PluginProcessor.h"

#include "Support/ProcessorFixture.h"
#include "Support/ScopedFileSizeLimit.h"
#include "Support/ShownAlert.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// The alert window is a desktop window: needs a display.
TEST (PresetComboAlert, AFailedSaveIsShownAndASaveThatWorkedIsNot)
{
    Tonvia::Test::ProcessorFixture host;
    auto& presets = host.processor->getPresetManager();
    PresetCombo combo (presets, host.processor->getFavoritesPresets());
    const auto target = Plugin::PluginAudioProcessor::getPresetRootDirectory().getChildFile ("User/Full Disk.t3p");
    const auto showResult = [&combo] (const juce::Result& result) { combo.saveFinished (result); };

    {
        // Sixteen bytes are too few for a preset, so the write fails partway. The limit ends with
        // this block, before the alert is rendered to an image and the second save has to succeed.
        const Tonvia::Test::ScopedFileSizeLimit limit (16);
        ASSERT_TRUE (limit.isActive());
        EXPECT_FALSE (presets.savePreset (target, showResult));
    }
    EXPECT_EQ (Tonvia::Test::renderShownAlert ("preset_save_failed_alert"), "Save Preset");

    ASSERT_TRUE (presets.savePreset (target, showResult));
    // An alert could be raised by a posted message, so the queue is emptied before the modal
    // components are counted.
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    target.deleteFile();
}

TEST (PresetComboAlert, AStepOntoAPresetThatDoesNotLoadIsShown)
{
    Tonvia::Test::ProcessorFixture host;
    auto& presets = host.processor->getPresetManager();
    PresetCombo combo (presets, host.processor->getFavoritesPresets());
    const auto folder = Plugin::PluginAudioProcessor::getPresetRootDirectory().getChildFile ("User");
    const auto saved = folder.getChildFile ("Step From.t3p");
    const auto damaged = folder.getChildFile ("Step From Damaged.t3p");

    // The damaged one follows the saved one, which is current.
    ASSERT_TRUE (presets.savePreset (saved));
    ASSERT_TRUE (damaged.replaceWithText ("not a preset"));
    // The damaged file was written without the manager's knowledge, so it has to be scanned before
    // the next button can step onto it.
    presets.rescanAndUpdate();
    Tonvia::Test::drainPostedMessages();
    ASSERT_EQ (presets.getCurrentPreset().getPresetFile(), saved);

    combo.getNextButton().onClick();
    EXPECT_EQ (Tonvia::Test::renderShownAlert ("preset_step_failed_alert"), "Load Preset");
    // A failed step leaves the earlier preset current.
    EXPECT_EQ (presets.getCurrentPreset().getPresetFile(), saved);

    saved.deleteFile();
    damaged.deleteFile();
}
} // namespace
} // namespace Tonvia::UI::Components
