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
