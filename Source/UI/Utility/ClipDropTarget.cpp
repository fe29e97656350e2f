/*
 * Turns JUCE's drag callbacks into clip calls and starts the drags that they answer.
 * startDraggingClip() packs the clips' uids into the drag's description. The four item callbacks
 * pass through withDraggedClip(), which looks the clip up with findDraggedClip() and then calls
 * the matching virtual. No drag state is kept between calls, so a call for which no clip is found
 * is simply dropped.
 */
#include "UI/Utility/ClipDropTarget.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Utility/DraggedItemInfo.h"
#include "UI/Utility/ITimeline.h"

namespace Tonvia::UI::Utility
{
bool ClipDropTarget::interestedInDraggedClip (std::shared_ptr<Sequencer::Clip>)
{
    return false;
}

void ClipDropTarget::clipDragMoved (std::shared_ptr<Sequencer::Clip>, juce::Point<int>, juce::Point<float>) {}
void ClipDropTarget::clipDropped (std::shared_ptr<Sequencer::Clip>, juce::Point<int>, juce::Point<float>) {}
void ClipDropTarget::clipDragEntered (std::shared_ptr<Sequencer::Clip>, juce::Point<int>, juce::Point<float>) {}
void ClipDropTarget::clipDragExit (std::shared_ptr<Sequencer::Clip>, juce::Point<int>, juce::Point<float>) {}

std::shared_ptr<Sequencer::Clip> ClipDropTarget::findDraggedClip (const SourceDetails& details) const
{
    const auto info = DraggedItemInfo::fromVar (details.description);

    // The order matters: front() needs a non-empty list and the lookup needs a timeline.
    // Descriptions from other drag sources decode to an empty list and end here too.
    if (info.wholeTrack || info.clips.empty() || getTimeline() == nullptr)
        return nullptr;

    const auto& grabbed = info.clips.front();

    // A uid of 0 counts as unset, so one zero among the three refuses the drag.
    if (grabbed.arrangementUid == 0 || grabbed.trackUid == 0 || grabbed.clipUid == 0)
        return nullptr;

    return getTimeline()->getProcessor().getProject().getClip (grabbed.arrangementUid, grabbed.trackUid, grabbed.clipUid);
}

bool ClipDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    const auto clip = findDraggedClip (details);
    // The lane is asked only after the clip is found, so overrides get no null clip from here.
    return clip != nullptr && interestedInDraggedClip (clip);
}

template <class Call>
void ClipDropTarget::withDraggedClip (const SourceDetails& details, bool truncatePosition, Call&& call)
{
    // Also protects the getTimeline() call below: a found clip implies a timeline.
    const auto clip = findDraggedClip (details);

    if (clip == nullptr)
        return;

    const auto grabOffset = DraggedItemInfo::fromVar (details.description).grabOffsetX;
    // With the mouse at x 120 and a grab offset of -30, left is 90. Snapping works on 90 in either
    // case; a move then reports position x 90, the other calls 120.
    const auto left = static_cast<float> (details.localPosition.x) + grabOffset;
    const juce::Point<float> snapped { getTimeline()->getSnapPointForX (left), static_cast<float> (details.localPosition.y) };
    const auto position = truncatePosition ? juce::Point<int> { static_cast<int> (left), details.localPosition.y } : details.localPosition;
    call (clip, position, snapped);
}

void ClipDropTarget::itemDragEnter (const SourceDetails& details)
{
    withDraggedClip (details, false, [this] (auto clip, auto position, auto snapped) { clipDragEntered (clip, position, snapped); });
}

void ClipDropTarget::itemDragExit (const SourceDetails& details)
{
    withDraggedClip (details, false, [this] (auto clip, auto position, auto snapped) { clipDragExit (clip, position, snapped); });
}

void ClipDropTarget::itemDragMove (const SourceDetails& details)
{
    withDraggedClip (details, true, [this] (auto clip, auto position, auto snapped) { clipDragMoved (clip, position, snapped); });
}

void ClipDropTarget::itemDropped (const SourceDetails& details)
{
    withDraggedClip (details, false, [this] (auto clip, auto position, auto snapped) { clipDropped (clip, position, snapped); });
}

void ClipDropTarget::startDraggingClip (const std::shared_ptr<Sequencer::Clip>& grabbedClip,
                                        const std::set<std::shared_ptr<Sequencer::Clip>>& selectedClips,
                                        juce::Component* source,
                                        const juce::Point<int>* imageOffset,
                                        const juce::ScaledImage& dragImage,
                                        bool wholeTrack)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (source);

    if (container == nullptr)
        return;

    // Without an image offset the grab offset is 0, so targets snap the mouse position itself.
    const auto grabOffset = imageOffset != nullptr ? static_cast<float> (imageOffset->x) : 0.0f;
    const DraggedItemInfo info (grabbedClip, selectedClips, grabOffset, wholeTrack);
    container->startDragging (info.toVar(), source, dragImage, false, imageOffset, nullptr);
}
} // namespace Tonvia::UI::Utility
