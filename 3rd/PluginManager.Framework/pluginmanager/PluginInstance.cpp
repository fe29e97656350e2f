#include "pluginmanager/PluginInstance.h"

namespace pluginmanager
{
juce::Optional<juce::AudioPlayHead::PositionInfo> PluginInstance::DummyPlayhead::getPosition() const
{
    return position;
}

PluginInstance::PluginInstance()
    : playhead (std::make_unique<DummyPlayhead>())
{
}

PluginInstance::~PluginInstance()
{
    if (plugin != nullptr)
        plugin->releaseResources();

    playhead.reset();
    editorWindow.reset();
    plugin.reset();
}
} // namespace pluginmanager
