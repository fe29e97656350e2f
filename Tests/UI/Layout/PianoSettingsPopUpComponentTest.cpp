#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PopUpManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "Support/ComponentRender.h"
#include "Support/ProcessorFixture.h"
#include "UI/Components/LabelledSlider.h"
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
        const auto uid = arrangement.createTrackAtEnd ({ false, "Second", {}, false }, Tonvia::Test::ProcessorFixture::userEdit);
        Tonvia::Test::drainPostedMessages();
        return engines()->getEngineForTrack (uid);
    }

    // Moves each control to its own proportion, as a user's drag would; the control writes the engine.
    static void moveControls (PianoSettingsPopUpComponent& popUp, double base)
    {
        for (int i = 0; i < popUp.getNumControls(); ++i)
        {
            auto& slider = popUp.getControl (i);
            slider.setValue (slider.proportionOfLengthToValue (base + 0.05 * i), juce::sendNotificationSync);
        }
    }

    static void expectShows (PianoSettingsPopUpComponent& popUp, double base)
    {
        ASSERT_EQ (popUp.getNumControls(), 7);
        for (int i = 0; i < 7; ++i)
        {
            auto& slider = popUp.getControl (i);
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
    popUp.attachToTrackEngine (master);
    expectShows (popUp, 0.2);
    popUp.attachToTrackEngine (second);
    expectShows (popUp, 0.55);

    popUp.attachToTrackEngine (nullptr);
    EXPECT_EQ (popUp.getNumControls(), 0) << "no engine: titles only";
}

TEST_F (PianoSettingsPopUpTest, TheManagerShowsTitlesOnlyForATrackWithoutEngineAndLetsClicksThrough)
{
    Plugin::PopUpManager manager (processor());
    auto& popUp = *dynamic_cast<PianoSettingsPopUpComponent*> (manager.getPopUpComponents()[Plugin::PopUpManager::pianoSettings]);
    manager.setPopUpBounds ({ 0, 0, 1292, 855 });

    Components::PopupSettings settings;
    settings.trackUid = processor().getArrangement()->getMasterTrack()->getUid();
    manager.openPopUp (Plugin::PopUpManager::pianoSettings, settings);
    EXPECT_EQ (popUp.getNumControls(), 7);

    settings.trackUid = 9999;
    manager.openPopUp (Plugin::PopUpManager::pianoSettings, settings);
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_EQ (popUp.getNumControls(), 0) << "not the last track's controls";

    // Outside the window the pop-up is not hit: the press reaches the editor and cannot close it.
    EXPECT_FALSE (popUp.hitTest (5, 5));
    EXPECT_TRUE (popUp.hitTest (646, 427));
}
} // namespace
} // namespace Tonvia::UI::Layout
