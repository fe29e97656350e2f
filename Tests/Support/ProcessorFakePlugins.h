#pragma once

#include "Plugin/PluginProcessor.h"
#include "Support/FakePluginFormat.h"

#include "pluginmanager/PluginManager.h"
#include "pluginmanager/PluginScanner.h"

namespace Tonvia::Test
{
/** Fake plug-ins for a whole processor: its plug-in manager learns the fake format, and the
    fakes added become available with load, as a scan's cache would make them. */
class ProcessorFakePlugins
{
public:
    explicit ProcessorFakePlugins (Plugin::PluginAudioProcessor& processorToUse) : processor (processorToUse)
    {
        processor.getPluginManager().getFormatManager().addFormat (new FakePluginFormat());
    }

    /** Writes a fake plug-in file and returns its identifier string. */
    juce::String add (const juce::String& name, const juce::StringArray& behaviours)
    {
        const auto type = FakePluginFormat::describe (FakePluginFormat::write (folder, name, behaviours))[0];
        cached.add (type);
        return type.createIdentifierString();
    }

    /** Makes the fakes written so far available. */
    void load()
    {
        pluginmanager::PluginScanner::saveToCache (cached);
        processor.getPluginManager().buildPluginList (false);
    }

private:
    Plugin::PluginAudioProcessor& processor;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("processor-fakes");
    juce::Array<juce::PluginDescription> cached;
};
} // namespace Tonvia::Test
