#pragma once

#include "UI/Utility/ITimelineItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>

namespace Tonvia::Sequencer
{
class Clip;
}

namespace Tonvia::UI::Utility
{
/** A lane that clip drags can be dropped on. It decodes the drag's description, finds the
    grabbed clip in the project, snaps the image's left edge to the grid and hands the lane
    clip-level calls. Whole-track drags are never passed on as clip calls. */
class ClipDropTarget : public ITimelineItem,
                       public juce::DragAndDropTarget
{
public:
    /** The lane's timeline (may be null: then every drag is refused). */
    explicit ClipDropTarget (ITimeline* laneTimeline) noexcept : ITimelineItem (laneTimeline) {}
    ~ClipDropTarget() override = default;

    /** Which grabbed clips the target takes; none by default. */
    virtual bool interestedInDraggedClip (std::shared_ptr<Sequencer::Clip> clip);

    /** A drag moved: the unsnapped left edge of the drag image and the snapped position. */
    virtual void clipDragMoved (std::shared_ptr<Sequencer::Clip> clip, juce::Point<int> position, juce::Point<float> snapped);

    /** A drop: the mouse position and the snapped position of the image's left edge. */
    virtual void clipDropped (std::shared_ptr<Sequencer::Clip> clip, juce::Point<int> position, juce::Point<float> snapped);

    /** A drag entered: the mouse position and the snapped position. */
    virtual void clipDragEntered (std::shared_ptr<Sequencer::Clip> clip, juce::Point<int> position, juce::Point<float> snapped);

    /** A drag left: the mouse position and the snapped position. */
    virtual void clipDragExit (std::shared_ptr<Sequencer::Clip> clip, juce::Point<int> position, juce::Point<float> snapped);

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** Starts a drag of the grabbed clip and the selection from the source, in the drag
        container above it (nothing without one). The image offset may be null. */
    static void startDraggingClip (const std::shared_ptr<Sequencer::Clip>& grabbedClip,
                                   const std::set<std::shared_ptr<Sequencer::Clip>>& selectedClips,
                                   juce::Component* source,
                                   const juce::Point<int>* imageOffset,
                                   const juce::ScaledImage& dragImage,
                                   bool wholeTrack);

protected:
    /** The grabbed clip of a clip drag this target may see, or empty. */
    std::shared_ptr<Sequencer::Clip> findDraggedClip (const SourceDetails& details) const;

private:
    template <class Call>
    void withDraggedClip (const SourceDetails& details, bool truncatePosition, Call&& call);
};
} // namespace Tonvia::UI::Utility
