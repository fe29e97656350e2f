/*
 * Paints one track's lane and ties clip events to the page's track state. The shared clip
 * selection and hovered-clip holders call back into the lane, which looks the clip up in its own
 * track and, on a match, selects or hovers that track. The track is held weakly and locked at each
 * use, so painting and the callbacks stop early once it is gone.
 */
#include "UI/Layout/TrackContent.h"

#include "UI/Layout/TrackRow.h"
#include "UI/Style/Colours.h"
#include "UI/Utility/ITimeline.h"

namespace Tonvia::UI::Layout
{
TrackContent::TrackContent (Plugin::PluginAudioProcessor& owner, const TrackPtr& trackToShow, Utility::ITimeline* timeline,
                            TrackSelection* selectedTrack, TrackHover* hoveredTrack, ClipSelection* selection, ClipHover* hoveredClip)
    : TrackComponent (owner, trackToShow, timeline, selection, hoveredClip),
      SyncedSelectable (selectedTrack, trackToShow, false),
      SyncedHoverable (hoveredTrack, trackToShow),
      track (trackToShow),
      clipSelection (selection)
{
    // Either holder may be null; its optional observer then stays empty and the lane gets no
    // callbacks from it.
    if (clipSelection != nullptr)
        selectionObservation.emplace (*this, *clipSelection);

    if (hoveredClip != nullptr)
        hoverObservation.emplace (*this, *hoveredClip);
}

TrackContent::~TrackContent() = default;

bool TrackContent::isMaster() const
{
    const auto shown = track.lock();
    return shown != nullptr && shown->properties.getOrDefault ("isMaster", false);
}

void TrackContent::mouseUp (const juce::MouseEvent& event)
{
    TrackComponent::mouseUp (event);

    if (const auto shown = track.lock())
        selectTrackClipOnClick (event, *shown, clipSelection);
}

void TrackContent::onSelectedItemsChanged (const ClipPtr& clip, bool added)
{
    const auto shown = track.lock();

    // Only additions count: deselecting a clip leaves the track selection as it is.
    if (added && clip != nullptr && shown != nullptr && shown->hasClip (clip->getUid()))
        SyncedSelectable::onSelectionChanged (true);
}

void TrackContent::onHoveredItemChanged (const ClipPtr& clip)
{
    const auto shown = track.lock();

    if (shown == nullptr)
        return;

    // Only a hit is reported here; moving off a clip does not clear the track's hover through this
    // path.
    if (clip != nullptr && shown->hasClip (clip->getUid()))
        onHoverChanged (true);

    repaint();
}

void TrackContent::paint (juce::Graphics& g)
{
    const auto* timeline = getTimeline();
    const auto shown = track.lock();

    if (timeline == nullptr || shown == nullptr || isMaster())
        return;

    const auto bounds = getLocalBounds().toFloat();
    const auto width = bounds.getWidth(), height = bounds.getHeight();

    paintTrackRowHighlight (g, bounds, isSelected(), isHovered());
    g.setColour (juce::Colours::black);

    if (! isSelected())
        g.fillRect (0.0f, height - 1.0f, width, 1.0f);

    for (const auto& view : getClipComponents())
    {
        const auto clip = view->getSequencerClip();

        // Selected clips get no edge lines from the lane.
        if (clip == nullptr || (clipSelection != nullptr && clipSelection->contains (clip)))
            continue;

        const auto start = shown->getClipStart (clip->getUid());
        const auto startX = Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (start));
        const auto endX = Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (start + shown->getClipLength (clip->getUid())));

        // A start at x 0 would draw on the lane's left border, so it is left out. In a 55-pixel
        // row the lines run from y 4 to 51.
        if (startX != 0.0f)
            g.fillRect (startX, 4.0f, 1.0f, height - 8.0f);

        g.fillRect (endX, 4.0f, 1.0f, height - 8.0f);
    }
}
} // namespace Tonvia::UI::Layout
