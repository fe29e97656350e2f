/*
 * Turns a drag on an icon button into a drag of the lane's clips: mouseDrag collects them from the
 * lane's views and hands them to ClipDropTarget with a fixed icon as the picture. The cursor is
 * hidden on press and becomes a dragging hand on release.
 */
#include "UI/Base/DragTrackButton.h"

#include "UI/Base/TrackComponent.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
DragTrackButton::DragTrackButton (Base::TrackComponent& laneToDrag)
    : IconToggle (IconButton::makeIconSet (Assets::Images::export_track_png, Assets::Images::export_track_pngSize, Assets::Images::export_track_png,
                                           Assets::Images::export_track_pngSize, 44, 44)),
      lane (laneToDrag)
{
}

DragTrackButton::~DragTrackButton() = default;

void DragTrackButton::mouseDown (const juce::MouseEvent& event)
{
    IconToggle::mouseDown (event);
    setMouseCursor (juce::MouseCursor::NoCursor);
}

void DragTrackButton::mouseUp (const juce::MouseEvent& event)
{
    IconToggle::mouseUp (event);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void DragTrackButton::mouseDrag (const juce::MouseEvent&)
{
    const auto& views = lane.getClipComponents();

    // The drag needs a first view to name its main clip, so an empty lane starts none.
    if (views.empty())
        return;

    std::set<std::shared_ptr<Sequencer::Clip>> clips;
    for (const auto& view : views)
        if (const auto clip = view->getSequencerClip())
            clips.insert (clip);

    // JUCE now repeats mouseDrag about every 33 ms while the button is held, even with a still
    // mouse, so this body runs many times in one gesture.
    beginDragAutoRepeat (33);
    const auto image = juce::ImageCache::getFromMemory (Assets::Images::drag_on_icon_png, Assets::Images::drag_on_icon_pngSize);
    Utility::ClipDropTarget::startDraggingClip (views.front()->getSequencerClip(), clips, this, nullptr, juce::ScaledImage (image, 2.0), true);
}
} // namespace Tonvia::UI::Components
