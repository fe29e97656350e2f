/*
 * Runs one hosted plug-in over the engine's audio blocks and shows its editor. showEditor makes
 * the window once, through a factory shared by all instances or, without one, as a plain window.
 * processBlock passes a buffer with the right channel count straight to the plug-in and copies any
 * other through the work buffer, which prepareWorkBuffer sizes beforehand.
 */
#include "pluginmanager/PluginInstance.h"

namespace pluginmanager
{
juce::Optional<juce::AudioPlayHead::PositionInfo> PluginInstance::DummyPlayhead::getPosition() const
{
    return position;
}

namespace
{
PluginInstance::WindowFactory& windowFactory()
{
    // Created on first use, so it is ready even if a factory is installed while other static
    // objects are still being constructed.
    static PluginInstance::WindowFactory factory;
    return factory;
}

std::unique_ptr<juce::DocumentWindow> makePlainWindow (juce::AudioProcessor* processor, const juce::String& title)
{
    auto window = std::make_unique<juce::DocumentWindow> (title, juce::Colours::black, juce::DocumentWindow::closeButton);

    // The window takes ownership of the editor and fits its size to it; without a processor or an
    // editor it stays empty.
    if (processor != nullptr)
        if (auto* editor = processor->createEditorIfNeeded())
            window->setContentOwned (editor, true);

    return window;
}
} // namespace

void PluginInstance::setWindowFactory (WindowFactory factory)
{
    windowFactory() = std::move (factory);
}

void PluginInstance::showEditor()
{
    if (editorWindow == nullptr)
    {
        const auto title = plugin != nullptr ? plugin->getPluginDescription().name : juce::String();
        const auto& factory = windowFactory();
        editorWindow = factory ? factory (plugin.get(), title) : makePlainWindow (plugin.get(), title);
    }

    // A factory may return no window; the pointer then stays null and the next call tries again.
    if (editorWindow == nullptr)
        return;

    editorWindow->setVisible (true);
    editorWindow->toFront (true);
    editorWindow->setAlwaysOnTop (true);
}

int PluginInstance::getNumChannelsNeeded() const
{
    return plugin != nullptr ? juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()) : 0;
}

void PluginInstance::prepareWorkBuffer (int maximumBlockSize)
{
    // At least one channel and one sample are allocated. The last argument keeps memory that is
    // already large enough, so a smaller size later does not reallocate.
    workBuffer.setSize (juce::jmax (1, getNumChannelsNeeded()), juce::jmax (1, maximumBlockSize), false, true, true);
}

void PluginInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (plugin == nullptr)
        return;

    const auto needed = getNumChannelsNeeded();
    // A plug-in with its own bypass parameter always gets the normal processBlock call, whatever
    // bypassRequest says.
    const auto bypass = bypassRequest.load() && ! hasBypass;

    const auto run = [this, bypass, &midi] (juce::AudioBuffer<float>& target)
    {
        if (bypass)
            plugin->processBlockBypassed (target, midi);
        else
            plugin->processBlock (target, midi);
    };

    if (buffer.getNumChannels() == needed)
    {
        run (buffer);
        return;
    }

    const auto numSamples = buffer.getNumSamples();
    workBuffer.setSize (needed, numSamples, false, false, true);

    // For a four-channel plug-in and a stereo buffer, channels 0 and 1 are copied and 2 and 3 are
    // cleared, as the work buffer may still hold the previous block.
    for (int channel = 0; channel < needed; ++channel)
    {
        if (channel < buffer.getNumChannels())
            workBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
        else
            workBuffer.clear (channel, 0, numSamples);
    }

    // The copies above leave the work buffer marked as holding audio; silent input channels
    // stay marked clear only when the engine's buffer was.
    if (buffer.hasBeenCleared())
        workBuffer.clear();

    run (workBuffer);

    // For a mono plug-in and a stereo buffer only channel 0 is written back; channel 1 keeps the
    // audio it came with.
    for (int channel = 0; channel < juce::jmin (needed, buffer.getNumChannels()); ++channel)
        buffer.copyFrom (channel, 0, workBuffer, channel, 0, numSamples);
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
