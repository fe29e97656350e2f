/*
 * Checks three header combos, for the chord set, the current scale and the preset, on top of a
 * real processor. Tests change a parameter, a state object or a preset and then read the combo's
 * text, arrows and bounds. The chord set and preset combos may update through posted messages, so
 * their tests pump the message loop before looking. Clicks go the other way, into owner callbacks,
 * the tab parameter or the favourites. The preset tests also write real files, which their fixture
 * removes again.
 */
#include "UI/Components/ChordSetCombo.h"
#include "UI/Components/CurrentScaleCombo.h"
#include "UI/Components/PresetCombo.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "UI/Style/Tooltips.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace IDs = Plugin::ParameterIDs;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::pumpMessagesUntil;

// Every value a parameter is set to, in order.
struct Writes : ParameterManager::Listener
{
    Writes (ParameterManager& managerToWatch, juce::String identifier) : manager (managerToWatch), parameterID (std::move (identifier))
    {
        // Uses the member, because identifier has been moved from by now. The same id is needed
        // again to unregister.
        manager.addParameterListener (parameterID, this);
    }
    ~Writes() override { manager.removeParameterListener (parameterID, this); }
    void parameterChanged (const juce::String&, float value) override { values.push_back (value); }

    // Held by reference and used in the destructor, so the manager has to outlive this object.
    ParameterManager& manager;
    const juce::String parameterID;
    std::vector<float> values;
};

class HeaderCombos : public ::testing::Test
{
protected:
    ParameterManager& manager() { return host.processor->getParameterManager(); }
    State::Browse& browse() { return host.processor->getBrowseState(); }

    // Takes whichever factory set comes first in the catalogue, which must not be empty.
    std::shared_ptr<const Data::ChordSet> anyChordSet()
    {
        const auto& sets = host.processor->getTonviaData().chordSets;
        return sets.getChordSet (sets.getCatalogue().factoryChordSetsByUuid.begin()->first);
    }

    Tonvia::Test::ProcessorFixture host;
};

TEST_F (HeaderCombos, TheChordSetComboFollowsTheSelectionAndTheDetectMode)
{
    ChordSetCombo combo (*host.processor);
    combo.setSize (180, 32);
    // Delivers what was posted during construction, so that the first text check sees a settled
    // label.
    Tonvia::Test::drainPostedMessages();
    const auto before = browse().getChordSet();
    // A missing chord set and one with an empty name both read "None".
    EXPECT_EQ (combo.getText(), before != nullptr && before->name.isNotEmpty() ? before->name : "None");

    const auto chordSet = anyChordSet();
    ASSERT_NE (chordSet, nullptr);
    // The label changes later, by message, so the tests wait for the text instead of reading it at
    // once.
    browse().setChordSet (chordSet->uuid);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return combo.getText() == chordSet->name; }));
    EXPECT_TRUE (combo.getNextArrow().isVisible());
    Tonvia::Test::renderComponent (combo, "chord_set_combo");

    // While the track parameter is on, the mode replaces the name and the arrows are hidden until
    // the mouse hovers.
    manager().setValue (IDs::sectionATrack, 1.0f, false);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return combo.getText() == "Detect mode"; }));
    EXPECT_FALSE (combo.getNextArrow().isVisible());
    EXPECT_FALSE (combo.getPreviousArrow().isVisible());
    Tonvia::Test::renderComponent (combo, "chord_set_combo_detect");

    // Hovering shows the arrows and narrows the label until the mouse leaves.
    EXPECT_EQ (combo.getLabelBounds(), juce::Rectangle<int> (12, 9, 156, 12));
    combo.mouseEnter (mouseEventAt (combo, { 20, 16 }));
    EXPECT_TRUE (combo.getNextArrow().isVisible());
    EXPECT_EQ (combo.getLabelBounds().getWidth(), 122);
    EXPECT_EQ (combo.getNextArrow().getBounds(), juce::Rectangle<int> (144, 4, 24, 24));
    Tonvia::Test::renderComponent (combo, "chord_set_combo_hovered");
    // The exit point at x 200 lies outside the 180 px wide combo.
    combo.mouseExit (mouseEventAt (combo, { 200, 16 }));
    EXPECT_FALSE (combo.getNextArrow().isVisible());
    EXPECT_EQ (combo.getLabelBounds().getWidth(), 156);
}

TEST_F (HeaderCombos, TheChordSetArrowsCallTheOwnerAndBurstsCollapseIntoOneRebuild)
{
    ChordSetCombo combo (*host.processor);
    std::vector<int> steps;
    combo.onNext = [&steps] { steps.push_back (1); };
    combo.onPrevious = [&steps] { steps.push_back (-1); };
    // The arrows only call the owner here; stepping to another chord set is left to these
    // callbacks.
    ASSERT_TRUE (Tonvia::Test::clickButton (combo.getNextArrow()));
    ASSERT_TRUE (Tonvia::Test::clickButton (combo.getPreviousArrow()));
    EXPECT_EQ (steps, (std::vector<int> { 1, -1 }));

    // The label is the second child, after the background.
    struct TextChanges : juce::Label::Listener
    {
        // Counts label changes, to tell one rebuild from several that end in the same text.
        void labelTextChanged (juce::Label*) override { ++count; }
        int count = 0;
    } changes;
    auto* label = dynamic_cast<juce::Label*> (combo.getChildComponent (1));
    // Finding the label by child index depends on the order of the children; the cast and this
    // check stop the test if that changes.
    ASSERT_NE (label, nullptr);
    label->addListener (&changes);

    const auto chordSet = anyChordSet();
    // Detect mode on, off again and a new chord set, all before any message runs. The label must
    // go straight to the final name.
    manager().setValue (IDs::sectionATrack, 1.0f, false);
    manager().setValue (IDs::sectionATrack, 0.0f, false);
    browse().setChordSet (chordSet->uuid);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return combo.getText() == chordSet->name; }));
    // Runs whatever is still queued, so that a late second rebuild would be counted too.
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (changes.count, 1);
    // The listener is declared after the combo and destroyed before it, so it has to be removed
    // here.
    label->removeListener (&changes);
}

TEST_F (HeaderCombos, TheCurrentScaleBringsTheEditorToBrowseFromOtherPagesOnly)
{
    const auto scale = MusicTheory::ScalesData::get().getScaleFromName ("D Major scale");
    ASSERT_NE (scale, nullptr);
    // Set before the combo exists, so construction itself has to read the current scale.
    browse().setSelectedScale (scale->getScaleId());

    CurrentScaleCombo combo (*host.processor);
    combo.setSize (180, 32);
    EXPECT_EQ (combo.getText(), "D Major scale");
    Tonvia::Test::renderComponent (combo, "current_scale_combo");
    // Calls the listener method directly with no scale, without changing the model.
    combo.selectedScaleChanged (nullptr);
    EXPECT_EQ (combo.getText(), "None");

    Writes writes (manager(), IDs::mainTabs);
    // From either other page a press must return to page 0. The value is read straight after the
    // press, without pumping.
    for (const auto page : { 1.0f, 2.0f })
    {
        manager().setValue (IDs::mainTabs, page, false);
        combo.mouseDown (mouseEventAt (combo, { 20, 16 }));
        EXPECT_EQ (manager().getValue (IDs::mainTabs), 0.0f);
    }

    // Writing 0 over 0 would not show in the value, so the number of recorded writes is compared.
    const auto count = writes.values.size();
    combo.mouseDown (mouseEventAt (combo, { 20, 16 }));
    EXPECT_EQ (writes.values.size(), count) << "on the Browse page nothing is written";
}
// Two presets saved in the processor's library; the second is current.
class PresetHeader : public HeaderCombos
{
protected:
    // The combo is a member and already exists when this body runs, so it has to pick up both
    // presets from later updates. EXPECT is used because a fatal assertion cannot return from a
    // constructor.
    PresetHeader()
    {
        for (const auto& file : { warm, bright })
            EXPECT_TRUE (presets().savePreset (file));

        // Brings the library up to date with the two new files; the drain then delivers what this
        // posted.
        presets().rescanAndUpdate();
        Tonvia::Test::drainPostedMessages();
        combo.setSize (240, 48);
    }

    // The library and the favourites are files of the machine, shared by every test here.
    ~PresetHeader() override
    {
        for (const auto& file : { warm, bright })
        {
            file.deleteFile();
            // Favourites are kept by file name without its extension, so "Pads/Warm.t3p" is
            // cleared as "Warm". A star left behind would upset the next test.
            favourites().setFavorite (file.getFileNameWithoutExtension(), {}, false);
        }
    }

    PresetManager& presets() { return host.processor->getPresetManager(); }
    FavoritesManager& favourites() { return host.processor->getFavoritesPresets(); }

    // The root comes first because both files are derived from it.
    const juce::File root = Plugin::PluginAudioProcessor::getPresetRootDirectory();
    const juce::File warm = root.getChildFile ("Pads/Warm.t3p"), bright = root.getChildFile ("Pads/Bright.t3p");
    PresetCombo combo { presets(), favourites() };
};

TEST_F (PresetHeader, ShowsTheCurrentPresetAndItsStarAndFollowsALoad)
{
    EXPECT_EQ (combo.getText(), "Bright");
    EXPECT_EQ (combo.getFavouriteToggle().getName(), "Bright");
    Tonvia::Test::renderComponent (combo, "preset_combo");

    // Stepping loads the other preset: the name and the star follow at once.
    favourites().setFavorite ("Warm", {}, true);
    Tonvia::Test::drainPostedMessages();
    ASSERT_TRUE (Tonvia::Test::clickButton (combo.getNextButton()));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return combo.getText() == "Warm"; }));
    // No pumping between the name and the star: once the name has changed, the star must match it
    // already.
    EXPECT_TRUE (combo.getFavouriteToggle().getToggleState());

    ASSERT_TRUE (Tonvia::Test::clickButton (combo.getPreviousButton()));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return combo.getText() == "Bright"; }));
    // Bright is no favourite yet, so stepping back must switch the star off again.
    EXPECT_FALSE (combo.getFavouriteToggle().getToggleState());

    // The star writes the favourite under the name shown now.
    ASSERT_TRUE (Tonvia::Test::clickButton (combo.getFavouriteToggle()));
    EXPECT_TRUE (favourites().isFavorite ("Bright"));
    // Starring one preset must leave the other's star alone.
    EXPECT_TRUE (favourites().isFavorite ("Warm"));
}

TEST_F (PresetHeader, HoverShowsTheButtonsAndOnlyTheNameAreaCallsTheOwner)
{
    EXPECT_EQ (combo.getFavouriteToggle().getBounds(), juce::Rectangle<int> (4, 10, 28, 28));
    // Without hover the label reaches the right edge: 44 + 196 = 240. Hovering cuts it to 120,
    // ending at 164, to make room for the buttons.
    EXPECT_EQ (combo.getLabelBounds(), juce::Rectangle<int> (44, 10, 196, 28));
    EXPECT_FALSE (combo.getSaveButton().isVisible());

    combo.mouseEnter (mouseEventAt (combo, { 60, 24 }));
    EXPECT_TRUE (combo.getSaveButton().isVisible() && combo.getPreviousButton().isVisible() && combo.getNextButton().isVisible());
    EXPECT_EQ (combo.getLabelBounds(), juce::Rectangle<int> (44, 10, 120, 28));
    EXPECT_EQ (combo.getNextButton().getBounds(), juce::Rectangle<int> (212, 12, 24, 24));
    EXPECT_EQ (combo.getSaveButton().getTooltip(), Tooltips::PresetSave);
    Tonvia::Test::renderComponent (combo, "preset_combo_hovered");
    // The exit point at x 300 is outside the 240 px width.
    combo.mouseExit (mouseEventAt (combo, { 300, 24 }));
    EXPECT_FALSE (combo.getNextButton().isVisible());
    EXPECT_EQ (combo.getLabelBounds().getWidth(), 196);

    auto clicks = 0;
    combo.onClick = [&clicks] { ++clicks; };
    struct Case
    {
        juce::Point<float> position;
        int clicks;
    };
    // The expected numbers are running totals. Presses at 60 and 195.5 count, while 196 and 230
    // leave the total at 2, so the name area ends just before x 196.
    for (const auto& [position, expected] : { Case { { 60, 24 }, 1 }, Case { { 195.5f, 24 }, 2 }, Case { { 196, 24 }, 2 }, Case { { 230, 40 }, 2 } })
    {
        combo.mouseDown (mouseEventAt (combo, position));
        EXPECT_EQ (clicks, expected) << position.toString();
    }

    // Events aimed at child components but handed to the combo. The star sits at x 4 to 32, well
    // left of 196, so the position alone cannot tell such a press from one on the name.
    combo.mouseDown (mouseEventAt (combo.getFavouriteToggle(), { 14, 14 }));
    combo.mouseDown (mouseEventAt (combo.getSaveButton(), { 12, 12 }));
    EXPECT_EQ (clicks, 2) << "presses on the star and the buttons are theirs";
}
} // namespace
} // namespace Tonvia::UI::Components
