/*
 * Lays out track rows for both the header and the lane column, and owns the headers. Unlike the
 * lanes, headers are all recreated on each rebuild, so pointers to them do not survive one.
 */
#include "UI/Layout/TrackHeaderList.h"

namespace Tonvia::UI::Layout
{
// Each row takes its height off the top of what is left. In 150 pixels a master row gets 68, the
// next 55, the third the remaining 27, and further rows 0.
void layOutTrackRows (juce::Rectangle<int> area, const std::vector<std::pair<juce::Component*, bool>>& rowsAndMasterFlags)
{
    for (const auto& [row, master] : rowsAndMasterFlags)
        row->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), master ? 68 : 55)));
}

TrackHeaderList::TrackHeaderList (Plugin::PluginAudioProcessor& owner, Utility::SelectedItem<TrackPtr>* selected,
                                  Utility::HoveredItem<TrackPtr>* hovered, TrackHeader::ClipSelection* clips)
    : processor (owner), selectedTrack (selected), hoveredTrack (hovered), clipSelection (clips)
{
}

void TrackHeaderList::rebuild (const std::vector<TrackPtr>& tracks)
{
    removeAllChildren();
    headers.clear();

    for (const auto& track : tracks)
        addAndMakeVisible (*headers.emplace_back (std::make_unique<TrackHeader> (processor, track, selectedTrack, hoveredTrack, clipSelection)));

    resized();
}

void TrackHeaderList::resized()
{
    std::vector<std::pair<juce::Component*, bool>> rows;

    for (const auto& header : headers)
    {
        const auto track = header->getTrack();
        // A header whose track is gone is laid out as an ordinary row.
        rows.emplace_back (header.get(), track != nullptr && track->properties.getOrDefault ("isMaster", false));
    }

    layOutTrackRows (getLocalBounds(), rows);
}
} // namespace Tonvia::UI::Layout
