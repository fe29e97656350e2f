#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Arrange page of the editor: the main arrangement's tracks above, the lower pane below.
    Its views come with the page itself, so for now it shows nothing.

    Message thread only. */
class ArrangeComponent : public juce::Component
{
public:
    /** The lower pane: its bar and, under it, the content component. */
    class EditorMixerWrapper;

    explicit ArrangeComponent (Plugin::PluginAudioProcessor& processor);

    /** Builds the page's views; called by the editor once the page exists. */
    void load();

    /** Lets go of the page's views before the editor deletes the page. */
    void unload();

private:
    Plugin::PluginAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangeComponent)
};
} // namespace Tonvia::UI::Layout
