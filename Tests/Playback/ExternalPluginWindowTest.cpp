#include "Playback/ExternalPluginWindow.h"
#include "Playback/PluginWindowColours.h"

#include "Support/FakePluginInstance.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

using Tonvia::Playback::ExternalPluginWindow;

namespace
{
struct ScopedWindowFactory
{
    ScopedWindowFactory() { pluginmanager::PluginInstance::setWindowFactory (&ExternalPluginWindow::create); }
    ~ScopedWindowFactory() { pluginmanager::PluginInstance::setWindowFactory ({}); }
};

std::unique_ptr<pluginmanager::PluginInstance> makeInstance()
{
    auto instance = std::make_unique<pluginmanager::PluginInstance>();
    juce::PluginDescription description;
    description.name = "Fake Amp";
    Tonvia::Test::FakePluginFormat::Behaviour behaviour;
    behaviour.name = "Fake Amp";
    instance->plugin = std::make_unique<Tonvia::Test::FakePluginInstance> (description, behaviour);
    return instance;
}
} // namespace

TEST (ExternalPluginWindow, APlugInWithoutEditorGetsAVisibleEmptyWindowThatClosingOnlyHides)
{
    const ScopedWindowFactory factory;
    auto instance = makeInstance();
    instance->showEditor();

    auto* window = dynamic_cast<ExternalPluginWindow*> (instance->editorWindow.get());
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (window->getName(), "Fake Amp");
    EXPECT_EQ (window->getContentComponent(), nullptr);
    EXPECT_EQ (window->getBackgroundColour(), Tonvia::Playback::Stylesheet::PLUGIN_TITLEBAR_COLOR);

    EXPECT_FALSE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window->isVisible());

    instance->showEditor();
    EXPECT_EQ (instance->editorWindow.get(), window) << "the same window comes back";
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());

    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    EXPECT_TRUE (window->hitTest (10, 0));
}
