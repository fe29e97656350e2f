#pragma once

#include "Sequencer/Clip.h"
#include "UI/Base/ClipComponent.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Tonvia::Sequencer
{
class Track;
}

namespace Tonvia::UI::Utility
{
class ITimeline;

/** The image that follows the mouse while several clips are dragged: one view per selected
    clip, a row per track of their arrangement, with their gaps kept or packed side by side. */
class ClipSelectionComponent : public juce::Component
{
public:
    using ClipPtr = std::shared_ptr<Sequencer::Clip>;

    /** Lays the selection out at once; rows are rowHeight pixels high. */
    ClipSelectionComponent (Plugin::PluginAudioProcessor& processor, ITimeline& timeline, std::shared_ptr<Sequencer::Track> track,
                            const std::set<ClipPtr>& selectedClips, int rowHeight, bool keepTimePositions);
    ~ClipSelectionComponent() override;

    /** A view of the clip that reacts to neither selection nor hover: a chord view for a chord on a master track. */
    std::unique_ptr<Components::ClipComponent> makeClipComponent (const ClipPtr& clip);

    /** Where the clip's view lies inside this component; (0, 0) for a clip not in the selection. */
    juce::Point<float> getMouseOffsetForComponent (Sequencer::Clip* clip) const;

    /** The component and its views painted into a new image of its size. */
    juce::Image getImage();

private:
    Plugin::PluginAudioProcessor& processor;
    ITimeline& timeline;
    std::shared_ptr<Sequencer::Track> grabbedTrack;
    std::set<ClipPtr> clips;
    std::vector<std::unique_ptr<Components::ClipComponent>> views;
    std::map<Sequencer::Clip*, juce::Point<float>> offsets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipSelectionComponent)
};
} // namespace Tonvia::UI::Utility
