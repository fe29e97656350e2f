/*
 * Tests the combos that show and change what sits in an engine's instrument and insert slots.
 * Stepping and setting go through the Main Track's engine, whose changes come back to the combo's
 * label. Missing plug-ins are simulated by calling the change handlers directly, so none has to be
 * installed. The processor is shared by the suite and keeps its instrument between tests, while
 * the recorder of opened pop-ups is new for each one. Inner buttons are reached by child index, so
 * a new order of children in a combo breaks these tests.
 */
#include "Playback/PlaybackEngineManager.h"
#include "UI/Components/MainTrackCombo.h"
#include "UI/Components/PluginCombo.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/RecordingPopUpOpener.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using Tonvia::Playback::PlaybackEngine;
using Tonvia::Sampler::SoundManager;
using Tonvia::Test::mouseEventAt;

// The Main Track's engine of a processor whose editor records the pop-ups it opens.
class SlotCombos : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { host = std::make_unique<Tonvia::Test::ProcessorFixture>(); }
    static void TearDownTestSuite() { host.reset(); }

    static Plugin::PluginAudioProcessor& processor() { return *host->processor; }
    static SoundManager& sounds() { return processor().getSoundManager(); }

    static PlaybackEngine& mainEngine()
    {
        // The engine is dereferenced without a check, so these tests rely on the processor having
        // a playback engine and an engine for its master track.
        return *processor().getPlaybackEngine().lock()->getEngineForTrack (processor().getArrangement()->getMasterTrack()->getUid());
    }

    // The at() lookup throws for a name that is not in the map, so a mistyped category ends the
    // test instead of yielding an empty list.
    static SoundManager::SoundList category (const juce::String& name) { return sounds().getCategory (Plugin::Constants::CATEGORY_SOUNDS_MAP.at (name)); }
    static juce::String idOf (int uid) { return SoundManager::getIdStrForInternalUid (uid); }

    static inline std::unique_ptr<Tonvia::Test::ProcessorFixture> host;
    Tonvia::Test::RecordingPopUpOpener opener { processor() };
};

TEST_F (SlotCombos, TheMainTrackSteppingWrapsRoundTheSoundCategories)
{
    ASSERT_FALSE (category ("Piano").empty());
    ASSERT_FALSE (category ("Bass").empty());
    MainTrackCombo combo (processor());
    combo.setSize (180, 32);

    struct Case
    {
        int from;
        bool next;
        int to;
    };

    const auto piano = category ("Piano"), bass = category ("Bass");
    // Piano comes first and Bass last in the stepping order, so one step back from the first piano
    // lands on the last bass and one step on returns. If Piano holds a single sound, the next step
    // enters Synth.
    for (const auto& [from, next, to] : { Case { piano.front().second, false, bass.back().second }, Case { bass.back().second, true, piano.front().second },
                                          Case { piano.front().second, true, piano.size() > 1 ? piano[1].second : category ("Synth").front().second } })
    {
        // The start is set on the engine and not on the combo, so the text check also proves that
        // the combo listens to the engine.
        mainEngine().setInstrumentId (idOf (from));
        EXPECT_EQ (combo.getText(), sounds().getNameForUid (from));

        // Child 2 steps back and child 3 steps forward. The cast and the check after it catch a
        // child that is something else.
        auto* arrow = dynamic_cast<IconButton*> (combo.getChildComponent (next ? 3 : 2));
        ASSERT_NE (arrow, nullptr);
        arrow->onClick();
        EXPECT_EQ (SoundManager::getUidFromInternalUidStr (mainEngine().getInstrumentId().toStdString()), to);
        EXPECT_EQ (combo.getText(), sounds().getNameForUid (to)) << "the label follows the engine";
    }
    Tonvia::Test::renderComponent (combo, "main_track_combo");
}

TEST_F (SlotCombos, TheMainTrackOpensItsPopUpsAndHidesArrowsForAPlugIn)
{
    MainTrackCombo combo (processor());
    combo.setSize (180, 32);
    mainEngine().setInstrumentId (idOf (category ("Piano").front().second));

    combo.mouseEnter (mouseEventAt (combo, { 40, 16 }));
    EXPECT_TRUE (combo.getChildComponent (2)->isVisible());
    // The exit position is outside the 180-pixel combo, as it would be when the mouse really
    // leaves.
    combo.mouseExit (mouseEventAt (combo, { 400, 16 }));
    EXPECT_FALSE (combo.getChildComponent (2)->isVisible());

    combo.mouseDown (mouseEventAt (combo, { 40, 16 }));
    dynamic_cast<IconButton&> (*combo.getChildComponent (4)).onClick();
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ (opener.openings.size(), 2u);
    EXPECT_EQ (opener.openings[0].type, PopUpOpener::plugins);
    EXPECT_TRUE (opener.openings[0].settings->isInstrument);
    EXPECT_EQ (opener.openings[0].settings->engineUid, static_cast<int> (mainEngine().getUid()));
    // The instrument slot is marked by -1, where an insert slot carries its own index from 0 up.
    EXPECT_EQ (opener.openings[0].settings->insertIndex, -1);
    EXPECT_EQ (opener.openings[1].type, PopUpOpener::pianoSettings);
    EXPECT_FALSE (opener.openings[1].settings->isInstrument);
    EXPECT_EQ (opener.openings[1].settings->trackUid, processor().getArrangement()->getMasterTrack()->getUid());
    EXPECT_EQ (opener.openings[1].settings->arrangementUid, processor().getArrangement()->getUid());

    // A slot naming a plug-in that is not available reads "None" and offers no arrows.
    combo.onInstrumentChanged (mainEngine(), "VST3-Gone-1234", "Gone Synth");
    EXPECT_EQ (combo.getText(), "None");
    combo.onInstrumentChanged (mainEngine(), {}, {});
    EXPECT_EQ (combo.getText(), "None");
}

TEST_F (SlotCombos, AnInsertComboFollowsOnlyItsOwnSlotAndMarksAMissingPlugIn)
{
    const auto uid = mainEngine().getUid();
    // Built for insert slot 2 and not as an instrument, which decides the notifications it listens
    // to.
    PluginCombo insert (processor(), uid, false, 2, true);
    insert.setSize (160, 27);
    EXPECT_EQ (insert.getText(), "None");

    // Neither call concerns this combo: the first is about the instrument and the second about
    // insert slot 1.
    insert.onInstrumentChanged (mainEngine(), idOf (category ("Piano").front().second), "Piano");
    insert.onInsertChanged (mainEngine(), "VST3-Gone-1", 1, "Other Slot");
    EXPECT_EQ (insert.getText(), "None");

    // Unlike the Main Track's combo, which falls back to "None", an insert keeps the name it is
    // given, so the user can see which plug-in is absent.
    insert.onInsertChanged (mainEngine(), "VST3-Gone-2", 2, "Old Reverb");
    EXPECT_EQ (insert.getText(), "Old Reverb");
    EXPECT_TRUE (insert.isPluginMissing());
    const auto image = Tonvia::Test::renderComponent (insert, "plugin_combo_missing");
    // The searched square is centred at x 80, half of the 160-pixel width.
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 72, 5, 16, 16 }, juce::Colour (0xFFE0B040), 30)) << "the missing icon in the middle";

    // An empty identifier means that the slot was cleared, which is not the same as a plug-in that
    // cannot be found.
    insert.onInsertChanged (mainEngine(), {}, 2, {});
    EXPECT_EQ (insert.getText(), "None");

    // The last argument is where the button went down. Press and release at the same point make a
    // click, while the 40 pixels between them further down make a drag.
    insert.mouseUp (mouseEventAt (insert, { 80, 13 }, {}, { 80, 13 }));
    ASSERT_EQ (opener.openings.size(), 1u);
    EXPECT_FALSE (opener.openings[0].settings->isInstrument);
    EXPECT_EQ (opener.openings[0].settings->engineUid, static_cast<int> (uid));
    EXPECT_EQ (opener.openings[0].settings->insertIndex, 2);

    // A drag that started on the combo opens nothing.
    insert.mouseUp (mouseEventAt (insert, { 120, 13 }, {}, { 80, 13 }));
    EXPECT_EQ (opener.openings.size(), 1u);
}

TEST_F (SlotCombos, TurningTheSlotOffGreysItsLabel)
{
    PluginCombo instrument (processor(), mainEngine().getUid(), true, -1, false);
    instrument.setSize (160, 27);
    auto powered = mainEngine().getAttachmentForParameter (PlaybackEngine::getIdForParam (PlaybackEngine::Powered));
    ASSERT_NE (powered, nullptr);

    mainEngine().setInstrumentId (idOf (category ("Bass").front().second));
    EXPECT_EQ (instrument.getText(), sounds().getNameForUid (category ("Bass").front().second));

    // Goes through both directions twice and ends with the slot on, so the shared engine is not
    // left switched off.
    for (const auto on : { false, true, false, true })
    {
        auto* toggle = dynamic_cast<juce::Button*> (instrument.getChildComponent (1));
        ASSERT_NE (toggle, nullptr);
        // Synchronous notification runs the listeners before this call returns, so the label can
        // be checked on the next line.
        toggle->setToggleState (on, juce::sendNotificationSync);
        EXPECT_EQ (instrument.isLabelGreyed(), ! on) << on;
    }
}
} // namespace
} // namespace Tonvia::UI::Components
