/*
 * Keeps one clip lane per listed track, keyed by the track's uid, and stacks them in list order. A
 * rebuild reuses surviving lanes, creates the rest and then lays out, using the same row function
 * as the header column so that both line up. Length and reposition requests are passed on to the
 * lanes.
 */
#include "UI/Layout/TrackContentList.h"

#include "UI/Layout/TrackHeaderList.h"
#include "UI/Utility/ITimeline.h"

#include <algorithm>

namespace Tonvia::UI::Layout
{
TrackContentList::TrackContentList (Plugin::PluginAudioProcessor& owner, Utility::ITimeline* timeline, Utility::SelectedItem<TrackPtr>* selected,
                                    Utility::HoveredItem<TrackPtr>* hovered, TrackContent::ClipSelection* clips)
    : ITimelineItem (timeline), processor (owner), selectedTrack (selected), hoveredTrack (hovered), clipSelection (clips)
{
}

TrackContentList::~TrackContentList()
{
    // The lanes observe the hover holder, a member declared after them.
    lanes.clear();
}

void TrackContentList::rebuild (const std::vector<TrackPtr>& tracks)
{
    // Null entries in the list match no lane. With lanes 1, 2, 3 and tracks 3, 1, 4, lane 2 goes
    // here, 3 and 1 are moved over below, and 4 is created.
    std::erase_if (lanes, [&tracks] (const auto& lane) {
        return std::none_of (tracks.begin(), tracks.end(), [&lane] (const auto& track) { return track != nullptr && track->getUid() == lane.first; });
    });

    decltype (lanes) ordered;

    for (const auto& track : tracks)
    {
        if (track == nullptr)
            continue;

        const auto existing = std::find_if (lanes.begin(), lanes.end(), [&track] (const auto& lane) { return lane.first == track->getUid(); });

        if (existing != lanes.end())
        {
            // The moved-from slot is erased at once, because its lane pointer is now null and
            // later searches must not find it.
            ordered.push_back (std::move (*existing));
            lanes.erase (existing);
            continue;
        }

        auto lane = std::make_unique<TrackContent> (processor, track, getTimeline(), selectedTrack, hoveredTrack, clipSelection, &hoveredClip);
        addAndMakeVisible (*lane);
        ordered.emplace_back (track->getUid(), std::move (lane));
    }

    lanes = std::move (ordered);
    // Called directly, since a changed set of rows need not change this component's size.
    resized();
}

std::vector<TrackContent*> TrackContentList::getLanes() const
{
    std::vector<TrackContent*> result;

    for (const auto& lane : lanes)
        result.push_back (lane.second.get());

    return result;
}

double TrackContentList::getContentLength() const
{
    auto length = 0.0;

    for (const auto& lane : lanes)
        length = juce::jmax (length, lane.second->getContentLength());

    return length;
}

void TrackContentList::reposition (bool flag)
{
    for (const auto& lane : lanes)
        lane.second->reposition (flag);

    // Comes after the loop, so the timeline is told once, when the lanes are already in place.
    if (auto* timeline = getTimeline())
        timeline->onRepositioned();
}

void TrackContentList::resized()
{
    std::vector<std::pair<juce::Component*, bool>> rows;

    for (const auto& lane : lanes)
        rows.emplace_back (lane.second.get(), lane.second->isMaster());

    layOutTrackRows (getLocalBounds(), rows);
}
} // namespace Tonvia::UI::Layout
