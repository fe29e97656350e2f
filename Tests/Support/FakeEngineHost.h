#pragma once

#include "KeyState/KeyboardStateManager.h"
#include "Playback/EngineHost.h"
#include "Support/FakePluginFormat.h"
#include "Support/FakePluginInstance.h"
#include "Support/PluginScanSupport.h"
#include "Support/ProjectFixture.h"

#include "pluginmanager/PluginManager.h"

#include <memory>

namespace Tonvia::Test
{
/** What the playback engines need of the processor: a plug-in manager that knows the fake
    format (prepared at 48 kHz, 512 samples), a project with a main arrangement, and the key
    states. Fake plug-ins are added with addFake and become available with loadPlugins. */
class FakeEngineHost : public Playback::EngineHost
{
public:
    FakeEngineHost()
    {
        resetPluginDataFolder();
        pluginManager = std::make_unique<pluginmanager::PluginManager> (*hostProcessor);
        pluginManager->getFormatManager().addFormat (new FakePluginFormat());
        pluginManager->prepareToPlay (48000.0, 512);
    }

    pluginmanager::PluginManager& getPluginManager() override { return *pluginManager; }
    std::shared_ptr<Sequencer::Arrangement> getArrangement() const override { return arrangement; }
    KeyboardStateManager& getKeyboardState() override { return keyboard; }

    /** Writes a fake plug-in file and returns its identifier string. */
    juce::String addFake (const juce::String& name, const juce::StringArray& behaviours)
    {
        const auto type = FakePluginFormat::describe (FakePluginFormat::write (folder, name, behaviours))[0];
        cached.add (type);
        return type.createIdentifierString();
    }

    /** Makes the fakes written so far available. */
    void loadPlugins()
    {
        pluginmanager::PluginScanner::saveToCache (cached);
        pluginManager->buildPluginList (false);
    }

    ProjectFixture project;
    std::shared_ptr<Sequencer::Arrangement> arrangement = project.makeArrangement ({ "arrange", "arrange", true, false });
    KeyboardStateManager keyboard;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("engine-fakes");
    juce::Array<juce::PluginDescription> cached;
    std::unique_ptr<FakePluginInstance> hostProcessor = FakePluginInstance::makeHost (1, 1);
    std::unique_ptr<pluginmanager::PluginManager> pluginManager;
};
} // namespace Tonvia::Test

#include "Bind/Model.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Playback/KeysLock.h"
#include "Playback/LiveHost.h"
#include "Playback/LivePlaybackEngine.h"
#include "Playback/Transport.h"
#include "Plugin/ParameterManager.h"
#include "State/Browse.h"
#include "State/CreateArrangementManager.h"
#include "Support/FakeStateHost.h"

namespace Tonvia::Test
{
/** What live playing needs of the processor: the engine host's project, arrangement, keys and
    plug-ins, a standalone transport, the page models and Create rows of a state host on that
    project, the key-binding model, the live playback engine and the keys lock, built in the
    processor's order. Nothing pumps the timers: tests call `handlePendingChanges` and
    `timerCallback` themselves. */
class FakeLiveHost : public Playback::LiveHost
{
public:
    pluginmanager::PluginManager& getPluginManager() override { return engines.getPluginManager(); }
    std::shared_ptr<Sequencer::Arrangement> getArrangement() const override { return engines.arrangement; }
    KeyboardStateManager& getKeyboardState() override { return engines.keyboard; }
    Sequencer::Project& getProject() override { return engines.project.project; }
    Playback::Transport& getTransport() override { return transport; }
    State::Browse& getBrowse() override { return state.browse; }
    ParameterManager& getParameterManager() override { return parameters; }
    Bind::Model& getBindModel() override { return *bindModel; }
    Playback::LivePlaybackEngine& getLivePlaybackEngine() override { return *live; }
    std::shared_ptr<State::CreateArrangementManager> getCreateArrangementManager() const override { return state.manager; }
    std::shared_ptr<Sequencer::Arrangement> getChordSetArrangement() const override { return chordSet; }
    std::shared_ptr<Sequencer::Arrangement> getScaleChordSetArrangement() const override { return scaleChordSet; }
    std::shared_ptr<Sequencer::Arrangement> getSuggestArrangement() const override { return suggest; }
    bool isInCircleOfFifthMode() const override { return circleOfFifths; }

    /** Selects the catalogue scale of the name on the Browse page. */
    void selectScale (const juce::String& name)
    {
        state.browse.setSelectedScale (MusicTheory::ScalesData::get().getScaleFromName (name)->getScaleId());
    }

    FakeEngineHost engines;
    Playback::Transport transport { true };
    FakeStateHost state { engines.project };
    State::CreateArrangementManager& createManager = state.makeManager();
    ParameterManager parameters;
    std::shared_ptr<Sequencer::Arrangement> chordSet = engines.project.makeArrangement ({ "chord_set", "chord_set", false, false });
    std::shared_ptr<Sequencer::Arrangement> scaleChordSet = engines.project.makeArrangement ({ "scale_chord_set", "scale_chord_set", false, false });
    std::shared_ptr<Sequencer::Arrangement> suggest;
    bool circleOfFifths = false;
    std::unique_ptr<Bind::Model> bindModel = std::make_unique<Bind::Model> (*this);
    std::unique_ptr<Playback::LivePlaybackEngine> live = std::make_unique<Playback::LivePlaybackEngine> (*this);
    std::unique_ptr<Playback::KeysLock> keysLock = std::make_unique<Playback::KeysLock> (*this);
};
} // namespace Tonvia::Test
