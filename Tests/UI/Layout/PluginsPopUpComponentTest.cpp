/*
 * Checks the pop-up that picks an instrument or an insert effect for a playback engine: which
 * entries each menu lists, how search works, what a choice asks of the engine and which entry is
 * marked on opening. A made-up plug-in cache is saved once, before the first fixture builds its
 * pop-up, so the listed plug-ins are known exactly. Tests open the pop-up for a slot, pick a base
 * menu and read the lists, or call its open methods and watch the engine. The listed files do not
 * exist, so loading them fails and the engine reports "garbage".
 */
#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Sampler/SoundManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "Support/ComponentRender.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/PluginsPopUpComponent.h"
#include "pluginmanager/PluginManager.h"
#include "pluginmanager/PluginScanner.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
juce::PluginDescription describe (const juce::String& name, const juce::String& maker, const juce::String& format, bool instrument, int uid)
{
    juce::PluginDescription description;
    description.name = name;
    description.descriptiveName = name;
    description.manufacturerName = maker;
    description.pluginFormatName = format;
    // Name and format together keep the two plug-ins called Alpha apart: "/plugins/Alpha.vst3" and
    // "/plugins/Alpha.lv2".
    description.fileOrIdentifier = "/plugins/" + name + "." + format.toLowerCase();
    description.uniqueId = uid;
    description.isInstrument = instrument;
    return description;
}

class PluginsPopUpTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The entries are out of order on purpose and cover the special cases: one name in two
        // formats, an own product known by its name and another by its maker, plug-ins without
        // maker, and both instruments and effects.
        const juce::Array<juce::PluginDescription> cache {
            describe ("Zeta Synth", "Acme", "VST3", true, 1), describe ("Alpha", "Acme", "VST3", true, 2),
            describe ("Alpha", "Acme", "LV2", true, 3),       describe ("Tonvia 3", "Someone", "VST3", true, 4),
            describe ("Other", "Tonvia Music", "LV2", true, 5), describe ("Nameless Maker", "", "VST3", true, 6),
            describe ("Echo", "Acme", "VST3", false, 7),      describe ("Amp", "Zed", "LV2", false, 8),
            describe ("Bare Fx", "", "LV2", false, 9),
        };
        // The data folder exists once a plug-in manager was made; this suite may run first.
        pluginmanager::PluginScanner::getDataFolder().createDirectory();
        ASSERT_TRUE (pluginmanager::PluginScanner::saveToCache (cache));
    }

    PluginsPopUpTest() { popUp.setBounds (0, 0, 1292, 855); }

    Plugin::PluginAudioProcessor& processor() { return *host.processor; }

    Playback::PlaybackEngine& engine()
    {
        auto* found = processor().getPlaybackEngine().lock()->getEngineForTrack (processor().getArrangement()->getMasterTrack()->getUid());
        EXPECT_NE (found, nullptr);
        return *found;
    }

    void openFor (bool instrument, int insertIndex = -1)
    {
        // An instrument slot leaves the insert index at -1; for an effect the index says which
        // insert of the engine is meant.
        Components::PopupSettings settings;
        settings.isInstrument = instrument;
        settings.engineUid = static_cast<int> (engine().getUid());
        settings.insertIndex = insertIndex;
        popUp.setSettings (settings);
        // Hiding first makes the next call a real change of visibility. JUCE does nothing when the
        // state is already the wanted one, so a second opening would otherwise not run the code
        // that reacts to being shown.
        popUp.setVisible (false);
        popUp.setVisible (true);
    }

    juce::StringArray shown (bool fullTexts = false)
    {
        auto& list = popUp.getFinalList();
        // Brings the list up to date before its entries are read, so a menu or search change made
        // just before is included.
        list.update();
        juce::StringArray texts;
        for (const auto& row : list.getShownEntries())
            texts.add (fullTexts ? row.text : row.secondaryText);
        return texts;
    }

    const FinalEntry& entryNamed (const juce::String& displayName)
    {
        for (const auto& row : popUp.getFullList())
            if (row.secondaryText == displayName)
                return std::any_cast<const FinalEntry&> (row.data);
        ADD_FAILURE() << displayName;
        // The function returns a reference, so the fallback after a recorded failure has to
        // outlive the call. In the normal case the reference points into the pop-up's own list and
        // holds for as long as that list is not rebuilt.
        static const FinalEntry none;
        return none;
    }

    // Has to stay above popUp, whose initialiser already calls processor(). Members are destroyed
    // in reverse order, so the pop-up also goes before the processor it uses.
    Tonvia::Test::ProcessorFixture host;
    PluginsPopUpComponent popUp { processor() };
};

TEST_F (PluginsPopUpTest, TheListKeepsOwnPluginsOutAndSortsEqualNamesByFormat)
{
    const auto& full = popUp.getFullList();
    ASSERT_FALSE (full.empty());
    EXPECT_EQ (full.front().text, "No Instrument");
    for (const auto& row : full)
        EXPECT_FALSE (row.text.contains ("Tonvia") || row.text.contains ("Other")) << row.text;

    openFor (true);
    popUp.selectBaseMenu (PluginsPopUpComponent::instruments);
    // Sorted by name and then by format: the cache starts with Zeta Synth and has the VST3 Alpha
    // before the LV2 one, and both orders are turned round here. "No Instrument" stays on top
    // regardless of its letter.
    EXPECT_EQ (shown(), (juce::StringArray { "No Instrument", "Alpha (LV2)", "Alpha (VST3)", "Nameless Maker (VST3)", "Zeta Synth (VST3)" }));
    Tonvia::Test::renderComponent (popUp, "plugins_popup_instruments");

    // A plug-in without maker: under its kind only, without star.
    popUp.selectBaseMenu (PluginsPopUpComponent::all);
    // Full texts carry the maker in front of the name, which is how this menu tells entries apart.
    // Those without a maker are left out here and remain under their kind.
    const auto all = shown (true);
    EXPECT_EQ (all[0], "No Instrument");
    EXPECT_FALSE (all.contains ("Nameless Maker (VST3)"));
    EXPECT_TRUE (all.contains (juce::String ("Acme") + Plugin::Constants::MOTIONS_STRING_SEPARATOR + "Alpha (LV2)"));
    EXPECT_FALSE (all.contains ("Echo (VST3)")) << "an instrument slot lists no effects";
    EXPECT_FALSE (entryNamed ("Nameless Maker (VST3)").listed);
    for (const auto& row : popUp.getFullList())
    {
        if (row.secondaryText == "Nameless Maker (VST3)" || row.secondaryText == "No Instrument")
        {
            EXPECT_FALSE (row.isFinal) << "no favourite star";
        }
    }
    Tonvia::Test::renderComponent (popUp, "plugins_popup_all");
}

TEST_F (PluginsPopUpTest, AnInsertSlotListsEffectsWithNoInsertFirst)
{
    openFor (false, 1);
    EXPECT_EQ (popUp.getBaseMenuList().getShownEntries().size(), 4u);
    popUp.selectBaseMenu (PluginsPopUpComponent::audioFX);
    EXPECT_EQ (shown(), (juce::StringArray { "No Insert", "Amp (LV2)", "Bare Fx (LV2)", "Echo (VST3)" }));

    popUp.selectBaseMenu (PluginsPopUpComponent::all);
    EXPECT_FALSE (shown().contains ("Alpha (VST3)"));
    // Bare Fx has no maker, so it is missing from this menu although it is an effect and was
    // listed under AudioFX.
    EXPECT_FALSE (shown().contains ("Bare Fx (LV2)"));

    popUp.selectBaseMenu (PluginsPopUpComponent::manufacturer);
    juce::StringArray makers;
    for (const auto& row : popUp.getLevelOneList().getShownEntries())
        makers.add (row.text);
    EXPECT_EQ (makers, (juce::StringArray { "", "Acme", "Zed" }));
    Tonvia::Test::renderComponent (popUp, "plugins_popup_effect_makers");
}

TEST_F (PluginsPopUpTest, TypingInInternalSoundsSearchesSoundsAndClearingReturns)
{
    openFor (true);
    popUp.selectBaseMenu (PluginsPopUpComponent::internalSounds);
    EXPECT_TRUE (popUp.getLevelOneList().isVisible());

    auto& field = popUp.getSearchField();
    // Passing false sets the text without telling listeners, so the change handler is called by
    // hand on the next line.
    field.setText ("a", false);
    popUp.textEditorTextChanged (field);
    const auto found = shown (true);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE (found.isEmpty());
    for (const auto& row : popUp.getFinalList().getShownEntries())
        EXPECT_TRUE (std::any_cast<const FinalEntry&> (row.data).isInternalSound) << row.text;

    field.setText ({}, false);
    popUp.textEditorTextChanged (field);
    EXPECT_TRUE (popUp.getLevelOneList().isVisible());
    EXPECT_FALSE (popUp.getFinalList().isVisible());
}

TEST_F (PluginsPopUpTest, AChoiceGoesToTheSlotOrClearsItWhenThePluginIsGone)
{
    // What the engine is told, before it tries to load it (the listed files do not exist).
    struct Requests : Playback::PlaybackEngine::Observer
    {
        void onInstrumentChanged (Playback::PlaybackEngine&, const juce::String& id, const juce::String&) override { instruments.add (id); }
        void onInsertChanged (Playback::PlaybackEngine&, const juce::String& id, int slot, const juce::String&) override
        {
            // Slot and id are joined into one string, so a cleared slot 2 is recorded as "2:" and
            // can be told from a request for another slot.
            inserts.add (juce::String (slot) + ":" + id);
        }
        juce::StringArray instruments, inserts;
    } requests;
    auto& target = engine();
    target.addObserver (&requests);
    openFor (true);

    const auto& alpha = entryNamed ("Alpha (VST3)");
    popUp.openExternalInstrument (alpha.info);
    // This plug-in is not in the cache. Choosing it has to clear the slot, which the engine sees
    // as a request for an empty id.
    popUp.openExternalInstrument ({ "Gone", "Acme", "VST3-Gone-1", "VST3" });
    const auto& [name, uid] = processor().getSoundManager().getSounds().front();
    popUp.openInternalSound (entryNamed (name).info);
    EXPECT_EQ (target.getInstrumentId(), juce::String (Sampler::SoundManager::getIdStrForInternalUid (uid)));
    popUp.openInternalSound (entryNamed ("No Instrument").info);
    EXPECT_EQ (target.getInstrumentId(), "");
    const juce::StringArray asked { alpha.info.identifier, "", juce::String (Sampler::SoundManager::getIdStrForInternalUid (uid)), "" };
    // The engine answers a failed load with "garbage"; repeats of one request do not count.
    juce::StringArray requested;
    // Repeats are dropped after "garbage" is skipped, so the sequence id, garbage, id counts as
    // one request. The two empty ids in the expected list both survive because the internal
    // sound's id stands between them.
    for (const auto& id : requests.instruments)
        if (id != "garbage" && (requested.isEmpty() || requested[requested.size() - 1] != id))
            requested.add (id);
    EXPECT_EQ (requested.joinIntoString ("|"), asked.joinIntoString ("|"));

    openFor (false, 2);
    const auto& echo = entryNamed ("Echo (VST3)");
    popUp.openExternalAudioFX (echo.info);
    popUp.openExternalAudioFX (entryNamed ("No Insert").info);
    EXPECT_EQ (target.getInsertId (2), "");
    ASSERT_GE (requests.inserts.size(), 2);
    EXPECT_TRUE (requests.inserts.contains ("2:" + echo.info.identifier));
    EXPECT_EQ (requests.inserts[requests.inserts.size() - 1], "2:");
    // The observer is a local object, while the engine belongs to the fixture and lives on after
    // the test body.
    target.removeObserver (&requests);
}

TEST_F (PluginsPopUpTest, OpeningMarksTheSlotsCurrentChoice)
{
    auto& target = engine();
    const auto& [name, uid] = processor().getSoundManager().getSounds().front();
    // Set on the engine directly and not through the pop-up, so the marks can come only from what
    // openFor reads back.
    target.setInstrumentId (Sampler::SoundManager::getIdStrForInternalUid (uid));
    openFor (true);
    EXPECT_EQ (popUp.getBaseMenuList().getSelectedRowEntry()->text, "Internal Sounds");
    // Internal sounds are grouped by category on the first level, so three lists are marked along
    // the way: the base menu, the category and the sound itself.
    EXPECT_EQ (popUp.getLevelOneList().getSelectedRowEntry()->text, entryNamed (name).category);
    ASSERT_TRUE (popUp.getFinalList().getSelectedRowEntry().has_value());
    EXPECT_EQ (popUp.getFinalList().getSelectedRowEntry()->secondaryText, name);
    Tonvia::Test::renderComponent (popUp, "plugins_popup_marked_sound");

    // An insert slot marks its own effect (here none) under AudioFX, not the instrument.
    openFor (false, 1);
    EXPECT_EQ (popUp.getBaseMenuList().getSelectedRowEntry()->text, "AudioFX");
    ASSERT_TRUE (popUp.getFinalList().getSelectedRowEntry().has_value());
    EXPECT_EQ (popUp.getFinalList().getSelectedRowEntry()->secondaryText, "No Insert");

    // An effect that failed to load ("garbage": the listed file does not exist) marks nothing.
    target.setInsertId (entryNamed ("Echo (VST3)").info.identifier, 1);
    ASSERT_EQ (target.getInsertId (1), "garbage");
    // Opened again because the marks are worked out on opening. "garbage" matches no entry, so
    // even the base menu has no selected row and the final list stays hidden.
    openFor (false, 1);
    EXPECT_FALSE (popUp.getBaseMenuList().getSelectedRowEntry().has_value());
    EXPECT_FALSE (popUp.getFinalList().isVisible());
}
} // namespace
} // namespace Tonvia::UI::Layout
