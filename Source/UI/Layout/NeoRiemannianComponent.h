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
/** The Neo-Riemannian view of the Modulation page: rows of transformations of dropped chords.
    Its rows come with the view itself, so for now it shows nothing.

    Message thread only. */
class NeoRiemannianComponent : public juce::Component
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Builds the view over the processor's models; the selection may be null. */
    NeoRiemannianComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);

    /** Moves the view's content down by this many pixels. */
    void setOffset (int offset);

private:
    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;
    int offset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeoRiemannianComponent)
};
} // namespace Tonvia::UI::Layout
