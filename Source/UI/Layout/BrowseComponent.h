#pragma once

#include "Sequencer/Clip.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Browse page of the editor. It shares the editor's clip selection; its views come with
    the page itself, so for now it shows nothing.

    Message thread only. */
class BrowseComponent : public juce::Component
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    BrowseComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);

    /** Builds the page's views; called by the editor once the page exists. */
    void load();

    /** Lets go of the page's views before the editor deletes the page. */
    void unload();

private:
    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseComponent)
};
} // namespace Tonvia::UI::Layout
