/*
 * Checks the window that shows a hosted plug-in's editor, using a fake plug-in that can be built
 * with or without one. The tests open the window through the plug-in instance's showEditor, which
 * obtains it from the installed window factory, so a scoped factory is set up first. They cover
 * hiding and showing again, mouse presses reaching the editor, the deletion of the editor with its
 * window, and the native window staying the same while the editor is shown.
 */
#include "Playback/ExternalPluginWindow.h"
#include "Playback/PluginWindowColours.h"

#include "Support/FakePluginInstance.h"
#include "Support/ScopedWindowFactory.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

using Tonvia::Playback::ExternalPluginWindow;
using Tonvia::Test::ScopedWindowFactory;

namespace
{
// Builds an instance that owns a fake plug-in. The name set here is the one the window is later
// expected to carry as its title.
std::unique_ptr<pluginmanager::PluginInstance> makeInstance (bool withEditor = false)
{
    auto instance = std::make_unique<pluginmanager::PluginInstance>();
    juce::PluginDescription description;
    description.name = "Fake Amp";
    Tonvia::Test::FakePluginFormat::Behaviour behaviour;
    behaviour.name = "Fake Amp";
    behaviour.editor = withEditor;
    instance->plugin = std::make_unique<Tonvia::Test::FakePluginInstance> (description, behaviour);
    return instance;
}
} // namespace

TEST (ExternalPluginWindow, APlugInWithoutEditorGetsAVisibleEmptyWindowThatClosingOnlyHides)
{
    // Declared before the instance, so the factory is in place when showEditor runs and outlasts
    // the window made with it.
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

    // Escape hides the window yet the call returns false, which tells JUCE that the key was not
    // used up.
    EXPECT_FALSE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window->isVisible());

    instance->showEditor();
    EXPECT_EQ (instance->editorWindow.get(), window) << "the same window comes back";
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());

    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    // Without an editor, a point on the top edge still belongs to the window itself.
    EXPECT_TRUE (window->hitTest (10, 0));
}

// Counts the presses that reach it.
struct PressCounter : juce::MouseListener
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

TEST (ExternalPluginWindow, AnEditorTheFrameworkDrawsGetsThePressesOnIt)
{
    const ScopedWindowFactory factory;
    auto instance = makeInstance (true);
    instance->showEditor();
    auto* window = dynamic_cast<ExternalPluginWindow*> (instance->editorWindow.get());
    ASSERT_NE (window, nullptr);
    auto* editor = window->getContentComponent();
    ASSERT_NE (editor, nullptr);
    ASSERT_GT (editor->getHeight(), 2);
    PressCounter counter;
    // The second argument makes the counter hear presses on nested children too, whichever of them
    // lies under the centre.
    editor->addMouseListener (&counter, true);

    // A press and a release in the middle of the editor, as the display delivers them.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    // The peer takes positions relative to its window, so the editor's centre is converted from
    // the editor's own coordinates.
    const auto centre = window->getLocalPoint (editor, editor->getLocalBounds().getCentre()).toFloat();
    // The left button held and then no button: the peer turns the change of state into a press and
    // a release, and no button is left down for later tests.
    for (const auto buttons : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, buttons, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::getMillisecondCounter());

    EXPECT_EQ (counter.presses, 1);
    EXPECT_TRUE (window->hitTest (juce::roundToInt (centre.x), juce::roundToInt (centre.y)));
    editor->removeMouseListener (&counter);

    // Deleting the window deletes the editor inside it, so the editor pointer must not be used
    // from here on.
    instance->editorWindow.reset();
    EXPECT_EQ (instance->plugin->getActiveEditor(), nullptr) << "the plug-in forgot the deleted editor";
}

TEST (ExternalPluginWindow, ShowingTheEditorKeepsTheNativeWindowItWasMadeIn)
{
    // A native editor embedded in the window dies with the window's native one.
    void* madeIn = nullptr;
    // Wraps the real creation function to note the native handle before showEditor does anything
    // more with the window.
    const ScopedWindowFactory factory ([&madeIn] (juce::AudioProcessor* processor, const juce::String& title)
                                       {
                                           auto window = ExternalPluginWindow::create (processor, title);
                                           // Needs a window that is already on the desktop when
                                           // create returns, as it has no peer before that.
                                           madeIn = window->getPeer()->getNativeHandle();
                                           return window;
                                       });
    auto instance = makeInstance (true);
    instance->showEditor();

    ASSERT_NE (instance->editorWindow->getPeer(), nullptr);
    // Where a native window cannot change this setting in place, JUCE replaces it with a new one,
    // so the setting and the unchanged handle are checked together.
    EXPECT_TRUE (instance->editorWindow->isAlwaysOnTop());
    EXPECT_EQ (instance->editorWindow->getPeer()->getNativeHandle(), madeIn);
}
