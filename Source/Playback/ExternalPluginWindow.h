#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Playback
{
/** The desktop window of a hosted plug-in's own editor. Closing it only hides it: the window
    and its editor live as long as the plug-in instance, which shows them again. */
class ExternalPluginWindow : public juce::DocumentWindow
{
public:
    /** A window on the desktop, always on top, with the title; with a processor it holds the
        processor's editor (when it has one), centred on the primary display, and is made visible. */
    ExternalPluginWindow (juce::AudioProcessor* processor, const juce::String& title);

    /** Deletes the editor before the window goes. */
    ~ExternalPluginWindow() override;

    /** The title bar and the hosted editor take the mouse. */
    bool hitTest (int x, int y) override;

    /** Escape hides the window; no key is consumed. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Nothing: the window remembers no position. */
    void moved() override;

    /** Hides the window. */
    void closeButtonPressed() override;

    /** The factory that pluginmanager::PluginInstance::showEditor uses for these windows. */
    static std::unique_ptr<juce::DocumentWindow> create (juce::AudioProcessor* processor, const juce::String& title);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExternalPluginWindow)
};
} // namespace Tonvia::Playback
