#pragma once

#include "Plugin/PluginProcessor.h"
#include "UI/Utility/SelectedItem.h"

#include <functional>
#include <memory>

namespace Tonvia::Sequencer
{
class Track;
}

namespace Tonvia::UI::Layout
{
/** The mixer of the Arrange page's lower pane: one channel strip per track of the main
    arrangement, then one per bus. For now it holds no strips. Message thread only. */
class MixersComponent : public juce::Component
{
public:
    using TrackSelection = Utility::SelectedItem<std::shared_ptr<Sequencer::Track>>;

    /** Called by a strip's "Delete Track"; empty means no action. */
    std::function<void()> onDeleteTrack;

    /** A mixer without strips; `selectedTrack` is the page's and outlives it. */
    MixersComponent (Plugin::PluginAudioProcessor& processor, TrackSelection* selectedTrack);

    /** Builds the strips again from the main arrangement's tracks and the buses. */
    void rebuild();

private:
    Plugin::PluginAudioProcessor& processor;
    TrackSelection* selectedTrack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixersComponent)
};
} // namespace Tonvia::UI::Layout
