/*
 * Tests the sound settings pop-up, whose seven controls edit the playback engine of one track, and
 * how the pop-up manager opens and closes it. Attaching an engine builds the controls from its
 * values; attaching null leaves none. Moving a control writes straight to the attached engine, so
 * values survive a switch to another track and back. The last test removes what a pop-up shows, by
 * undo or by restoring a saved state, and expects the pop-up to hide and let go of its engine.
 */
#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PopUpManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "Support/ComponentRender.h"
#include "Support/ProcessorFixture.h"
#include "UI/Components/LabelledSlider.h"
#include "UI/Components/SliderAttachedLabel.h"
#include "UI/Components/VerticalSlider.h"
#include "UI/Layout/PianoSettingsPopUpComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Playback::PlaybackEngine;

class PianoSettingsPopUpTest : public testing::Test
{
protected:
    Plugin::PluginAudioProcessor& processor() { return *host.processor; }
    std::shared_ptr<Playback::PlaybackEngineManager> engines() { return processor().getPlaybackEngine().lock(); }

    // A second track of the main arrangement, with the engine the manager gives it.
    PlaybackEngine* secondTrackEngine()
    {
        auto& arrangement = *processor().getArrangement();
        // Created as a user edit, which puts it on the undo history; a later test takes the track
        // away again with one undo.
        const auto uid = arrangement.createTrackAtEnd ({ false, "Second", {}, false }, Tonvia::Test::ProcessorFixture::userEdit);
        // The engine is looked up after the posted messages have run, so that the manager has had
        // its chance to react to the new track.
        Tonvia::Test::drainPostedMessages();
        return engines()->getEngineForTrack (uid);
    }

    // Moves each control to its own proportion, as a user's drag would; the control writes the engine.
    static void moveControls (PianoSettingsPopUpComponent& popUp, double base)
    {
        for (int i = 0; i < popUp.getNumControls(); ++i)
        {
            auto& slider = popUp.getControl (i);
            // Proportions are used because the controls have different ranges. Base 0.2 gives 0.2
            // for control 0 and 0.5 for control 6. The notification is synchronous, so the engine
            // has the value before a test attaches another one.
            slider.setValue (slider.proportionOfLengthToValue (base + 0.05 * i), juce::sendNotificationSync);
        }
    }

    static void expectShows (PianoSettingsPopUpComponent& popUp, double base)
    {
        ASSERT_EQ (popUp.getNumControls(), 7);
        for (int i = 0; i < 7; ++i)
        {
            auto& slider = popUp.getControl (i);
            // The tolerance of 0.02 allows for rounding to a control's step, yet stays below the
            // 0.05 between neighbours and the 0.35 between the two tracks, so swapped controls or
            // tracks still fail.
            EXPECT_NEAR (slider.valueToProportionOfLength (slider.getValue()), base + 0.05 * i, 0.02) << i;
        }
    }

    Tonvia::Test::ProcessorFixture host;
};

TEST_F (PianoSettingsPopUpTest, SevenControlsOnTheEnginesValuesAndEachTrackItsOwn)
{
    PianoSettingsPopUpComponent popUp (processor());
    popUp.setBounds (0, 0, 1292, 855);
    EXPECT_EQ (popUp.getNumControls(), 0);
    Tonvia::Test::renderComponent (popUp, "sound_settings_detached");

    auto* master = engines()->getEngineForTrack (processor().getArrangement()->getMasterTrack()->getUid());
    auto* second = secondTrackEngine();
    ASSERT_NE (master, nullptr);
    ASSERT_NE (second, nullptr);

    popUp.attachToTrackEngine (master);
    ASSERT_EQ (popUp.getNumControls(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (dynamic_cast<Components::VerticalSlider*> (&popUp.getControl (i)) != nullptr, i < 4) << "four faders, then three knobs";
    moveControls (popUp, 0.2);
    Tonvia::Test::renderComponent (popUp, "sound_settings_master");

    popUp.attachToTrackEngine (second);
    moveControls (popUp, 0.55);
    // One pop-up serves both tracks, so the master's values can come back only from its engine and
    // not from controls left over.
    popUp.attachToTrackEngine (master);
    expectShows (popUp, 0.2);
    popUp.attachToTrackEngine (second);
    expectShows (popUp, 0.55);

    popUp.attachToTrackEngine (nullptr);
    EXPECT_EQ (popUp.getNumControls(), 0) << "no engine: titles only";
}

TEST_F (PianoSettingsPopUpTest, EveryValueReadsWithItsUnit)
{
    PianoSettingsPopUpComponent popUp (processor());
    popUp.attachToTrackEngine (engines()->getEngineForTrack (processor().getArrangement()->getMasterTrack()->getUid()));
    ASSERT_EQ (popUp.getNumControls(), 7);

    // Listed in the order of the controls, since the loop uses one index for both. The first case
    // shows that milliseconds are cut and not rounded: 751.9 reads "751ms". The last three keep
    // one decimal, as in "1000.0hz".
    const std::pair<double, juce::String> cases[] { { 751.9, "751ms" },  { 20.0, "20ms" },   { 60.0, "60%" },   { 1500.0, "1500ms" },
                                                    { 1000.0, "1000.0hz" }, { 25.0, "25.0%" }, { 10.0, "10.0%" } };

    for (int i = 0; i < popUp.getNumControls(); ++i)
    {
        auto& control = popUp.getControl (i);
        Components::SliderAttachedLabel label (control);
        control.setValue (cases[i].first, juce::sendNotificationSync);
        control.showText();
        EXPECT_EQ (label.getLabel().getText(), cases[i].second) << i;
    }
}

TEST_F (PianoSettingsPopUpTest, TheManagerShowsTitlesOnlyForATrackWithoutEngineAndLetsClicksThrough)
{
    Plugin::PopUpManager manager (processor());
    auto& popUp = *dynamic_cast<PianoSettingsPopUpComponent*> (manager.getPopUpComponents()[Plugin::PopUpManager::pianoSettings]);
    manager.setPopUpBounds ({ 0, 0, 1292, 855 });

    Components::PopupSettings settings;
    settings.trackUid = processor().getArrangement()->getMasterTrack()->getUid();
    manager.openPopUp (Plugin::PopUpManager::pianoSettings, settings);
    // Opened for a real track first, so that there are controls to remove when the next opening
    // finds no engine.
    EXPECT_EQ (popUp.getNumControls(), 7);

    // A uid that no track here has, so the manager finds no engine for it.
    settings.trackUid = 9999;
    manager.openPopUp (Plugin::PopUpManager::pianoSettings, settings);
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_EQ (popUp.getNumControls(), 0) << "not the last track's controls";

    // Outside the window the pop-up is not hit: the press reaches the editor and cannot close it.
    EXPECT_FALSE (popUp.hitTest (5, 5));
    // About the middle of the 1292 by 855 bounds, where the window stands.
    EXPECT_TRUE (popUp.hitTest (646, 427));
}
TEST_F (PianoSettingsPopUpTest, ThePopUpsCloseWhenWhatTheyShowGoesAway)
{
    using Manager = Plugin::PopUpManager;
    Manager manager (processor());
    manager.setPopUpBounds ({ 0, 0, 1292, 855 });
    auto& soundSettings = *dynamic_cast<PianoSettingsPopUpComponent*> (manager.getPopUpComponents()[Manager::pianoSettings]);
    const auto openSoundSettings = [&] (unsigned int trackUid)
    {
        Components::PopupSettings settings;
        settings.trackUid = trackUid;
        manager.openPopUp (Manager::pianoSettings, settings);
        EXPECT_EQ (soundSettings.getNumControls(), 7);
    };

    // Undoing the creation of the track whose sound is shown.
    auto* second = secondTrackEngine();
    ASSERT_NE (second, nullptr);
    // The uid is read while the engine still exists; undoing removes the track, and the pointer is
    // not used after that.
    openSoundSettings (second->getAttachedTrackUid());
    ASSERT_TRUE (processor().getUndoManager().undo());
    // Undo alone has to close the pop-up and clear its engine pointer, as no message is delivered
    // in between.
    EXPECT_FALSE (soundSettings.isVisible());
    EXPECT_EQ (soundSettings.getNumControls(), 0);
    EXPECT_EQ (soundSettings.getAttachedEngine(), nullptr);

    // A preset or the host replacing the state: every engine is new, the guitar pop-ups' data too.
    const auto state = Tonvia::Test::ProcessorFixture::save (processor());
    for (const auto type : { Manager::pianoSettings, Manager::guitarChords, Manager::guitarSettings })
    {
        // The sound settings need a track to find an engine, while the guitar pop-ups open without
        // settings. One saved state is restored on each pass, and it has to close whichever pop-up
        // is open.
        if (type == Manager::pianoSettings)
            openSoundSettings (processor().getArrangement()->getMasterTrack()->getUid());
        else
            manager.openPopUp (type, std::nullopt);
        auto& popUp = *manager.getPopUpComponents()[type];
        ASSERT_TRUE (popUp.isVisible());

        Tonvia::Test::ProcessorFixture::restore (processor(), state);
        EXPECT_FALSE (popUp.isVisible()) << type;
    }
    EXPECT_EQ (soundSettings.getNumControls(), 0);
}
} // namespace
} // namespace Tonvia::UI::Layout
