#include "Playback/ExternalPluginWindow.h"
#include "Plugin/PluginProcessor.h"
#include "Support/MessagePump.h"
#include "Support/PluginScanSupport.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

#include <atomic>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
// A display connection of the test's own, as the input devices and a second client see it.
class DisplayClient
{
public:
    DisplayClient() : display (XOpenDisplay (nullptr)) {}
    ~DisplayClient()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    ::Display* get() const { return display; }

    // The deepest window under a point of the screen.
    Window windowAt (juce::Point<int> point) const
    {
        const auto root = DefaultRootWindow (display);
        auto window = root;
        Window child = None;
        int x = 0, y = 0;

        while (XTranslateCoordinates (display, root, window, point.x, point.y, &x, &y, &child) != 0 && child != None)
            window = child;

        return window;
    }

    // The window that holds this one.
    Window parentOf (Window window) const
    {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return None;

        if (children != nullptr)
            XFree (children);

        return parent;
    }

    // A left click at a point of the screen, through the input devices.
    void click (juce::Point<int> point) const
    {
        XTestFakeMotionEvent (display, DefaultScreen (display), point.x, point.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
    }

    // A key pressed and released, through the input devices.
    void type (KeySym symbol) const
    {
        const auto code = XKeysymToKeycode (display, symbol);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XFlush (display);
    }

private:
    ::Display* display;
    JUCE_DECLARE_NON_COPYABLE (DisplayClient)
};

// Counts the changes of one hosted parameter.
struct ChangeCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    std::atomic<int> changes { 0 };
};

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (64) == name)
            return parameter;

    return nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::OwnedArray<juce::PluginDescription> types;

    for (auto* format : formats.getFormats())
        if (format->getName() == "VST3")
            format->findAllTypesForFile (types, bundle.getFullPathName());

    juce::String error;
    return types.isEmpty() ? nullptr : formats.createPluginInstance (*types[0], 48000.0, 512, error);
}

// The humanize switch of the editor's instrument panel, from the editor's top left.
constexpr juce::Point<int> humanizeSwitch { 388, 732 };
} // namespace

TEST (ExternalPluginWindowEndToEnd, AHostedVst3EditorShowsInOurWindowAndTakesClicksAndKeys)
{
    const DisplayClient display;
    ASSERT_NE (display.get(), nullptr);

    // The plug-in a musician runs, which opens the editors of the plug-ins it hosts.
    const Tonvia::Plugin::PluginAudioProcessor plugIn;
    ChangeCounter counter;
    pluginmanager::PluginInstance instance;
    instance.plugin = loadVst3 (Tonvia::Test::fileFromEnvironment ("TONVIA_AUDIO_VST3_BUNDLE"));
    ASSERT_NE (instance.plugin, nullptr);
    auto* humanize = findParameter (*instance.plugin, "Global Humanize Power");
    ASSERT_NE (humanize, nullptr);
    humanize->addListener (&counter);

    // As the engine opens a newly loaded plug-in's editor.
    instance.showEditor();
    ASSERT_NE (dynamic_cast<Tonvia::Playback::ExternalPluginWindow*> (instance.editorWindow.get()), nullptr);
    auto* editor = instance.editorWindow->getContentComponent();
    ASSERT_NE (editor, nullptr);
    const auto ours = (Window) (juce::pointer_sized_int) instance.editorWindow->getPeer()->getNativeHandle();
    const auto target = editor->getScreenPosition() + humanizeSwitch;

    // The plug-in draws its editor in a native window of its own, which the framework holds in
    // a window of ours inside the editor window.
    Window embedded = None;
    const auto shown = Tonvia::Test::pumpMessagesUntil ([&]
                                                        {
                                                            embedded = display.windowAt (target);
                                                            const auto holder = display.parentOf (embedded);
                                                            return holder != ours && display.parentOf (holder) == ours;
                                                        },
                                                        20000);
    ASSERT_TRUE (shown) << "the editor's own window is not in ours";

    // The plug-in may still be mapping its window when it first shows: a click it never got
    // changes nothing, one it got switches humanize.
    auto heard = false;

    for (int attempt = 0; attempt < 5 && ! heard; ++attempt)
    {
        display.click (target);
        heard = Tonvia::Test::pumpMessagesUntil ([&] { return counter.changes > 0; }, 2000);
    }

    EXPECT_TRUE (heard) << "no click reached the editor";

    // A second client hears the keys the display delivers to the editor's window.
    XSelectInput (display.get(), embedded, KeyPressMask);
    display.type (XK_Shift_L);
    XEvent event;
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return XCheckWindowEvent (display.get(), embedded, KeyPressMask, &event) != 0; }))
        << "the key did not reach the editor";
    XSelectInput (display.get(), embedded, NoEventMask);
}
