/*
 * Creates the plugin's editor and reaches the open one through getActiveEditor. With no editor
 * open, or one of another class, the cast gives null: getPopUpManager returns null, and loading
 * and unloading do nothing.
 */
#include "Plugin/PluginEditor.h"
#include "Plugin/PluginProcessor.h"

namespace Tonvia::Plugin
{
namespace
{
PluginEditor* asPluginEditor (juce::AudioProcessorEditor* editor)
{
    return dynamic_cast<PluginEditor*> (editor);
}
} // namespace

juce::AudioProcessorEditor* PluginAudioProcessor::createEditor()
{
    // JUCE's caller owns the returned editor.
    return new PluginEditor (*this);
}

PopUpManager* PluginAudioProcessor::getPopUpManager() const
{
    auto* editor = asPluginEditor (getActiveEditor());
    return editor != nullptr ? &editor->getPopUpManager() : nullptr;
}

void PluginAudioProcessor::unloadEditor()
{
    if (auto* editor = asPluginEditor (getActiveEditor()))
        editor->unload();
}

void PluginAudioProcessor::loadEditor()
{
    if (auto* editor = asPluginEditor (getActiveEditor()))
        editor->load();
}
} // namespace Tonvia::Plugin
